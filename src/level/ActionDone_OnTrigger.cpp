/*
 * Filters incoming colliders, fires the event once and lets its object linger for a second.
 */
#include "level/ActionDone_OnTrigger.h"

#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"

SKY_METHODS(ActionDone_OnTrigger) {
    m.add("InvokeCallBack", &ActionDone_OnTrigger::InvokeCallBack);
    m.add("remove_autoTrigger", &ActionDone_OnTrigger::remove_autoTrigger);
}

void ActionDone_OnTrigger::onTriggerEnter(sky::Collider& other) {
    if (checkLayer) {
        const sky::Entity& e = other.entity();
        const int enemyLayer = sky::Layers::fromName("Enemy");
        // A negative number means that no layer has this name, and then nothing qualifies.
        if (enemyLayer < 0 || e.layer != enemyLayer || e.tag != "Enemy") return;
    }
    // The object outlives the event by a second, so later colliders must be turned away here.
    if (*completed) return;
    *completed = true;
    InvokeCallBack();
}

// Does not look at completed, so a direct call raises the event regardless.
void ActionDone_OnTrigger::InvokeCallBack() {
    onTrigger.raise();
    scene().destroy(entity(), 1);
}

void ActionDone_OnTrigger::remove_autoTrigger() { scene().destroy(entity()); }
