#include "PlayerBot.h"

#include "Steering.h"

#include <cstdio>
#include <cstdlib>

namespace bots {

using sky::app::BotControls;
using sky::app::PlayerView;

namespace {
// Enemies nearer than this are fought; farther ones are left to the walk.
constexpr float kFightRange = 14.0f;
// Walking, the hero has moved less than this in kStuck frames: something is in the way, and the
// bot steps aside for kSidestep frames.
constexpr float kMoved = 0.3f;
constexpr int64_t kStuck = 90;
constexpr int64_t kSidestep = 45;
} // namespace

bool PlayerBot::clickEvery(const PlayerView& view, BotControls& controls, const std::string& name, int64_t gap) {
    const auto* b = view.button(name);
    if (!b || !b->pressable || view.frame - lastClick_ < gap) return false;
    lastClick_ = view.frame;
    controls.click(b->path);
    return true;
}

void PlayerBot::onReviveOffer(const PlayerView& view, BotControls& controls) {
    // A bot that means to win and still died has failed; it declines and is done.
    controls.stick(0, 0);
    clickEvery(view, controls, "NoThanksButton", 30);
}

// SKYLINE_BOT_DEBUG=N prints what the bot sees every N frames (to tune a bot after a redesign).
void debugPrint(const PlayerView& view) {
    static const int every = [] {
        const char* v = std::getenv("SKYLINE_BOT_DEBUG");
        return v ? std::atoi(v) : 0;
    }();
    if (every <= 0 || view.frame % every != 0) return;
    std::fprintf(stderr, "frame %lld hero (%.1f %.1f %.1f) health %.2f", static_cast<long long>(view.frame),
                 view.heroPosition.x, view.heroPosition.y, view.heroPosition.z, view.heroHealth);
    std::fprintf(stderr, " cam (%.2f %.2f %.2f)", view.cameraForward.x, view.cameraForward.y, view.cameraForward.z);
    if (view.crosshair) std::fprintf(stderr, " crosshair(%.1f %.1f %.1f)", view.crosshair->r, view.crosshair->g, view.crosshair->b);
    if (view.arrow) std::fprintf(stderr, " arrow %.0f %s", view.arrow->angle, view.arrow->distanceText.c_str());
    for (const auto& d : view.dialogs) std::fprintf(stderr, " [%s]", d.c_str());
    for (const auto& o : view.objects)
        std::fprintf(stderr, " %s:%s@%.1f[%.0f,%.0f]%s", o.kind.c_str(), o.name.c_str(), o.distance, o.screen.x, o.screen.y,
                     o.down ? "(down)" : "");
    std::fprintf(stderr, " buttons:");
    for (const auto& b : view.buttons)
        if (b.pressable) std::fprintf(stderr, " %s", b.name.c_str());
    std::fprintf(stderr, "\n");
}

void PlayerBot::act(const PlayerView& view, BotControls& controls) {
    debugPrint(view);
    if (view.dialogOpen("LevelCompleteDLG")) return onComplete();
    if (view.dialogOpen("LevelFailDLG")) {
        outcome_ = "failed";
        return;
    }
    // The rewarded video of the revive offer: watched to the end.
    if (view.dialogOpen("AdCard")) {
        if (view.frame - lastRevive_ > 30) {
            lastRevive_ = view.frame;
            controls.watchAd();
        }
        return;
    }
    if (view.dialogOpen("RevivePanel")) return onReviveOffer(view, controls);
    if (view.dialogOpen("ObjectiveDLG")) {
        controls.stick(0, 0);
        clickEvery(view, controls, "StartButton", 30);
        return;
    }
    if (view.dialogOpen("PauseDLG")) {
        clickEvery(view, controls, "ResumeButton", 30);
        return;
    }
    // The special-move tip freezes the game until the rage button is pressed.
    if (view.text("SpecialMoveTip/TipText")) {
        clickEvery(view, controls, "RageButton", 10);
        return;
    }
    if (view.frozen) return;
    if (view.arrow) lastObjective_ = arrowTarget(view);
    play(view, controls);
}

void PlayerBot::play(const PlayerView& view, BotControls& controls) {
    if (beforePlay(view, controls)) return;
    if (fights() && fight(view, controls)) return;
    walk(view, controls);
}

bool PlayerBot::fight(const PlayerView& view, BotControls& controls) {
    // No fists on this HUD (the rooftops): nothing to fight with, walk on past.
    if (!view.button("ActionButton") && !view.button("Attack1")) return false;
    const auto* enemy = view.nearestEnemy();
    if (!enemy || enemy->distance > kFightRange) return false;
    if (flatDistance(view, enemy->world) > kReach) {
        const Vec2 s = stickToward(view, enemy->world);
        controls.stick(s.x, s.y);
        return true;
    }
    controls.stick(0, 0);
    // The rage button glows once the meter is full.
    if (view.shows("InnerRage") && clickEvery(view, controls, "RageButton", kBlowGap)) return true;
    if (!clickEvery(view, controls, "ActionButton", kBlowGap)) clickEvery(view, controls, "Attack1", kBlowGap);
    return true;
}

// Pushes the stick, and steps aside for a while when the hero has not moved for some time (a wall
// or a crate in the way).
void PlayerBot::push(const PlayerView& view, BotControls& controls, Vec2 s) {
    if (view.frame < sidestepUntil_) s = sidestep(view, s);
    else if (glm::length(view.heroPosition - stuckAt_) > kMoved || glm::length(s) < 0.1f) {
        stuckAt_ = view.heroPosition;
        stuckSince_ = view.frame;
    } else if (view.frame - stuckSince_ > kStuck) {
        sidestepUntil_ = view.frame + kSidestep;
        stuckSince_ = view.frame + kSidestep;
    }
    controls.stick(s.x, s.y);
}

void PlayerBot::walk(const PlayerView& view, BotControls& controls) {
    // A checkpoint marker in view: straight to it.
    for (const auto& o : view.objects) {
        if (o.kind != "checkpoint") continue;
        push(view, controls, stickToward(view, o.world));
        return;
    }
    // The arrow hides in a combat area: go on toward where it last pointed.
    if (lastObjective_) {
        push(view, controls, flatDistance(view, *lastObjective_) > 0.5f ? stickToward(view, *lastObjective_) : Vec2(0));
        return;
    }
    // No objective to go to: the enemies in view are it.
    if (const auto* enemy = view.nearestEnemy()) {
        push(view, controls, stickToward(view, enemy->world));
        return;
    }
    // Nothing to go by: stand and look round.
    controls.stick(0, 0);
    controls.look(2, 0);
}

} // namespace bots
