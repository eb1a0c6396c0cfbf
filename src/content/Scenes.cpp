/*
 * Ties each scene's name and index to the function that builds it. The builders are passed as
 * functions and not called here.
 */
#include "content/Scenes.h"

#include "content/ComboSelectionScene.h"
#include "content/GamePlayScene.h"
#include "content/MainMenuScene.h"
#include "content/SandboxScene.h"
#include "content/SplashScene.h"
#include "content/UiWorldScene.h"
#include "platform/Engine.h"

namespace content {

void registerScenes() {
    sky::Engine& e = sky::engine();
    e.registerScene("Splash", 0, buildSplash);
    e.registerScene("GamePlay", 1, buildGamePlay);
    e.registerScene("MainMenu", 2, buildMainMenu);
    e.registerScene("ComboSelection", 3, buildComboSelection);
    // The index jumps from 3 to 10, which keeps the sandbox and the interface scene apart from the
    // four before them.
    e.registerScene("Sandbox", 10, buildSandboxScene);
    // The world-space interface alone, for its picture.
    e.registerScene("UiWorld", 11, buildUiWorldScene);
}

} // namespace content
