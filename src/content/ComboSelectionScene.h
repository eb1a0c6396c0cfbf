#pragma once
#include <memory>

namespace sky {
class AnimatorController;
class Scene;
}

class GameManager;

namespace content {

// The scene "ComboSelection": the combo-arrangement screen on its own, in front of the preview
// character; confirm stores the arrangement and, like BACK, returns to "MainMenu".
void buildComboSelection(sky::Scene& scene);

// The same screen inside the gameplay scene (call after the hero, "PlayerControls" and
// "ObjectiveHUD" are built): hidden until the HUD's "ComboScreenButton" (key O) freezes the game
// and opens it; confirm arranges the hero's own moves and resumes.
void addComboScreen(sky::Scene& scene, GameManager& gm);

// The preview character's controller: standing, and the hero's combo moves 1 to 6 (their names
// and lengths), each entered from standing when "id" names it and carrying the step to the next.
std::shared_ptr<const sky::AnimatorController> comboPreviewAnimator();

} // namespace content
