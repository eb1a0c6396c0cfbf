#pragma once
#include <functional>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"

namespace sky {

// Drives a full-screen service card (advert, movie) in real time, so it runs while the game is
// paused. The callbacks belong to whoever showed the card; copies of the card get none.
class CardTimer final : public Behaviour {
    SKY_COMPONENT(CardTimer, Behaviour)
public:
    // Every frame with the real seconds since the card appeared.
    Fresh<std::function<void(double elapsed)>> onTick;
    // When the card goes away for any reason (closed, or its scene unloaded).
    Fresh<std::function<void()>> onGone;

    double elapsed() const;

    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Fresh<double> shownAt_{-1};
};

} // namespace sky
