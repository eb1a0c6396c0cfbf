#pragma once
// Weak references to engine-owned things (entities, components, routines). A reference to something
// destroyed reads as none; it never dangles.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>

namespace sky {

// Anything a Ref can point at. A copy gets a life of its own.
class Identity {
public:
    Identity() : life_(std::make_shared<char>(0)) {}
    // Written out because a copy is a new thing: it must not share the original's life token.
    Identity(const Identity&) : life_(std::make_shared<char>(0)) {}
    Identity& operator=(const Identity&) { return *this; }
    virtual ~Identity() = default;

    bool alive() const { return life_ != nullptr; }
    const std::shared_ptr<char>& lifeToken() const { return life_; }

    // After this every Ref to the object reads as none. Only the engine calls it.
    void expireReferences() { life_.reset(); }

private:
    std::shared_ptr<char> life_;
};

// While a template is being copied, every Ref copied along registers here so that references
// into the copied hierarchy can be pointed at the copies afterwards.
class CloneContext {
public:
    using RemapFn = void (*)(void* ref, const CloneContext&);

    CloneContext() : previous_(current_) { current_ = this; }
    ~CloneContext() { current_ = previous_; }
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* current() { return current_; }

    void track(void* ref, RemapFn fn) { pending_[ref] = fn; }
    void untrack(void* ref) { pending_.erase(ref); }
    void map(const Identity* from, Identity* to) { mapping_[from] = to; }
    Identity* lookup(const Identity* from) const {
        auto it = mapping_.find(from);
        return it == mapping_.end() ? nullptr : it->second;
    }
    // Redirects every tracked reference; ends tracking.
    void remapAll() {
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& [ref, fn] : pending) fn(ref, *this);
    }

private:
    static inline thread_local CloneContext* current_ = nullptr;
    CloneContext* previous_;
    std::unordered_map<void*, RemapFn> pending_;
    std::unordered_map<const Identity*, Identity*> mapping_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), identity_(p) {
        if (p) life_ = identity_->lifeToken();
    }
    Ref(T& p) : Ref(&p) {}
    // Written out so that a reference copied along with a template can be redirected to the copy.
    Ref(const Ref& o) : ptr_(o.ptr_), identity_(o.identity_), life_(o.life_) { track(); }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), identity_(o.identity_), life_(std::move(o.life_)) { track(); }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    Ref& operator=(const Ref& o) = default;
    Ref& operator=(Ref&& o) noexcept = default;
    ~Ref() {
        if (auto* ctx = CloneContext::current()) ctx->untrack(this);
    }

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        identity_ = nullptr;
        life_.reset();
    }
    // Two refs to the same live thing; two dead refs are equal too.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    void track() {
        if (!ptr_) return;
        if (auto* ctx = CloneContext::current()) ctx->track(this, &Ref::remap);
    }
    // Works on incomplete types too (a Ref member of a class declared only by name): a copy has the
    // same dynamic type as its original, so T sits at the same offset from its Identity base.
    static void remap(void* self, const CloneContext& ctx) {
        auto* ref = static_cast<Ref*>(self);
        if (!ref->ptr_) return;
        if (Identity* to = ctx.lookup(ref->identity_)) {
            auto offset = reinterpret_cast<const char*>(ref->ptr_) - reinterpret_cast<const char*>(ref->identity_);
            ref->ptr_ = reinterpret_cast<T*>(reinterpret_cast<char*>(to) + offset);
            ref->identity_ = to;
            ref->life_ = to->lifeToken();
        }
    }

    T* ptr_ = nullptr;
    const Identity* identity_ = nullptr;
    std::weak_ptr<char> life_;
};

} // namespace sky
