#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sky {
class AnimatorController;
}

namespace content {

// One stretch of a swing arc: how long it plays and its root motion (local: y up, z forward).
struct SwingArcSegment {
    float seconds = 0;
    sky::Vec3 velocity{0};
};

// A pendulum's swing under an anchor `length` metres above its lowest point, from `amplitude`
// degrees behind the anchor to as far in front, in an even number of stretches so none is level
// (a level root motion would leave the body's own vertical speed in charge). The hero is
// fastest at the bottom; `endSpeed` (radians per second) keeps it moving at the ends.
std::vector<SwingArcSegment> pendulumArc(float length, float amplitudeDegrees, int segments, float endSpeed);

// The names of the swing states addSwingStates adds; "Swing" is the first.
const std::vector<std::string>& swingStateNames();

// The swing's states, with their hooks and animation events, for the hero's animator: a rise
// off the launch, a pendulum arc (the web cast early in it), a flip over the top that ends the
// swing ("ExitSwing"), a forward fall and a landing that clears the movement flags. A press
// during the flip or the fall starts the next swing. A wall met during the arc tries a climb
// ("AutoClimb") and otherwise drops the hero as a normal end does.
//
// Needs the controller's "Idle" state and the parameters the hero animator declares.
void addSwingStates(sky::AnimatorController& c);

} // namespace content
