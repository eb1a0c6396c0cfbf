/*
 * Runs one advert at a time as a state kept in showing_, with a card in the scene as its visible
 * part. A show request records the advert and builds the card; the card's timer then calls tick()
 * each frame, which unlocks the close button, updates the countdown and completes a rewarded
 * video. close() ends the advert deliberately, while cardGone() handles a card destroyed by
 * something else. Because showing_ is separate from the card, a scene load can lose the card and
 * keep the advert.
 */
#include "platform/services/LocalAdService.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/CardTimer.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTheme.h"

namespace sky {

namespace {
constexpr int kCardSortOrder = 31000;
constexpr int kBannerSortOrder = 30999;

// Rounds up, so 2.1 reads "3" and "0" appears only when no time is left.
std::string seconds(double s) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s)))); }
} // namespace

LocalAdService::~LocalAdService() {
    // The card may outlive the service in its scene: it must not call back.
    if (CardTimer* t = timer_.get()) {
        t->onTick = nullptr;
        t->onGone = nullptr;
    }
    if (UiButton* b = closeButton_.get()) b->onClick.clear();
}

void LocalAdService::doShowBanner(int placement) {
    Scene* scene = engine().scene();
    // A banner already up stays as it is, even for another placement.
    if (!scene || banner_) return;
    Entity& canvas = UiBuilder::canvas(*scene, "AdBanner", kBannerSortOrder);
    UiImage& strip = UiBuilder::image(canvas, "AdBannerStrip", {0, 0}, {728, 90}, Color{0.1f, 0.1f, 0.1f, 0.9f});
    UiRect& r = *strip.entity().getComponent<UiRect>();
    r.anchorMin = r.anchorMax = {0.5f, 0};
    r.pivot = {0.5f, 0};
    strip.raycastTarget = false;
    UiText& label = UiBuilder::text(strip.entity(), "AdBannerText", {0, 0}, {728, 90}, "Advert " + std::to_string(placement), 28);
    label.raycastTarget = false;
    banner_ = Ref<Entity>(&canvas);
}

void LocalAdService::doHideBanner() {
    if (Entity* b = banner_.get()) {
        b->setActive(false);
        b->scene().destroy(*b);
    }
    banner_.reset();
}

void LocalAdService::doShowInterstitial(int placement) { showCard(placement, false); }

void LocalAdService::doShowRewardedVideo(int placement) { showCard(placement, true); }

void LocalAdService::showCard(int placement, bool rewarded) {
    Scene* scene = engine().scene();
    if (!scene) {
        log::warn("advert not shown: no scene is loaded");
        return;
    }
    if (showingAd()) {
        log::warn("advert not shown: another advert is showing");
        return;
    }
    followSceneLoads();
    // Must be set before buildCard(), which reads it.
    showing_ = Showing{placement, rewarded, clock().unscaledTime()};
    buildCard(*scene);
}

void LocalAdService::followSceneLoads() {
    if (following_) return;
    following_ = true;
    engine().onSceneBuilt(life_, [this](Scene& scene) {
        if (showingAd() && !card_) buildCard(scene);
    });
}

// Needs showing_ set. On a rebuild after a scene load shownAt is left alone, so the countdown
// continues.
void LocalAdService::buildCard(Scene& scene) {
    const bool rewarded = showing_->rewarded;
    Entity& canvas = UiBuilder::canvas(scene, "AdCard", kCardSortOrder);
    UiLayer& layer = canvas.addComponent<UiLayer>();
    // The dimmed game shows round the card and takes no touches.
    const UiTheme& theme = UiTheme::current();
    UiBuilder::fill(canvas, "AdBackground").addComponent<UiImage>().color = theme.palette.dimmer;
    UiBuilder::panel(canvas, "AdPanel", {0, 0}, {600, 260});
    UiBuilder::text(canvas, "AdTitle", {0, 70}, {560, 80}, rewarded ? "Rewarded video" : "Advertisement", 48)
        .raycastTarget = false;
    UiText& countdown = UiBuilder::text(canvas, "AdCountdown", {0, 0}, {560, 60}, "", theme.type.hudNumber);
    countdown.raycastTarget = false;
    countdown.color = theme.palette.warning;
    UiButton& closeButton = UiBuilder::button(canvas, "AdClose", {0, -70}, {220, 70}, "Close");
    closeButton.setInteractable(false);
    closeButton.onClick.bindFunction([this] { close(false); });
    layer.firstSelected = Ref<UiSelectable>(&closeButton);
    layer.cancelButton = Ref<UiButton>(&closeButton);
    CardTimer& timer = canvas.addComponent<CardTimer>();
    timer.onTick = [this](double) { tick(); };
    timer.onGone = [this] { cardGone(); };
    card_ = Ref<Entity>(&canvas);
    timer_ = Ref<CardTimer>(&timer);
    closeButton_ = Ref<UiButton>(&closeButton);
    countdown_ = Ref<UiText>(&countdown);
    // Last, since it uses the references stored above. It fills in the text at once, and with a 3
    // s delay a card rebuilt 5 s into an interstitial gets a usable close button immediately.
    tick();
}

