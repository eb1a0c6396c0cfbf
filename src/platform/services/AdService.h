#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Ref.h"

namespace sky {

// The advert mediation service the game talks to, one per process (current()). Every call is
// traced as an `ad` line (call, and placement or consent where the call has one); the queries
// (isRewardedVideoReady, the link getters) are not. Implementations fill in the do* hooks and
// report a rewarded video watched to the end with reportRewardedCompleted().
class AdService {
public:
    using HandlerId = int;

    virtual ~AdService() = default;

    // The installed service; a LocalAdService until another is installed.
    static AdService& current();
    static void setCurrent(std::shared_ptr<AdService> service);

    void registerTestDevice(const std::string& deviceId);
    void initialise(bool userConsent);
    void showBanner(int placement);
    void hideBanner();
    void showInterstitial(int placement);
    void showRewardedVideo(int placement);
    virtual bool isRewardedVideoReady(int placement) const = 0;
    virtual std::string rateUsUrl() const = 0;
    virtual std::string moreGamesUrl() const = 0;
    // Open the store page and the developer's page through ExternalLink.
    void rateUs();
    void moreGames();

    // Told when a rewarded video has been watched to the end; never when it was closed early.
    HandlerId subscribeRewardedCompleted(std::function<void()> handler);
    // A behaviour's method; skipped once the behaviour is destroyed.
    template <class T>
    HandlerId subscribeRewardedCompleted(T& target, void (T::*method)()) {
        Ref<T> ref(&target);
        return subscribeRewardedCompleted([ref, method] {
            if (T* t = ref.get()) (t->*method)();
        });
    }
    void unsubscribeRewardedCompleted(HandlerId id);
    int rewardedHandlerCount() const { return static_cast<int>(handlers_.size()); }

    bool initialised() const { return initialised_; }
    bool consent() const { return consent_; }

protected:
    virtual void doRegisterTestDevice(const std::string&) {}
    virtual void doInitialise(bool) {}
    virtual void doShowBanner(int placement) = 0;
    virtual void doHideBanner() = 0;
    virtual void doShowInterstitial(int placement) = 0;
    virtual void doShowRewardedVideo(int placement) = 0;

    void reportRewardedCompleted(int placement);
    // An `ad` trace line for events of the implementation (a video closed early).
    static void traceCall(const std::string& call, int placement);

private:
    struct Handler {
        HandlerId id;
        std::function<void()> call;
    };
    std::vector<Handler> handlers_;
    HandlerId nextId_ = 1;
    bool initialised_ = false;
    bool consent_ = false;

    static std::shared_ptr<AdService>& slot();
};

} // namespace sky
