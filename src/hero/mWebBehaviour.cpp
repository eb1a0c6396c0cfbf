#include "hero/mWebBehaviour.h"

void mWebBehaviour::onStateUpdate(sky::Animator&, const sky::StateInfo&) {}
void mWebBehaviour::onStateExit(sky::Animator&, const sky::StateInfo&) {}
