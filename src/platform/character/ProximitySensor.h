#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Fresh.h"

namespace sky {
class SphereCollider;
}

namespace sky::kit {

// A trigger sphere (on the sensor layer) that keeps the list of characters inside it. Each
// detected entity is the owner of the touching collider's rigid body when it has one, so a
// character counts once however many colliders it carries. Switching the sensor off empties it.
class ProximitySensor : public Behaviour {
    SKY_COMPONENT(ProximitySensor, Behaviour)
public:
    float radius = 10;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void setRadius(float r);
    // Live entities inside, in the order they came in.
    std::vector<Entity*> detected() const;
    bool contains(const Entity& e) const;
    void switchOff() { setEnabled(false); }

private:
    struct Entry {
        Ref<Entity> entity;
        int overlaps = 0;
    };
    SphereCollider* sphere();

    Fresh<std::vector<Entry>> inside_;
};

} // namespace sky::kit
