#pragma once
// Methods callable by name: delayed calls, messages, routines started by name, scene events bound by
// name and the developer console all go through one table per class, filled with one line per method.
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sky {

class Component;
class Routine;

using MessageArg = std::variant<std::monostate, bool, int, float, std::string>;

namespace detail {

template <class T>
constexpr bool kIntegerParameter = (std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>;

template <class T>
using NumberOf = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;

// The number an argument holds (a string counts when it is all number), if any.
inline std::optional<double> numberIn(const MessageArg& arg) {
    if (auto* i = std::get_if<int>(&arg)) return *i;
    if (auto* f = std::get_if<float>(&arg)) return *f;
    if (auto* b = std::get_if<bool>(&arg)) return *b ? 1.0 : 0.0;
    if (auto* s = std::get_if<std::string>(&arg)) {
        double value = 0;
        const auto [end, error] = std::from_chars(s->data(), s->data() + s->size(), value);
        if (error == std::errc{} && end == s->data() + s->size()) return value;
    }
    return std::nullopt;
}

// Converting a number the parameter cannot hold is undefined behaviour: clamp it, and map
// what is not a number at all to the parameter's zero.
template <class T>
T clampedTo(double value) {
    using N = NumberOf<T>;
    if (std::isnan(value)) return T{};
    const double low = static_cast<double>(std::numeric_limits<N>::lowest());
    const double high = static_cast<double>(std::numeric_limits<N>::max());
    if (value <= low) return static_cast<T>(std::numeric_limits<N>::lowest());
    if (value >= high) return static_cast<T>(std::numeric_limits<N>::max());
    return static_cast<T>(static_cast<N>(value));
}

// Empty when the argument fits a parameter of type A, else what is wrong (scripts and the
// console refuse such a call instead of letting the clamp above pick a value).
template <class A>
std::string argumentProblem(const MessageArg& arg) {
    using T = std::decay_t<A>;
    if constexpr (kIntegerParameter<T> || std::is_floating_point_v<T>) {
        if (std::holds_alternative<std::monostate>(arg)) return {};
        const auto value = numberIn(arg);
        if (!value || !std::isfinite(*value)) return "needs a number";
        using N = NumberOf<T>;
        const double low = static_cast<double>(std::numeric_limits<N>::lowest());
        const double high = static_cast<double>(std::numeric_limits<N>::max());
        if constexpr (kIntegerParameter<T>) {
            if (*value != std::trunc(*value)) return "needs a whole number";
            if (*value < low || *value > high)
                return "needs a whole number from " + std::to_string(std::numeric_limits<N>::lowest()) + " to " +
                       std::to_string(std::numeric_limits<N>::max());
        } else if (*value < low || *value > high) {
            return "needs a number within the range of a float";
        }
    }
    return {};
}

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
    } else if constexpr (std::is_same_v<T, bool>) {
        const auto value = numberIn(arg);
        return value && *value != 0.0;
    } else {
        const auto value = numberIn(arg);
        return value ? clampedTo<T>(*value) : T{};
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
        // Empty when the argument suits the parameter, else why not; unset for no parameter.
        std::function<std::string(const MessageArg&)> argumentProblem;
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
    // The table of the class's base: the chain runs from a class up to Component.
    const MethodTable* parent() const { return parent_; }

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
        }, &detail::argumentProblem<A>);
    }

private:
    template <class F>
    void put(std::string name, F f, std::string (*problem)(const MessageArg&) = nullptr) {
        using R = std::invoke_result_t<F, Component&, const MessageArg&>;
        MethodTable::Entry e;
        if (problem) e.argumentProblem = problem;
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
    using SkySelf = Class;                                                                       \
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
    using SkySelf = Class;                                                                       \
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
