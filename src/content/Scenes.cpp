#include "content/Scenes.h"

#include "content/ComboSelectionScene.h"
#include "content/GamePlayScene.h"
#include "content/MainMenuScene.h"
#include "content/SandboxScene.h"
#include "content/UiWorldScene.h"
#include "platform/Engine.h"

namespace content {

void registerScenes() {
    sky::Engine& e = sky::engine();
    // The main menu stands first until the splash scene takes build index 0.
    e.registerScene("MainMenu", 0, buildMainMenu);
    e.registerScene("GamePlay", 1, buildGamePlay);
    e.registerScene("ComboSelection", 3, buildComboSelection);
    e.registerScene("Sandbox", 10, buildSandboxScene);
    // The world-space interface alone, for its picture.
    e.registerScene("UiWorld", 11, buildUiWorldScene);
}

} // namespace content
