#include "frontend/SplashScreenManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/MoviePlayer.h"

SKY_METHODS(SplashScreenManager) {}

namespace {
void LoadMenu() { sky::engine().loadSceneAsync("MainMenu"); }
} // namespace

void SplashScreenManager::start() {
    // A movie that cannot play must not leave the player on a black screen.
    if (!sky::MoviePlayer::play(splashName, movieSeconds, LoadMenu)) {
        sky::log::warn("SplashScreenManager: the intro movie \"" + splashName + "\" did not play");
        LoadMenu();
    }
}
