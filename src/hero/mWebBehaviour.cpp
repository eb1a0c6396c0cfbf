/*
 * Passes each state update and the state's exit to the shared web renderer, doing nothing while
 * none exists.
 */
#include "hero/mWebBehaviour.h"

#include "hero/vWebRenderer.h"

void mWebBehaviour::onStateUpdate(sky::Animator&, const sky::StateInfo&) {
    if (vWebRenderer::instance) vWebRenderer::instance->DrawWeb(0);
}

void mWebBehaviour::onStateExit(sky::Animator&, const sky::StateInfo&) {
    if (vWebRenderer::instance) vWebRenderer::instance->HideFlyWeb();
}
