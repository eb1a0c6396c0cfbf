#include "platform/character/DamageDealer.h"

#include <vector>

#include "platform/Entity.h"
#include "platform/character/DamageReceiver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sky::kit {

int DamageDealer::deliver(Entity& target, const DamageRecord& damage, bool hitReaction) {
    // A receiver may destroy components or react by hurting others: work on weak references to a
    // snapshot and skip whatever went away meanwhile.
    std::vector<Ref<Component>> receivers;
    for (auto& c : target.components())
        if (!c->destroyed() && dynamic_cast<DamageReceiver*>(c.get())) receivers.emplace_back(c.get());
    int delivered = 0;
    for (const Ref<Component>& r : receivers) {
        Component* c = r.get();
        if (!c || c->destroyed()) continue;
        // The record is copied so that one receiver changing it cannot affect the next.
        const DamageRecord copy = damage;
        dynamic_cast<DamageReceiver*>(c)->takeDamage(copy, hitReaction);
        ++delivered;
    }
    return delivered;
}

bool DamageDealer::hasReceiver(const Entity& e) {
    for (auto& c : e.components())
        if (!c->destroyed() && dynamic_cast<DamageReceiver*>(c.get())) return true;
    return false;
}

Entity* DamageDealer::receiverOwner(Entity& hit) {
    for (Transform* t = &hit.transform(); t; t = t->parent())
        if (hasReceiver(t->entity())) return &t->entity();
    return nullptr;
}

Entity* DamageDealer::receiverOwner(Collider& hit) {
    if (hasReceiver(hit.entity())) return &hit.entity();
    if (RigidBody* body = hit.attachedBody(); body && hasReceiver(body->entity())) return &body->entity();
    return receiverOwner(hit.entity());
}

} // namespace sky::kit
