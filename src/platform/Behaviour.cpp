/*
 * Connects a behaviour to its scene, which holds the routines and named timers started here.
 * Starting a routine needs an active entity, while a timer needs just an attached behaviour. On a
 * detached behaviour the stop and cancel calls do nothing and the queries return false.
 */
#include "platform/Behaviour.h"

#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace sky {

const MethodTable& Behaviour::staticMethods() {
    // Built on first use and linked to Component's table, the chain componentCast walks to
    // recognise a type.
    static const MethodTable table(&Component::staticMethods());
    return table;
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The flag is already stored, so a change made while the entity is inactive still counts
    // later; the scene is told just when the entity is active.
    if (!attached() || !entity().activeInHierarchy() || destroyed()) return;
    if (enabled) scene().behaviourActivated(*this);
    else scene().behaviourDeactivated(*this, false);
}

bool Behaviour::isActiveAndEnabled() const {
    return attached() && enabled_ && entity().activeInHierarchy() && !destroyed();
}

RoutineHandle Behaviour::startOwned(Routine routine, std::shared_ptr<void> owned, std::string name) {
    // enabled_ is not tested, because a disabled behaviour may still run routines. A refused
    // routine gives back an empty handle.
    if (!attached() || !entity().activeInHierarchy() || destroyed()) {
        log::warn("routine not started: " + (attached() ? entity().name : std::string("(detached)")) + " is inactive");
        return {};
    }
    // owned keeps a coroutine lambda and its captures alive; it is empty for the other two forms.
    return scene().routines().start(*this, std::move(routine), std::move(name), std::move(owned));
}

RoutineHandle Behaviour::startRoutine(Routine routine) { return startOwned(std::move(routine), {}); }

RoutineHandle Behaviour::startRoutine(std::string_view method, const MessageArg& arg) {
    const MethodTable::Entry* entry = methods().find(method);
    // A name can be in the table as a plain method, which cannot be started as a routine.
    if (!entry || !entry->routine) {
        log::warn(std::string(typeName()) + " has no routine \"" + std::string(method) + "\"");
        return {};
    }
    return startOwned(entry->routine(*this, arg), {}, std::string(method));
}

void Behaviour::stopRoutine(RoutineHandle h) {
    if (attached()) scene().routines().stop(h);
}
void Behaviour::stopRoutine(std::string_view method) {
    if (attached()) scene().routines().stopNamed(*this, method);
}
void Behaviour::stopAllRoutines() {
    if (attached()) scene().routines().stopAll(*this);
}

void Behaviour::invoke(std::string_view method, float delay) {
    // An interval of 0 marks a single call; invokeRepeating passes its own.
    if (attached()) scene().addTimer(*this, method, delay, 0);
}
void Behaviour::invokeRepeating(std::string_view method, float delay, float interval) {
    if (attached()) scene().addTimer(*this, method, delay, interval);
}
void Behaviour::cancelInvoke() {
    // No name means all of this behaviour's timers.
    if (attached()) scene().cancelTimers(*this, std::nullopt);
}
void Behaviour::cancelInvoke(std::string_view method) {
    if (attached()) scene().cancelTimers(*this, method);
}
bool Behaviour::isInvoking(std::string_view method) const { return attached() && scene().hasTimer(*this, method); }
bool Behaviour::isInvoking() const { return attached() && scene().hasTimer(*this, std::nullopt); }

} // namespace sky
