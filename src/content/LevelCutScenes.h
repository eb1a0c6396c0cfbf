#pragma once
#include <vector>

class GameManager;
class Level;
namespace sky {
class Entity;
class Scene;
}

namespace content {

// The opening cut scene of each of the five levels (a child "OpeningCutScene" of the level, played
// once: the shared "Cutscene" key), the overlay "CutSceneUI" with the subtitle "CutSceneText" and
// the skip button "CutSceneUI/SkipButton" (Escape and Return; the gamepad's B and A), and the
// camera rig "CutSceneCamera". The objective dialog follows the cut scene, or the level's start
// when it is skipped as already seen.
void addLevelCutScenes(sky::Scene& scene, const std::vector<Level*>& levels, GameManager& gm, sky::Entity* playerControls);

} // namespace content
