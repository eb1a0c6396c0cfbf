#pragma once
#include "PlayerBot.h"

namespace bots {

// Plays to win: the arrow, the fights on the way, the complete dialog.
class CompleteBot : public PlayerBot {};

// Loses on purpose: walks up to the nearest enemy it sees and lets it strike until the hero falls,
// takes the revive offer (watches the video to the end), then plays to win.
class LoseAndReviveBot : public PlayerBot {
protected:
    void onReviveOffer(const sky::app::PlayerView& view, sky::app::BotControls& controls) override;
    bool beforePlay(const sky::app::PlayerView& view, sky::app::BotControls& controls) override;
    bool fights() const override { return revived_; }
    void onComplete() override { outcome_ = revived_ ? "revived, complete" : "complete without dying"; }

private:
    bool revived_ = false;
};

} // namespace bots
