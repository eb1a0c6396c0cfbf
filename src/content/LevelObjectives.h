#pragma once
#include <vector>

class Level;
namespace sky {
class Entity;
class Scene;
}

namespace content {

// The level's objective sentences and kill line, built for the level being played, under the
// player's controls (so they hide with them): "ObjectivePanel" with "ObjectiveLine" and its
// button "ObjectiveOK" (closes it), typed after the objective dialog's START; "KillLine" with
// "KillText" ("Kill N Thugs") and "KillBar" on levels with a kill quota, following the level's
// kill count; "MSGPanel" with "MSGText", a four-second note on each kill and checkpoint.
void addLevelObjectives(sky::Scene& scene, const std::vector<Level*>& levels, sky::Entity* playerControls);

} // namespace content
