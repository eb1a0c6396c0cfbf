/*
 * Trigger events of a sphere on the sensor layer are turned into a list of the characters inside
 * it. Colliders are grouped by the entity of their rigid body, and each entry counts its
 * overlapping colliders, so a character stays listed until the last of them has left. Switching
 * the sensor off empties the list.
 */
#include "platform/character/ProximitySensor.h"

#include <algorithm>

#include "platform/Entity.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace sky::kit {

SKY_METHODS(ProximitySensor) { m.add("SwitchOff", &ProximitySensor::switchOff); }

namespace {
Entity& characterOf(Collider& c) {
    if (RigidBody* b = c.attachedBody()) return b->entity();
    return c.entity();
}
} // namespace

SphereCollider* ProximitySensor::sphere() { return entity().getComponent<SphereCollider>(); }

void ProximitySensor::awake() {
    // Default queries skip the sensor layer, so the sphere never blocks rays or the camera.
    entity().layer = Layers::kSensor;
    SphereCollider* s = sphere();
    if (!s) s = &entity().addComponent<SphereCollider>();
    s->setTrigger(true);
    s->setRadius(radius);
}

void ProximitySensor::setRadius(float r) {
    radius = r;
    // The collider is written only when its radius really differs, so repeated calls with one
    // value leave it alone.
    if (SphereCollider* s = sphere(); s && s->radius() != r) s->setRadius(r);
}

void ProximitySensor::onDisable() {
    inside_->clear();
    if (SphereCollider* s = sphere()) s->setEnabled(false);
}

void ProximitySensor::onEnable() {
    if (SphereCollider* s = sphere()) s->setEnabled(true);
}

// Triggers count too: a hero whose collisions are off (zipping, climbing) is still there.
void ProximitySensor::onTriggerEnter(Collider& other) {
    Entity& who = characterOf(other);
    // The sensor's own entity and the character carrying it are not detections.
    if (&who == &entity() || transform().isChildOf(who.transform())) return;
    for (Entry& e : *inside_)
        if (e.entity.get() == &who) {
            ++e.overlaps;
            return;
        }
    inside_->push_back({Ref<Entity>(&who), 1});
}

void ProximitySensor::onTriggerExit(Collider& other) {
    Entity& who = characterOf(other);
    auto& list = *inside_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->entity.get() == &who && --it->overlaps <= 0) {
            list.erase(it);
            return;
        }
}

std::vector<Entity*> ProximitySensor::detected() const {
    std::vector<Entity*> out;
    // Destroyed and inactive entities are skipped but keep their entries; contains() doesn't test
    // for activity.
    for (const Entry& e : *inside_)
        if (Entity* p = e.entity.get(); p && p->activeInHierarchy()) out.push_back(p);
    return out;
}

bool ProximitySensor::contains(const Entity& e) const {
    return std::any_of(inside_->begin(), inside_->end(), [&](const Entry& x) { return x.entity.get() == &e; });
}

} // namespace sky::kit
