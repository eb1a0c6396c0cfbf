#pragma once
#include <set>
#include <string>

#include "PlayerBot.h"
#include "Steering.h"

namespace bots {

// Plays to win: the arrow, the fights on the way, the complete dialog.
class CompleteBot : public PlayerBot {};

// Loses on purpose, then plays as Base: walks up to the nearest enemy it sees and stands in its
// reach, without fighting, until the hero falls; takes the revive offer (watches the video to the
// end); from then on plays Base's way to the complete dialog. Until readyToLose() it plays as Base.
template <class Base>
class LoseThen : public Base {
protected:
    // Whether the time to lose has come; a level that must be won partly first says when.
    virtual bool readyToLose(const sky::app::PlayerView&) { return true; }

    void onReviveOffer(const sky::app::PlayerView& view, sky::app::BotControls& controls) override {
        controls.stick(0, 0);
        if (this->clickEvery(view, controls, "WatchButton", 30)) revived_ = true;
    }
    bool beforePlay(const sky::app::PlayerView& view, sky::app::BotControls& controls) override {
        if (!losing_ && !revived_) losing_ = readyToLose(view);
        if (revived_ || !losing_) return Base::beforePlay(view, controls);
        const sky::app::SeenObject* enemy = nullptr;
        for (const auto& o : view.objects)
            if (o.kind == "enemy" && !o.down && !ignored_.count(o.name)) {
                enemy = &o;
                break;
            }
        if (!enemy) return false; // walk on until one is in view
        // One that leaves the hero unhurt for a while is no danger: try the next.
        if (enemy->name != current_ || view.heroHealth < lastHealth_) {
            current_ = enemy->name;
            lastHealth_ = view.heroHealth;
            since_ = view.frame;
        } else if (view.frame - since_ > kHarmless) {
            ignored_.insert(enemy->name);
        }
        const bool near = flatDistance(view, enemy->world) < 1.2f;
        const Vec2 s = near ? Vec2(0) : stickToward(view, enemy->world);
        controls.stick(s.x, s.y);
        return true;
    }
    bool fights() const override { return (revived_ || !losing_) && Base::fights(); }
    void onComplete() override { this->outcome_ = revived_ ? "revived, complete" : "complete without dying"; }

private:
    static constexpr int64_t kHarmless = 600;
    bool revived_ = false;
    bool losing_ = false;
    std::set<std::string> ignored_;
    std::string current_;
    float lastHealth_ = 1;
    int64_t since_ = 0;
};

using LoseAndReviveBot = LoseThen<PlayerBot>;

} // namespace bots
