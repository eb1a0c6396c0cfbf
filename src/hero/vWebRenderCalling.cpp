#include "hero/vWebRenderCalling.h"

void vWebRenderCalling::onStateEnter(sky::Animator&, const sky::StateInfo&) {}
void vWebRenderCalling::onStateUpdate(sky::Animator&, const sky::StateInfo&) {}
void vWebRenderCalling::onStateExit(sky::Animator&, const sky::StateInfo&) { isPlaying = false; }
