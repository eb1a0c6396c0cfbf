#pragma once

namespace sky {
class Scene;
}

namespace content {

// The first-run tutorial of level index 0 in "GamePlay": its message panel, its steps over the
// HUD's controls, the ring to walk to and the wall to climb beside the level's start. It starts
// with the objective dialog's START and only while "TUTDone" is absent. Other levels get none.
void addTutorial(sky::Scene& scene);

} // namespace content
