#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "WebBots.h"

namespace bots {

// Plays the harbour finale, where every enemy must fall and a web only stuns a boss: it webs
// what it can from the start (the thugs behind it), then closes in on the nearest enemy still up
// and fights it with the combo and the rage move; it answers the bosses' prompts (a swipe up
// breaks the ice; at the laser's it steps across the beam's line, away from the water, with a dive
// that way when the roll would go across). It remembers where it last saw each enemy, so a locked
// fight camera with nobody in front still leads it on (docs/bots.md).
class FinaleBot : public WebBot {
public:
    void act(const sky::app::PlayerView& view, sky::app::BotControls& controls) override;

protected:
    bool beforePlay(const sky::app::PlayerView& view, sky::app::BotControls& controls) override;
    sky::Vec2 sidestep(const sky::app::PlayerView& view, sky::Vec2 stick) const override;

private:
    struct Sighting {
        sky::Vec3 at{0};
        bool down = false;
        int64_t frame = 0;
        int64_t moved = 0; // the last frame it was seen somewhere else
    };

    void remember(const sky::app::PlayerView& view);
    void readKillLine(const sky::app::PlayerView& view);
    bool answerPrompt(const sky::app::PlayerView& view, sky::app::BotControls& controls);
    bool dodge(const sky::app::PlayerView& view, sky::app::BotControls& controls);
    void lookRound(const sky::app::PlayerView& view, sky::app::BotControls& controls);
    // The enemy to fight next: the nearest still up and not already counted, if any.
    std::optional<std::string> next(const sky::app::PlayerView& view) const;
    std::optional<sky::Vec3> fightSpot(const sky::app::PlayerView& view, const std::string& besides) const;
    bool closeIn(const sky::app::PlayerView& view, sky::app::BotControls& controls, const std::string& name);

    std::map<std::string, Sighting> seen_;
    // Enemies the kill line counted when webbed: nothing more to do about them.
    std::set<std::string> counted_;
    std::optional<int> killsLeft_;
    // Webs shot and not yet seen on the kill line, oldest first: who, and when.
    std::deque<std::pair<std::string, int64_t>> pendingWebs_;
    int64_t lastFall_ = -1000; // the last frame an enemy in view was seen falling
    float lastHealth_ = 1;
    int64_t lastHurt_ = -1000; // the last frame the hero's health went down
    int64_t armsLength_ = 0;   // the last frame not at arm's length from the foe without fists
    int64_t lastSwipe_ = -1000;
    std::optional<sky::Vec3> start_;
    int surveyed_ = 0; // frames of the opening look round that found nobody to web
    int64_t surveyFrom_ = 0;
    std::optional<sky::Vec3> lastHero_;
    int idle_ = 0; // frames in a row with nobody to fight
    // Spots where the fists were on the HUD: in a fight, or at its edge.
    std::vector<sky::Vec3> fists_;
    // When the laser's prompt opened, until when the bot keeps off its line, and its roll.
    int64_t dodgeFrom_ = -1;
    int64_t dodgeUntil_ = -1;
    int64_t rollUntil_ = -1;
    bool dived_ = false;
};

} // namespace bots
