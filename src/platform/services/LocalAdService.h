#pragma once
#include <string>

#include "platform/Ref.h"
#include "platform/services/AdService.h"
#include "platform/ui/UiActionResult.h"

namespace sky {

class CardTimer;
class Entity;
class UiButton;
class UiText;

// The stand-in that needs no network: adverts are the game's own full-screen cards, built as UI
// entities in the loaded scene ("AdCard" with "AdTitle", "AdCountdown" and the "AdClose"
// button). The close button becomes usable after `closeDelay` real seconds. A rewarded video
// completes, and is reported, only once `rewardedLength` real seconds have run (the card then
// closes by itself); closing it earlier reports nothing. The banner is a strip at the bottom of the
// screen that does not take touches; it lasts until hidden or until the scene changes.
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

    bool showingAd() const { return static_cast<bool>(card_); }
    bool showingRewardedVideo() const { return showingAd() && rewarded_; }
    bool bannerVisible() const { return static_cast<bool>(banner_); }
    Entity* card() const { return card_.get(); }
    int placement() const { return placement_; }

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
    void showCard(int placement, bool rewarded);
    void tick(double elapsed);
    void close(bool watched);
    void forget();

    Ref<Entity> card_;
    Ref<Entity> banner_;
    Ref<CardTimer> timer_;
    Ref<UiButton> closeButton_;
    Ref<UiText> countdown_;
    int placement_ = -1;
    bool rewarded_ = false;
};

} // namespace sky
