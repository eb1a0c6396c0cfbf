/*
 * At start, control takes one of three ways: a later scene only adjusts its entities, an
 * unanswered first scene opens the question and waits, and an answered one initialises the ad
 * service from the stored choice and sets a timer. Both buttons meet in Answer, which sets the
 * same timer in the first scene.
 */
#include "frontend/SplashManage.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/AdService.h"

SKY_METHODS(SplashManage) {
    m.add("OnClickYes", &SplashManage::OnClickYes);
    m.add("OnClickNo", &SplashManage::OnClickNo);
    m.add("LoadNextScene", &SplashManage::LoadNextScene);
}

namespace {
void Show(const sky::Ref<sky::Entity>& e, bool on) {
    if (e) e->setActive(on);
}
} // namespace

bool SplashManage::InFirstScene() { return sky::engine().activeSceneIndex() == 0; }

void SplashManage::start() {
    sky::AdService::current().registerTestDevice(TestDeviceID);
    if (!InFirstScene()) {
        Show(Background, false);
        Show(PrivacyButton, true);
        return;
    }
    sky::Preferences& prefs = sky::engine().prefs();
    // A missing key reads 0, and only Answer writes 1, so quitting while the question is open
    // brings it back on the next run.
    if (prefs.getInt(kTermsShownKey, 0) == 0) {
        Show(TermsPanel, true);
        return;
    }
    *userConsent = prefs.getInt(kUserConsentKey, 0) != 0;
    sky::AdService::current().initialise(*userConsent);
    invoke("LoadNextScene", SplashSeconds);
}

void SplashManage::OnClickYes() { Answer(true); }
void SplashManage::OnClickNo() { Answer(false); }

void SplashManage::Answer(bool yes) {
    sky::Preferences& prefs = sky::engine().prefs();
    prefs.setInt(kUserConsentKey, yes ? 1 : 0);
    prefs.setInt(kTermsShownKey, 1);
    *userConsent = yes;
    // In a later scene the new choice is still stored and passed on, but no scene load follows.
    sky::AdService::current().initialise(yes);
    Show(TermsPanel, false);
    // A second answer before the menu loads must not queue a second load.
    if (InFirstScene() && !isInvoking("LoadNextScene")) invoke("LoadNextScene", AnswerSeconds);
}

void SplashManage::LoadNextScene() {
    if (!InFirstScene()) return;
    if (!sky::engine().loadScene(MainMenuName)) sky::log::warn("SplashManage: the splash has no scene to go on to");
}
