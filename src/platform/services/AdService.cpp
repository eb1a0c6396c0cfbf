/*
 * Writes a trace line for an advert request before passing it to the implementation's hook, so the
 * request is logged ahead of whatever the hook itself traces. Link requests have no hook: the
 * implementation supplies the address and ExternalLink opens it. Rewards travel the other way,
 * from the implementation through reportRewardedCompleted() to the subscribed handlers.
 */
#include "platform/services/AdService.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/services/ExternalLink.h"
#include "platform/services/LocalAdService.h"

namespace sky {

std::shared_ptr<AdService>& AdService::slot() {
    static std::shared_ptr<AdService> service;
    return service;
}

AdService& AdService::current() {
    auto& s = slot();
    if (!s) s = std::make_shared<LocalAdService>();
    return *s;
}

// Drops the slot's share in the previous service, so a reference kept from current() may not
// outlive this call. After a null argument the next current() installs a new LocalAdService.
void AdService::setCurrent(std::shared_ptr<AdService> service) { slot() = std::move(service); }

namespace {
void traceLine(nlohmann::json fields) {
    auto& trace = engine().trace;
    if (trace.enabled()) trace.write("ad", std::move(fields));
}
} // namespace

void AdService::traceCall(const std::string& call, int placement) {
    traceLine({{"call", call}, {"placement", placement}});
}

void AdService::registerTestDevice(const std::string& deviceId) {
    traceLine({{"call", "registerTestDevice"}, {"device", deviceId}});
    doRegisterTestDevice(deviceId);
}

void AdService::initialise(bool userConsent) {
    traceLine({{"call", "initialise"}, {"consent", userConsent}});
    // Set before the hook runs, so doInitialise() already sees the new state.
    initialised_ = true;
    consent_ = userConsent;
    doInitialise(userConsent);
}

void AdService::showBanner(int placement) {
    traceCall("showBanner", placement);
    doShowBanner(placement);
}

void AdService::hideBanner() {
    traceLine({{"call", "hideBanner"}});
    doHideBanner();
}

void AdService::showInterstitial(int placement) {
    traceCall("showInterstitial", placement);
    doShowInterstitial(placement);
}

void AdService::showRewardedVideo(int placement) {
    traceCall("showRewardedVideo", placement);
    doShowRewardedVideo(placement);
}

void AdService::rateUs() {
    traceLine({{"call", "rateUs"}});
    ExternalLink::open(rateUsUrl());
}

void AdService::moreGames() {
    traceLine({{"call", "moreGames"}});
    ExternalLink::open(moreGamesUrl());
}

AdService::HandlerId AdService::subscribeRewardedCompleted(std::function<void()> handler) {
    // Ids count up and are not reused, so an old id cannot remove a later handler.
    const HandlerId id = nextId_++;
    handlers_.push_back({id, std::move(handler)});
    return id;
}

void AdService::unsubscribeRewardedCompleted(HandlerId id) {
    std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

void AdService::reportRewardedCompleted(int placement) {
    traceCall("rewardedVideoCompleted", placement);
    // A handler may unsubscribe itself or others: call the list as it was.
    auto snapshot = handlers_;
    for (auto& h : snapshot) {
        // Checked against the live list: if handlers 1, 2 and 3 are subscribed and 1 removes 2 and
        // adds 4, this report calls 1 and 3.
        const bool stillSubscribed = std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& x) { return x.id == h.id; });
        if (stillSubscribed && h.call) h.call();
    }
}

} // namespace sky
