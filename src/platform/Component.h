#pragma once
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/Methods.h"
#include "platform/Ref.h"

namespace sky {

class Behaviour;
class Entity;
class Transform;
class Scene;

// Something attached to an entity. Copying a component copies its configuration, never its
// attachment: the copy belongs to no entity until the engine adds it to one.
class Component : public Identity {
public:
    Component() = default;
    // Written out because a copy is a new identity that belongs to no entity yet.
    Component(const Component&) : Identity() {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Entity& entity() const { return *entity_; }
    Transform& transform() const;
    Scene& scene() const;
    bool attached() const { return entity_ != nullptr; }
    bool destroyed() const { return destroyed_; }

    using SkySelf = Component;
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual std::string_view typeName() const = 0;
    static const MethodTable& staticMethods() {
        static const MethodTable root;
        return root;
    }
    virtual const MethodTable& methods() const { return staticMethods(); }
    // The behaviour this is, if any: cheaper than a dynamic_cast where events are handed round.
    virtual Behaviour* asBehaviour() { return nullptr; }

protected:
    // Engine hooks for components that are not behaviours (behaviours get richer ones).
    virtual void attachedToEntity() {}
    virtual void activeChanged(bool /*activeNow*/) {}
    virtual void detachingFromEntity() {}

private:
    friend class Entity;
    friend class Scene;
    Entity* entity_ = nullptr;
    bool destroyed_ = false;
};

namespace detail {
template <class T, class = void>
struct HasOwnMethodTable : std::false_type {};
template <class T>
struct HasOwnMethodTable<T, std::void_t<typename T::SkySelf>> : std::is_same<typename T::SkySelf, T> {};
} // namespace detail

// `c` as a T, or null. Classes declared with the component macros are found by walking the
// chain of method tables (pointer compares); a run-time type search compares type names
// character by character, and finding components is done all the time.
template <class T>
T* componentCast(Component* c) {
    if constexpr (detail::HasOwnMethodTable<T>::value) {
        const MethodTable* wanted = &T::staticMethods();
        for (const MethodTable* t = &c->methods(); t; t = t->parent())
            if (t == wanted) return static_cast<T*>(c);
        return nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

} // namespace sky
