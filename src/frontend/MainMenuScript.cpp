#include "frontend/MainMenuScript.h"

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/audio/SoundSource.h"
#include "platform/services/AdService.h"
#include "platform/ui/UiSystem.h"

SKY_METHODS(MainMenuScript) {
    m.add("Play", &MainMenuScript::Play);
    m.add("ComboSettingBtnPress", &MainMenuScript::ComboSettingBtnPress);
    m.add("MoreApps", &MainMenuScript::MoreApps);
    m.add("Yes_Exit_Button", &MainMenuScript::Yes_Exit_Button);
    m.add("No_Exit_Button", &MainMenuScript::No_Exit_Button);
}

namespace {
bool Active(const sky::Ref<sky::Entity>& e) { return e && e->activeInHierarchy(); }
void Show(const sky::Ref<sky::Entity>& e, bool on) {
    if (e) e->setActive(on);
}
} // namespace

void MainMenuScript::start() { sky::AdService::current().showBanner(kAdPlacement); }

void MainMenuScript::onEnable() {
    // Back from the level selection by the back key: that key is not a second request to exit.
    *onTopLastFrame_ = false;
    Show(ExitBG, false);
    Show(LevelSelection, false);
}

bool MainMenuScript::BackKeyOpensExit() const {
    return *onTopLastFrame_ && !Active(ConsentPanel) && !Active(ComboTut) && !Active(ExitBG);
}

void MainMenuScript::update() {
    if (!sky::input().keyDown("escape") || !BackKeyOpensExit()) return;
    Show(ExitBG, true);
    sky::AdService::current().showInterstitial(kAdPlacement);
}

void MainMenuScript::lateUpdate() {
    // A menu that is no layer of its own is on top while no dialog or card is open.
    *onTopLastFrame_ = sky::UiSystem::topLayer(entity().scene()) == sky::UiSystem::layerOf(entity());
}

void MainMenuScript::ClickSound() {
    if (auto* s = transform().root().entity().getComponent<sky::SoundSource>()) s->play();
}

void MainMenuScript::Play() {
    ClickSound();
    sky::AdService::current().showInterstitial(kAdPlacement);
}

// Logs and stays in the menu while the combo screen is not part of the build.
void MainMenuScript::ComboSettingBtnPress() { sky::engine().loadScene("ComboSelection"); }

void MainMenuScript::MoreApps() {
    ClickSound();
    sky::AdService::current().moreGames();
}

void MainMenuScript::Yes_Exit_Button() {
    ClickSound();
    sky::engine().quit();
}

void MainMenuScript::No_Exit_Button() {
    ClickSound();
    Show(ExitBG, false);
}
