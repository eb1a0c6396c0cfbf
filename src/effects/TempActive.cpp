/*
 * Each enable starts a routine by its registered name; after its wait it calls switchOffs, which
 * deactivates the object at once.
 */
#include "effects/TempActive.h"

#include "platform/Entity.h"

SKY_METHODS(TempActive) {
    m.add("switchOff", &TempActive::switchOff);
    m.add("switchOffs", &TempActive::switchOffs);
}

void TempActive::onEnable() { startRoutine("switchOff"); }

void TempActive::switchOffs() { entity().setActive(false); }

sky::Routine TempActive::switchOff() {
    co_await sky::wait::realSeconds(kSeconds);
    switchOffs();
}
