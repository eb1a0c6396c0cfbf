#pragma once
#include "platform/Behaviour.h"

// Marks an enemy that a web binds (stuns) but never counts as a kill: a boss, or the fighter who
// turns into the brute, must be beaten to count. Without it a web on any of the kit's melee
// fighters is a kill at once.
class WebStunOnly : public sky::Behaviour {
    SKY_COMPONENT(WebStunOnly, sky::Behaviour)
};
