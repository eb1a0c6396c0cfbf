#pragma once
#include <type_traits>
#include <utility>
#include <vector>

namespace sky {

namespace detail {
// std::vector says it can be copied whatever it holds; look at what it holds.
template <class T>
struct CopyableValue : std::is_copy_constructible<T> {};
template <class U, class A>
struct CopyableValue<std::vector<U, A>> : CopyableValue<U> {};
} // namespace detail

// A member that belongs to one component's life (caches, timers, counts, links to systems): copies
// (templates, clones) start again from the value the member was constructed with instead of
// carrying the original's. The class around it then needs no hand-written copy constructor, so a
// configured field added later is copied without anyone listing it. Values that cannot be copied
// (owned hooks) start from T().
template <class T>
class Fresh {
    static constexpr bool kKeepsStart = detail::CopyableValue<T>::value;
    struct NoStart {};
    using Start = std::conditional_t<kKeepsStart, T, NoStart>;

public:
    Fresh() = default;
    explicit Fresh(T start)
        requires kKeepsStart
        : start_(start), value_(std::move(start)) {}
    Fresh(const Fresh& o) : start_(o.start_), value_(o.startValue()) {}
    Fresh& operator=(const Fresh& o) {
        start_ = o.start_;
        value_ = o.startValue();
        return *this;
    }
    // Setting a value is ordinary assignment; only copies start over.
    Fresh& operator=(T v) {
        value_ = std::move(v);
        return *this;
    }

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T startValue() const {
        if constexpr (kKeepsStart) return start_;
        else return T();
    }

    [[no_unique_address]] Start start_{};
    T value_{};
};

} // namespace sky
