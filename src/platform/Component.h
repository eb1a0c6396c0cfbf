#pragma once
#include <memory>
#include <string_view>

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

} // namespace sky
