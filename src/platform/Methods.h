#pragma once
// Methods callable by name: delayed calls, messages, routines started by name, scene events bound by
// name and the developer console all go through one table per class, filled with one line per method.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace sky {

class Component;
class Routine;

using MessageArg = std::variant<std::monostate, bool, int, float, std::string>;

namespace detail {
// By value: a method taking `const std::string&` must not get a reference to a temporary.
template <class A>
std::decay_t<A> argAs(const MessageArg& arg) {
    using T = std::decay_t<A>;
    if constexpr (std::is_same_v<T, std::string_view>) {
        // A view into the argument, which outlives the call it is passed to.
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        return {};
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
        if (auto* f = std::get_if<float>(&arg)) return std::to_string(*f);
        return {};
    } else {
        if (auto* i = std::get_if<int>(&arg)) return static_cast<T>(*i);
        if (auto* f = std::get_if<float>(&arg)) return static_cast<T>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return static_cast<T>(*b);
        if (auto* s = std::get_if<std::string>(&arg)) {
            try { return static_cast<T>(std::stod(*s)); } catch (...) { return T{}; }
        }
        return T{};
    }
}
} // namespace detail

class MethodTable {
public:
    using Call = std::function<void(Component&, const MessageArg&)>;
    using RoutineMaker = std::function<Routine(Component&, const MessageArg&)>;
    struct Entry {
        Call call;              // plain methods
        RoutineMaker routine;   // methods that are timed routines
    };

    explicit MethodTable(const MethodTable* parent = nullptr) : parent_(parent) {}

    const Entry* find(std::string_view name) const {
        for (const MethodTable* t = this; t; t = t->parent_) {
            auto it = t->entries_.find(name);
            if (it != t->entries_.end()) return &it->second;
        }
        return nullptr;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const MethodTable* t = this; t; t = t->parent_)
            for (auto& [n, e] : t->entries_) out.push_back(n);
        return out;
    }
    void add(std::string name, Entry e) { entries_[std::move(name)] = std::move(e); }

private:
    const MethodTable* parent_;
    std::map<std::string, Entry, std::less<>> entries_;
};

// Typed front of a table while a class fills it.
template <class C>
class MethodTableBuilder {
public:
    explicit MethodTableBuilder(MethodTable& t) : table_(t) {}

    template <class R>
    void add(std::string name, R (C::*m)()) {
        put(std::move(name), [m](Component& c, const MessageArg&) -> R { return (static_cast<C&>(c).*m)(); });
    }
    template <class R, class A>
    void add(std::string name, R (C::*m)(A)) {
        put(std::move(name), [m](Component& c, const MessageArg& a) -> R {
            return (static_cast<C&>(c).*m)(detail::argAs<A>(a));
        });
    }

private:
    template <class F>
    void put(std::string name, F f) {
        using R = std::invoke_result_t<F, Component&, const MessageArg&>;
        MethodTable::Entry e;
        if constexpr (std::is_same_v<R, Routine>) e.routine = f;
        else e.call = [f](Component& c, const MessageArg& a) { (void)f(c, a); };
        table_.add(std::move(name), std::move(e));
    }
    MethodTable& table_;
};

} // namespace sky

// Inside a component class: copying, the type name and the method table.
#define SKY_COMPONENT(Class, BaseClass)                                                          \
public:                                                                                          \
    using Super = BaseClass;                                                                     \
    std::unique_ptr<::sky::Component> clone() const override { return std::make_unique<Class>(*this); } \
    std::string_view typeName() const override { return #Class; }                                \
    static const ::sky::MethodTable& staticMethods();                                            \
    const ::sky::MethodTable& methods() const override { return staticMethods(); }               \
                                                                                                 \
private:

// For abstract component classes: no copy of their own.
#define SKY_ABSTRACT_COMPONENT(Class, BaseClass)                                                 \
public:                                                                                          \
    using Super = BaseClass;                                                                     \
    static const ::sky::MethodTable& staticMethods();                                            \
    const ::sky::MethodTable& methods() const override { return staticMethods(); }               \
                                                                                                 \
private:

// In the class's source file, followed by a block that fills `m`: m.add("Name", &Class::Name);
#define SKY_METHODS(Class)                                                                       \
    static void skyFill_##Class(::sky::MethodTableBuilder<Class>& m);                            \
    const ::sky::MethodTable& Class::staticMethods() {                                           \
        static const ::sky::MethodTable table = [] {                                             \
            ::sky::MethodTable t(&Class::Super::staticMethods());                                \
            ::sky::MethodTableBuilder<Class> b(t);                                               \
            skyFill_##Class(b);                                                                  \
            return t;                                                                            \
        }();                                                                                     \
        return table;                                                                            \
    }                                                                                            \
    static void skyFill_##Class([[maybe_unused]] ::sky::MethodTableBuilder<Class>& m)
