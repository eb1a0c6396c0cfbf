#pragma once
#include <cstdint>

#include "PlayerBot.h"

namespace bots {

// Plays the rooftop checkpoint race: follows the arrow in the street and climbs every wall the HUD
// offers to climb (the climb button shows at the foot of a climbable wall), holding the stick up
// until the hero stops rising; on a roof, with the next checkpoint farther than a step, it does not
// walk off the edge but zips: it turns until the checkpoint's marker is straight ahead, takes the
// web aim, raises the view until the crosshair turns green over the building, and zips.
class RoofBot : public PlayerBot {
protected:
    bool beforePlay(const sky::app::PlayerView& view, sky::app::BotControls& controls) override;

private:
    bool climb(const sky::app::PlayerView& view, sky::app::BotControls& controls);
    bool zip(const sky::app::PlayerView& view, sky::app::BotControls& controls);
    void startRising(const sky::app::PlayerView& view, int64_t frames);

    int64_t riseUntil_ = -1;  // holding the stick up (a climb) until this frame at most
    float highest_ = 0;       // the hero's height at its highest in this climb
    int64_t lastRise_ = -1;   // the frame it last rose
    int64_t lastWeb_ = -1000;
    int64_t aimSince_ = -1;   // the frame the web aim began
};

} // namespace bots
