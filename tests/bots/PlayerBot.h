#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "app/BotDriver.h"
#include "platform/Math.h"

namespace bots {

// The shared player of the level bots: starts the level from its objective dialog, follows the
// objective arrow, fights the enemies it sees on the way (the combo, the rage move when offered)
// and answers the dialogs. Bots differ in what they want: complete, or lose first and revive.
class PlayerBot : public sky::app::Bot {
public:
    void act(const sky::app::PlayerView& view, sky::app::BotControls& controls) override;
    std::string outcome() const override { return outcome_; }

protected:
    // The revive offer is up: what this bot does about it.
    virtual void onReviveOffer(const sky::app::PlayerView& view, sky::app::BotControls& controls);
    // While playing, before fighting or walking: true when the bot did something else this frame.
    virtual bool beforePlay(const sky::app::PlayerView&, sky::app::BotControls&) { return false; }
    // Whether the bot fights the enemies it sees.
    virtual bool fights() const { return true; }
    // The complete dialog was seen.
    virtual void onComplete() { outcome_ = "complete"; }

    void play(const sky::app::PlayerView& view, sky::app::BotControls& controls);
    bool fight(const sky::app::PlayerView& view, sky::app::BotControls& controls);
    void walk(const sky::app::PlayerView& view, sky::app::BotControls& controls);
    void push(const sky::app::PlayerView& view, sky::app::BotControls& controls, sky::Vec2 stick);
    // The stick that steps aside from `stick` when the hero is stuck: to the right of it.
    virtual sky::Vec2 sidestep(const sky::app::PlayerView&, sky::Vec2 stick) const { return {stick.y, -stick.x}; }
    // Presses a button at most once every `gap` frames.
    bool clickEvery(const sky::app::PlayerView& view, sky::app::BotControls& controls, const std::string& name,
                    int64_t gap);

    std::string outcome_;
    int64_t lastClick_ = -1000;
    int64_t lastRevive_ = -1000;
    std::optional<sky::Vec3> lastObjective_; // where the arrow last pointed
    sky::Vec3 stuckAt_{0};
    int64_t stuckSince_ = 0;
    int64_t sidestepUntil_ = -1;

};

} // namespace bots
