/*
 * Polls the fighter's health and swaps in the brute once; transformVado latches on the first pass
 * below the threshold, even when no brute is set, so the warning is not repeated.
 */
#include "enemies/VadoTransformer.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/character/BrawlerAi.h"

SKY_METHODS(VadoTransformer) {}

void VadoTransformer::update() {
    const auto* ai = entity().getComponent<sky::kit::BrawlerAi>();
    if (*transformVado || !ai || !(ai->currentHealth < kThreshold)) return;
    if (!vado) {
        // Removing the fighter with nothing to replace it would silently lose an enemy.
        sky::log::warn("VadoTransformer on " + entity().path() + ": no brute set; the fighter stays");
        transformVado = true;
        return;
    }
    transformVado = true;
    if (particleEffect) particleEffect->setActive(true);
    vado->transform().setPosition(transform().position());
    vado->transform().setRotation(transform().rotation());
    // Woken after it has been placed, so it does not appear at its old spot first.
    vado->setActive(true);
    onVadoAwake.raise();
    scene().destroy(entity());
}