void LocalAdService::tick() {
    if (!showing_) return;
    // Taken from shownAt and not from the timer's own argument, which starts again at 0 with each
    // rebuilt card.
    const double elapsed = clock().unscaledTime() - showing_->shownAt;
    // The small allowance lets 2.9999999 count as 3 when clock arithmetic rounds down.
    if (UiButton* b = closeButton_.get(); b && !b->interactable() && elapsed + 1e-6 >= closeDelay) b->setInteractable(true);
    if (showing_->rewarded && elapsed + 1e-6 >= rewardedLength) {
        close(true);
        return;
    }
    UiText* text = countdown_.get();
    if (!text) return;
    if (showing_->rewarded) text->setText("Reward in " + seconds(rewardedLength - elapsed));
    else if (elapsed + 1e-6 < closeDelay) text->setText("Close in " + seconds(closeDelay - elapsed));
    else text->setText("");
}

void LocalAdService::close(bool watched) {
    if (!showingAd()) return;
    // State is cleared before anything is reported, so a reward handler may show the next advert
    // straight away. dropCard() also unhooks the old card's timer; otherwise its destruction would
    // reach cardGone() and end that next advert.
    const Showing was = *showing_;
    Entity* card = card_.get();
    showing_.reset();
    dropCard();
    // Off at once so the scene is usable in the same frame; gone at the end of it.
    if (card) {
        card->setActive(false);
        card->scene().destroy(*card);
    }
    if (!was.rewarded) traceCall("interstitialClosed", was.placement);
    else if (watched) reportRewardedCompleted(was.placement);
    else traceCall("rewardedVideoClosed", was.placement);
}

// Reached from the timer's onDestroy(). During a scene swap showing_ stays set while card_ is
// empty, the very condition followSceneLoads() tests; otherwise the advert ends with no completion
// reported.
void LocalAdService::cardGone() {
    dropCard();
    // A scene load rebuilds the card in the next scene; anything else ends the advert.
    if (!engine().swappingScene()) showing_.reset();
}

// Forgets the card but does not destroy it: close() does that itself, and in cardGone() it is
// already going.
void LocalAdService::dropCard() {
    if (CardTimer* t = timer_.get()) {
        t->onTick = nullptr;
        t->onGone = nullptr;
    }
    card_.reset();
    timer_.reset();
    closeButton_.reset();
    countdown_.reset();
}

LocalAdService* LocalAdService::installed() { return dynamic_cast<LocalAdService*>(&AdService::current()); }

UiActionResult LocalAdService::watchCurrentAdToEnd() {
    if (!showingAd()) return UiActionResult::failure("no advert is showing");
    // Skips the remaining time; a rewarded video counts as watched.
    close(true);
    return UiActionResult::success();
}

UiActionResult LocalAdService::closeCurrentAd() {
    if (!showingAd()) return UiActionResult::failure("no advert is showing");
    UiButton* b = closeButton_.get();
    if (!b || !b->interactable())
        return UiActionResult::failure("the advert's close button works only after " + seconds(closeDelay) + " s");
    UiInput* input = UiInput::current();
    if (!input) return UiActionResult::failure("no scene is loaded");
    // Goes through the input system, so the button's own handler runs close(false).
    return input->click(b->entity());
}

} // namespace sky
