#pragma once
#include <utility>

namespace sky {

// A member that belongs to one component's life: copies (templates, clones) start from a default
// value instead of carrying the original's caches, timers and links.
template <class T>
class Fresh {
public:
    Fresh() = default;
    explicit Fresh(T v) : value_(std::move(v)) {}
    Fresh(const Fresh&) : value_() {}
    Fresh& operator=(const Fresh&) {
        value_ = T();
        return *this;
    }

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T value_{};
};

} // namespace sky
