#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/Ref.h"
#include "platform/services/AdService.h"
#include "platform/ui/UiActionResult.h"

namespace sky {

class CardTimer;
class Entity;
class Scene;
class UiButton;
class UiText;

// The stand-in that needs no network: adverts are the game's own cards, built as UI entities
// ("AdCard": a dimmer "AdBackground", the opaque "AdPanel", "AdTitle", "AdCountdown" and the
// "AdClose" button). Like a real advertising overlay the card stays above the scenes: a scene load
// rebuilds it in the new scene with its time running on. The close button becomes usable after
// `closeDelay` real seconds; the back key presses it too. A rewarded video completes, and is
// reported, only once `rewardedLength` real seconds have run (the card then closes by itself);
// closing it earlier reports nothing. The banner is a strip at the bottom of the screen that does
// not take touches; it lasts until hidden or until the scene changes.
class LocalAdService final : public AdService {
public:
    LocalAdService() = default;
    LocalAdService(const LocalAdService&) = delete;
    LocalAdService& operator=(const LocalAdService&) = delete;
    ~LocalAdService() override;

    float closeDelay = 3;
    float rewardedLength = 10;
    std::string rateLink = "https://skyline.example/rate";
    std::string moreGamesLink = "https://skyline.example/games";

    bool isRewardedVideoReady(int) const override { return true; }
    std::string rateUsUrl() const override { return rateLink; }
    std::string moreGamesUrl() const override { return moreGamesLink; }

    bool showingAd() const { return showing_.has_value(); }
    bool showingRewardedVideo() const { return showingAd() && showing_->rewarded; }
    bool bannerVisible() const { return static_cast<bool>(banner_); }
    Entity* card() const { return card_.get(); }
    int placement() const { return showing_ ? showing_->placement : -1; }

    // The current service when it is this stand-in (the headless driver's entry point).
    static LocalAdService* installed();

    // Headless: the advert showing runs to its end (a rewarded video is reported) and closes.
    UiActionResult watchCurrentAdToEnd();
    // Headless: presses the card's close button, which works only once it is usable.
    UiActionResult closeCurrentAd();

protected:
    void doShowBanner(int placement) override;
    void doHideBanner() override;
    void doShowInterstitial(int placement) override;
    void doShowRewardedVideo(int placement) override;

private:
    // The advert on screen, whichever scene its card is in.
    struct Showing {
        int placement = -1;
        bool rewarded = false;
        double shownAt = 0;   // real seconds
    };
    void showCard(int placement, bool rewarded);
    void buildCard(Scene& scene);
    void followSceneLoads();
    void tick();
    void close(bool watched);
    void cardGone();
    void dropCard();

    std::optional<Showing> showing_;
    Ref<Entity> card_;
    Ref<Entity> banner_;
    Ref<CardTimer> timer_;
    Ref<UiButton> closeButton_;
    Ref<UiText> countdown_;
    // Keeps the scene-load handler alive exactly as long as this service.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    bool following_ = false;
};

} // namespace sky
