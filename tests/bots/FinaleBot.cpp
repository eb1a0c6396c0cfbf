#include "FinaleBot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Steering.h"

namespace bots {

using sky::app::BotControls;
using sky::app::PlayerView;

namespace {
// Frames between two swipes.
constexpr int64_t kSwipeGap = 20;
// The kill line polls once a second: a web's kill shows on it within this many frames.
constexpr int64_t kKillLineLag = 150;
// An enemy not seen for this long where it was is forgotten (a body removed, the fighter gone
// into the brute).
constexpr int64_t kForget = 900;
constexpr float kGone = 2.0f;
// Frames of turning the camera (4.5 degrees a frame) with nobody to web that end the webs from
// the start: a little more than once round; and the most frames those webs may take.
constexpr int kSurvey = 90;
constexpr int64_t kSurveyMost = 900;
// The camera's slope when it looks round: just below the horizon.
constexpr float kLevelView = -0.05f;
// An enemy this near ends the webbing from the start: it is fought.
constexpr float kTooNear = 6.0f;
// After the start, the web waits while someone to fight is nearer than this.
constexpr float kWebAfar = 12.0f;
// The hero moved this far in a frame: put back at the start.
constexpr float kTeleport = 5.0f;
// Frames of finding nobody to fight before the webbed are doubted.
constexpr int kIdle = 400;
// An enemy this near, with no fists on the HUD, is led back into a fight.
constexpr float kLure = 6.0f;
// An enemy that has moved less than this since some frames ago stands still.
constexpr float kStill = 0.05f;
constexpr int64_t kStillFor = 120;
// Frames at arm's length with no fists on the HUD before the bot takes the enemy out of there.
constexpr int64_t kStalemate = 300;
// Steps into a fight past its edge.
constexpr float kInside = 3.0f;
// Frames between two spots remembered with the fists on the HUD.
constexpr int64_t kFistsEvery = 30;
// A web reaches this far.
constexpr float kWebReach = 40.0f;
// How far ahead the stick aims while stepping out of the laser's line.
constexpr float kDive = 5.0f;
// Frames of keeping off the laser's line after its prompt: the wind-up and the beam's 4 s; the
// first of them the dive's roll.
constexpr int64_t kDodge = 300;
constexpr int64_t kRoll = 45;
// Frames after the prompt opens until the view shows the boss's dash.
constexpr int64_t kSeeDash = 2;
// The lock-on holds enemies this near.
constexpr float kLockOn = 8.0f;
// How well a side of the hero must lie across the beam's line for a dive.
constexpr float kAcross = 0.6f;
} // namespace

void FinaleBot::remember(const PlayerView& view) {
    for (const auto& o : view.objects) {
        if (o.kind != "enemy") continue;
        auto was = seen_.find(o.name);
        if (o.down && (was == seen_.end() || !was->second.down)) lastFall_ = view.frame;
        int64_t moved = view.frame;
        if (was != seen_.end() && glm::length(o.world - was->second.at) < kStill) moved = was->second.moved;
        seen_[o.name] = {o.world, o.down, view.frame, moved};
    }
    // Gone from where it was (a body removed, the fighter become the brute): near enough that
    // it would show, or long unseen.
    std::erase_if(seen_, [&](const auto& s) {
        return view.frame - s.second.frame > kForget || (s.second.frame != view.frame && flatDistance(view, s.second.at) < kGone);
    });
}

// "Kill N Thugs": when N drops soon after a web and nobody fell meanwhile, that web counted (a
// thug), and the webbed one needs nothing more; a boss's web or a brawler's drops nothing. Webs
// land in the order they were shot, so each drop goes to the oldest web still waiting.
void FinaleBot::readKillLine(const PlayerView& view) {
    std::erase_if(pendingWebs_, [&](const auto& w) { return view.frame - w.second > kKillLineLag; });
    const std::string* line = view.text("KillText");
    if (!line || line->size() < 6) return;
    const int left = std::atoi(line->c_str() + 5);
    if (killsLeft_ && left < *killsLeft_ && view.frame - lastFall_ >= kKillLineLag)
        for (int n = *killsLeft_ - left; n > 0 && !pendingWebs_.empty(); --n) {
            counted_.insert(pendingWebs_.front().first);
            pendingWebs_.pop_front();
        }
    killsLeft_ = left;
}

bool FinaleBot::answerPrompt(const PlayerView& view, BotControls& controls) {
    const bool up = view.shows("SwipeUp");
    const bool side = view.shows("SwipeLeft") || view.shows("SwipeRight");
    if (!up && !side) return false;
    controls.stick(0, 0);
    if (up) {
        if (view.frame - lastSwipe_ >= kSwipeGap) {
            lastSwipe_ = view.frame;
            controls.swipe(sky::app::SwipeDirection::Up, "SwipeArea");
        }
        return true;
    }
    // The laser: it keeps off the beam's line (dodge), diving when a side of the hero lies across it.
    if (dodgeUntil_ < view.frame) {
        dodgeFrom_ = view.frame;
        dodgeUntil_ = view.frame + kDodge;
        dived_ = false;
    }
    return false;
}

// The laser boss dashes aside along the quay (x) from the fight and fires at where the hero
// stood: across its line is along z, and away from the water is south.
// The hero rolls along his own sides while the lock-on turns him to the enemy nearest him: a
// dive is taken on the side that lies across the beam, once the dash has shown where everyone
// stands; otherwise (or after the roll) he walks across.
bool FinaleBot::dodge(const PlayerView& view, BotControls& controls) {
    if (view.frame >= dodgeUntil_) return false;
    const sky::Vec3 across{0, 0, -1};
    const int64_t since = view.frame - dodgeFrom_;
    if (!dived_ && since >= kSeeDash) {
        dived_ = true;
        sky::Vec3 facing = view.heroFacing;
        for (const auto& o : view.objects) {
            if (o.kind != "enemy" || o.down || flatDistance(view, o.world) > kLockOn) continue;
            sky::Vec3 to = o.world - view.heroPosition;
            to.y = 0;
            if (glm::length(to) > 0.1f) facing = glm::normalize(to);
            break;
        }
        const sky::Vec3 right{facing.z, 0, -facing.x};
        const float d = glm::dot(right, across);
        if (std::abs(d) > kAcross) {
            controls.swipe(d > 0 ? sky::app::SwipeDirection::Right : sky::app::SwipeDirection::Left, "SwipeArea");
            rollUntil_ = view.frame + kRoll;
        }
    }
    // The roll carries the hero along his own side: turning him with the stick would bend it.
    if (view.frame < rollUntil_ || since < kSeeDash) controls.stick(0, 0);
    else push(view, controls, stickToward(view, view.heroPosition + across * kDive));
    return true;
}

std::optional<std::string> FinaleBot::next(const PlayerView& view) const {
    // One in view first: where it stands now, not where it stood.
    for (const auto& o : view.objects)
        if (o.kind == "enemy" && !o.down && !counted_.count(o.name)) return o.name;
    std::optional<std::string> best;
    float nearest = std::numeric_limits<float>::max();
    for (const auto& [name, s] : seen_) {
        if (s.down || counted_.count(name)) continue;
        const float d = flatDistance(view, s.at);
        if (d < nearest) {
            nearest = d;
            best = name;
        }
    }
    return best;
}

// Where a fight is: the nearest spot where the fists were on the HUD, or else the nearest other
// enemy standing still (a webbed thug stands in his fight).
std::optional<sky::Vec3> FinaleBot::fightSpot(const PlayerView& view, const std::string& besides) const {
    std::optional<sky::Vec3> best;
    for (const sky::Vec3& at : fists_)
        if (!best || flatDistance(view, at) < flatDistance(view, *best)) best = at;
    if (best) return best;
    for (const auto& [name, s] : seen_) {
        if (name == besides || s.down || view.frame - s.moved < kStillFor) continue;
        if (!best || flatDistance(view, s.at) < flatDistance(view, *best)) best = s.at;
    }
    return best;
}

bool FinaleBot::closeIn(const PlayerView& view, BotControls& controls, const std::string& name) {
    const sky::Vec3 at = seen_.at(name).at;
    const bool fists = view.button("ActionButton") || view.button("Attack1");
    // Close by, following or hurting the hero, but no fists on the HUD (it followed him out of the
    // fight): back to where the fists were, and it comes along. One standing still and harmless
    // (webbed) is walked to.
    // (The health bar tells nothing over a revive's health, full beyond its end: one at arm's
    // length for long out of any fight is fighting the hero where it stands.)
    const bool stalemate = !fists && flatDistance(view, at) < kReach;
    if (!stalemate) armsLength_ = view.frame;
    const bool follows = view.frame - seen_.at(name).moved < kStillFor || view.frame - lastHurt_ < kStillFor ||
                         view.frame - armsLength_ > kStalemate;
    if (!fists && follows && flatDistance(view, at) < kLure) {
        if (const auto fight = fightSpot(view, name)) {
            // The spot lies at the fight's edge, or is someone in it: aim a few steps past it.
            sky::Vec3 in = *fight - view.heroPosition;
            in.y = 0;
            if (glm::length(in) > 0.1f) in = glm::normalize(in);
            push(view, controls, stickToward(view, *fight + in * kInside));
            return true;
        }
    }
    if (!fists || flatDistance(view, at) > kReach) {
        push(view, controls, stickToward(view, at));
        return true;
    }
    controls.stick(0, 0);
    if (view.shows("InnerRage") && clickEvery(view, controls, "RageButton", kBlowGap)) return true;
    if (!clickEvery(view, controls, "ActionButton", kBlowGap)) clickEvery(view, controls, "Attack1", kBlowGap);
    return true;
}

// Stuck, it steps aside to whichever side keeps it off the harbour water (north, +z).
sky::Vec2 FinaleBot::sidestep(const PlayerView& view, sky::Vec2 stick) const {
    sky::Vec3 f = view.cameraForward;
    f.y = 0;
    if (glm::length(f) < 1e-3f) return {stick.y, -stick.x};
    f = glm::normalize(f);
    const sky::Vec3 right{f.z, 0, -f.x};
    const sky::Vec2 toRight{stick.y, -stick.x};
    const float north = glm::dot(right * toRight.x + f * toRight.y, sky::Vec3(0, 0, 1));
    return north > 0 ? -toRight : toRight;
}

// Turns the camera round, levelling it on the way: aiming may have left it looking at the ground,
// where nobody standing shows.
void FinaleBot::lookRound(const PlayerView& view, BotControls& controls) {
    controls.look(3, std::clamp((kLevelView - view.cameraForward.y) * 20.0f, -2.0f, 2.0f));
}

// What it sees is remembered whatever it is doing (a revive bot losing on purpose too).
void FinaleBot::act(const PlayerView& view, BotControls& controls) {
    if (!view.frozen && view.heroShown) {
        if (!start_) start_ = view.heroPosition;
        if (view.heroHealth < lastHealth_) lastHurt_ = view.frame;
        lastHealth_ = view.heroHealth;
        // Where the fists were on the HUD, now and then.
        if (view.button("ActionButton") && view.frame % kFistsEvery == 0) fists_.push_back(view.heroPosition);
        remember(view);
        readKillLine(view);
    }
    WebBot::act(view, controls);
}

bool FinaleBot::beforePlay(const PlayerView& view, BotControls& controls) {
    if (answerPrompt(view, controls)) return true;
    if (dodge(view, controls)) return true;
    for (const std::string& name : counted_) shots_[name] = 99;
    // Put back at the start (a revive): look round and web again from there.
    if (lastHero_ && glm::length(view.heroPosition - *lastHero_) > kTeleport) {
        surveyed_ = 0;
        surveyFrom_ = view.frame;
    }
    lastHero_ = view.heroPosition;
    // The webs from the start end when someone comes for the hero, or after a while: one it
    // cannot see red (a thug in the way) would keep it aiming.
    const auto* near = view.nearestEnemy();
    if ((near && flatDistance(view, near->world) < kTooNear) || view.frame - surveyFrom_ > kSurveyMost) surveyed_ = kSurvey;
    // The webs come first, from the start, where nothing stands between: the thugs fall to them,
    // the bosses stand stunned. Later, in among them, a web often meets someone else.
    const auto* webbed = target(view);
    // Later, only with nobody to fight near: the one near is the fight.
    if (webbed && surveyed_ >= kSurvey)
        if (const auto foe = next(view); foe && flatDistance(view, seen_.at(*foe).at) < kWebAfar) webbed = nullptr;
    if (webbed && view.button("WebShoot") && webbed->distance < kWebReach) {
        const int64_t before = lastWeb_;
        const bool acted = WebBot::beforePlay(view, controls);
        if (lastWeb_ != before && view.crosshair) {
            pendingWebs_.emplace_back(webbed->name, view.frame);
        }
        if (acted) {
            if (surveyed_ < kSurvey) surveyed_ = 0;
            return true;
        }
    }
    // It looks round and webs whoever is in reach until a whole turn finds nobody left to web.
    if (surveyed_ < kSurvey) {
        ++surveyed_;
        controls.stick(0, 0);
        lookRound(view, controls);
        return true;
    }
    // The kill line still asks for more, and for a long look round everyone standing was taken
    // for counted: one of the webbed was not. They stand stunned: beat them all.
    idle_ = next(view) ? 0 : idle_ + 1;
    if (idle_ > kIdle && killsLeft_ && *killsLeft_ > 0) counted_.clear();
    if (const auto name = next(view)) return closeIn(view, controls, *name);
    // Nobody remembered: a fight's camera is locked, so walk back toward the start, out of the
    // fight, where the camera turns to look round.
    if (view.button("ActionButton") && start_ && flatDistance(view, *start_) > 1.0f) {
        push(view, controls, stickToward(view, *start_));
        return true;
    }
    controls.stick(0, 0);
    lookRound(view, controls);
    return true;
}

} // namespace bots
