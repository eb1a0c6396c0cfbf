/*
 * Publishes the latest started manager in a static pointer, through which playWeb reaches its
 * source.
 */
#include "effects/SoundManager.h"

SKY_METHODS(SoundManager) {}

void SoundManager::start() { instance = this; }

void SoundManager::onDestroy() {
    // A newer manager may hold the slot by now.
    if (instance == this) instance = nullptr;
}

void SoundManager::playWeb() {
    if (!instance) return;
    if (sky::SoundSource* web = instance->Web.get()) web->play();
}
