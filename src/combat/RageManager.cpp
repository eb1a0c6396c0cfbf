#include "combat/RageManager.h"

#include "platform/Engine.h"
#include "platform/Scene.h"

SKY_METHODS(RageManager) {
    m.add("Show", &RageManager::Show);
    m.add("Hide", &RageManager::Hide);
}

void RageManager::start() {
    if (Cam && Particles) {
        Cam->setActive(false);
        Particles->setActive(false);
    }
}

// A rage move cut short (a hit, death, the level ending or unloading) never reaches its Hide
// event: the faster game must not outlive the presentation.
void RageManager::onDisable() {
    if (!*showing_) return;
    if (scene().unloading()) {
        // The camera and particles go with the scene; only the speed outlives it.
        *showing_ = false;
        sky::clock().setTimeScale(1);
        return;
    }
    Hide();
}

void RageManager::Show() {
    sky::clock().setTimeScale(kRageTimeScale);
    setShown(true);
}

void RageManager::Hide() {
    sky::clock().setTimeScale(1);
    setShown(false);
}

void RageManager::setShown(bool on) {
    *showing_ = on;
    if (Cam) Cam->setActive(on);
    if (Particles) Particles->setActive(on);
}
