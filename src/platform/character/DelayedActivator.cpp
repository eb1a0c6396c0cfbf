/*
 * Each enable restarts a cycle: the target is switched off at once, and a delayed call made by
 * name switches it on again later.
 */
#include "platform/character/DelayedActivator.h"

#include "platform/Entity.h"
#include "platform/Log.h"

namespace sky::kit {

SKY_METHODS(DelayedActivator) { m.add("ActivateTarget", &DelayedActivator::activateTarget); }

void DelayedActivator::onEnable() {
    // Drops a countdown left from an earlier enable, so re-enabling halfway gives one activation,
    // timed from the latest enable.
    cancelInvoke("ActivateTarget");
    if (Entity* t = target.get()) {
        // Switching off our own branch would switch this activator off with it.
        if (entity().transform().isChildOf(t->transform()))
            log::warn("DelayedActivator on " + entity().path() + ": the target contains the activator; it is not switched off");
        else
            t->setActive(false);
    }
    invoke("ActivateTarget", delay);
}

void DelayedActivator::activateTarget() {
    if (Entity* t = target.get()) t->setActive(true);
    activated();
    if (freeze && freezeHook) freezeHook(*this);
    onActivated.raise();
}

} // namespace sky::kit
