#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"

// The main menu panel: play, combo settings, more games, and the exit prompt behind the back key.
// A banner shows while the menu is up; play and the exit prompt each bring an interstitial.
class MainMenuScript : public sky::Behaviour {
    SKY_COMPONENT(MainMenuScript, sky::Behaviour)
public:
    sky::Ref<sky::Entity> ExitBG;
    sky::Ref<sky::Entity> LevelSelection;
    sky::Ref<sky::Entity> ComboTut;
    sky::Ref<sky::Entity> ConsentPanel;

    static constexpr int kAdPlacement = 0;

    void Play();
    void ComboSettingBtnPress();
    void MoreApps();
    void Yes_Exit_Button();
    void No_Exit_Button();
    // Whether the back key would open the exit prompt now.
    bool BackKeyOpensExit() const;

    void start() override;
    void onEnable() override;
    void update() override;
    void lateUpdate() override;

private:
    void ClickSound();
    // The menu was the top layer when the last frame ended. The interface handles this frame's
    // keys before update, so a prompt or advert the back key has just closed must not count as
    // the menu being on top, or the same key would open the prompt again.
    sky::Fresh<bool> onTopLastFrame_;
};
