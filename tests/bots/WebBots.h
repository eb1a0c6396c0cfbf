#pragma once
#include <map>
#include <string>

#include "PlayerBot.h"

namespace bots {

// Plays the levels won with the web (the robbery, the docks, the harbour): it turns the camera
// until the nearest standing enemy sits under the crosshair, and shoots when the crosshair turns
// red; it walks along the arrow while no enemy is in sight. Fists when the HUD offers them and the
// enemy is in reach.
class WebBot : public PlayerBot {
protected:
    bool beforePlay(const sky::app::PlayerView& view, sky::app::BotControls& controls) override;

    // The nearest standing enemy in view still worth a web, if any.
    const sky::app::SeenObject* target(const sky::app::PlayerView& view) const;

    // Shots fired at each enemy: one that two webs left standing is not worth a third.
    std::map<std::string, int> shots_;
    int64_t lastWeb_ = -1000;

private:
    // An enemy the crosshair sits on but never turns red over is hidden behind something.
    std::string aimedAt_;
    int64_t aimedSince_ = 0;
    std::map<std::string, int64_t> hiddenUntil_;
    // The camera would not turn (a combat area locks it): frames of it, and the view last frame.
    int stuck_ = 0;
    sky::Vec3 lastForward_{0};
    int64_t lastTurn_ = -1000;
};

} // namespace bots
