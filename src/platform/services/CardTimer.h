#pragma once
#include <functional>

#include "platform/Behaviour.h"

namespace sky {

// Drives a full-screen service card (advert, movie) in real time, so it runs while the game is
// paused. The callbacks belong to whoever showed the card; copies of the card get none.
class CardTimer final : public Behaviour {
    SKY_COMPONENT(CardTimer, Behaviour)
public:
    CardTimer() = default;
    CardTimer(const CardTimer& o) : Behaviour(o) {}

    // Every frame with the real seconds since the card appeared.
    std::function<void(double elapsed)> onTick;
    // When the card goes away for any reason (closed, or its scene unloaded).
    std::function<void()> onGone;

    double elapsed() const;

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    double shownAt_ = -1;
};

} // namespace sky
