#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"

// The consent question for advertising. In the first scene of the build it asks once, on the
// first run, and moves on to the main menu once the answer is in (or, on later runs, after a short
// splash); in any later scene it only shows the privacy button, which the scene binds to reopen the
// question. Each answer is stored and handed to the ad service's initialisation.
class SplashManage : public sky::Behaviour {
    SKY_COMPONENT(SplashManage, sky::Behaviour)
public:
    std::string MainMenuName = "MainMenu";
    sky::Ref<sky::Entity> TermsPanel;
    sky::Ref<sky::Entity> PrivacyButton;
    sky::Ref<sky::Entity> Background;
    // A test device registered with the ad service (32 hexadecimal digits).
    std::string TestDeviceID = "5C1B7E0A93D24F68B0E1A7C39D4F2E86";
    // Seconds of the splash on a run that does not ask.
    float SplashSeconds = 2;
    // Seconds between an answer and the main menu.
    float AnswerSeconds = 0.5f;
    sky::Fresh<bool> userConsent;

    void OnClickYes();
    void OnClickNo();
    void LoadNextScene();

    void start() override;

    static constexpr const char* kTermsShownKey = "TermsShown";
    static constexpr const char* kUserConsentKey = "userConsent";

private:
    void Answer(bool yes);
    static bool InFirstScene();
};
