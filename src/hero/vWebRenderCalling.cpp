/*
 * Ties one web cast and its sound to the progress of an animator state, with isPlaying as the
 * latch that exit clears for the next visit.
 */
#include "hero/vWebRenderCalling.h"

#include "effects/SoundManager.h"
#include "hero/vWebRenderer.h"
#include "platform/animation/StateInfo.h"

void vWebRenderCalling::onStateEnter(sky::Animator&, const sky::StateInfo&) {
    if (vWebRenderer::instance) vWebRenderer::instance->OffWebLine();
}

void vWebRenderCalling::onStateUpdate(sky::Animator&, const sky::StateInfo& info) {
    // The comparison is strict: with timeFrame 0.3, progress of exactly 0.3 still waits.
    if (info.normalizedTime <= timeFrame || isPlaying) return;
    isPlaying = true;
    SoundManager::playWeb();
    if (vWebRenderer::instance) vWebRenderer::instance->DrawWeb(0);
}

void vWebRenderCalling::onStateExit(sky::Animator&, const sky::StateInfo&) { isPlaying = false; }
