/*
 * Hides the shared web line on exit, if a renderer is registered.
 */
#include "hero/vSwingState.h"

#include "hero/vWebRenderer.h"

void vSwingState::onStateExit(sky::Animator&, const sky::StateInfo&) {
    if (vWebRenderer::instance) vWebRenderer::instance->OffWebLine();
}
