#include "platform/character/HitBox.h"

#include <algorithm>

#include "platform/Entity.h"
#include "platform/character/DamageDealer.h"
#include "platform/character/MeleeFighter.h"
#include "platform/physics/Collider.h"

namespace sky::kit {

SKY_METHODS(HitBox) { m.add("Disarm", &HitBox::disarm); }

void HitBox::awake() {
    if (!owner) owner = entity().getComponentInParent<MeleeFighter>(true);
    // Hit boxes rest switched off: a stray overlap outside an attack must never count.
    setCollidersOn(*armed_);
}

MeleeFighter* HitBox::fighter() {
    if (!owner && attached()) owner = entity().getComponentInParent<MeleeFighter>(true);
    return owner.get();
}

void HitBox::setCollidersOn(bool on) {
    for (Collider* c : entity().getComponents<Collider>()) {
        if (!c->isTrigger()) c->setTrigger(true);
        c->setEnabled(on);
    }
}

void HitBox::arm(int serial, const DamageRecord& damage) {
    *serial_ = serial;
    *damage_ = damage;
    struck_->clear();
    *armed_ = true;
    setCollidersOn(true);
}

void HitBox::disarm() {
    *armed_ = false;
    struck_->clear();
    if (attached()) setCollidersOn(false);
}

void HitBox::onTriggerEnter(Collider& other) { tryHit(other); }

// A hit box switched on inside a target sees it as a stay first on some steps; stays count too.
void HitBox::onTriggerStay(Collider& other) { tryHit(other); }

void HitBox::tryHit(Collider& other) {
    if (!*armed_ || other.isTrigger()) return;
    MeleeFighter* f = fighter();
    Entity* target = DamageDealer::receiverOwner(other);
    if (!target) return;
    if (f && (target == &f->entity() || !f->canHit(*target))) return;
    auto& struck = *struck_;
    std::erase_if(struck, [](const Ref<Entity>& e) { return !e; });
    if (std::find(struck.begin(), struck.end(), target) != struck.end()) return;
    struck.emplace_back(target);

    DamageRecord record = *damage_;
    if (!record.sender && f) record.sender = &f->transform();
    record.hitPosition = other.closestPoint(transform().position());
    ++*deliveries_;
    const Ref<Entity> hitRef(target);
    const Ref<HitBox> self(this);
    DamageDealer::deliver(*target, record, true);
    // The receiver may have ended the attack or destroyed either side.
    if (self && hitRef && f && owner) f->reportHit(*hitRef, *this);
}

} // namespace sky::kit
