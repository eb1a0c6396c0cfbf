#include "RoofBots.h"

#include <algorithm>
#include <cmath>

#include "Steering.h"
#include "platform/ui/UiSystem.h"

namespace bots {

using sky::app::BotControls;
using sky::app::PlayerView;

namespace {
// Long enough to climb a roof's height at 1.2 m/s and climb out over its edge.
constexpr int64_t kClimbFrames = 900;
// A zip: the web's flight and the pull, then the climb it ends in.
constexpr int64_t kZipFrames = 1500;
// A climb is over once the hero has not risen for this long (a zip's web flies for 2 s first).
constexpr int64_t kStillFrames = 45;
constexpr int64_t kZipStillFrames = 150;
// Above the street by this much, the hero is on a roof.
constexpr float kOnRoof = 4.0f;
// Nearer than this a checkpoint on the same roof is walked to.
constexpr float kWalkable = 8.0f;
// Pixels from the screen's middle column within which the marker is straight ahead.
constexpr float kAhead = 30.0f;
// Frames of aim without finding a building before the bot lets the aim go and turns again.
constexpr int64_t kAimFrames = 180;

bool green(const sky::Color& c) { return c.g > 0.9f && c.r < 0.1f && c.b < 0.1f; }

const sky::app::SeenObject* checkpointInView(const PlayerView& view) {
    for (const auto& o : view.objects)
        if (o.kind == "checkpoint") return &o;
    return nullptr;
}
} // namespace

void RoofBot::startRising(const PlayerView& view, int64_t frames) {
    riseUntil_ = view.frame + frames;
    highest_ = view.heroPosition.y;
    lastRise_ = view.frame;
}

bool RoofBot::climb(const PlayerView& view, BotControls& controls) {
    if (view.frame < riseUntil_) {
        if (view.heroPosition.y > highest_ + 0.05f) {
            highest_ = view.heroPosition.y;
            lastRise_ = view.frame;
        }
        const int64_t still = riseUntil_ - lastRise_ > kClimbFrames ? kZipStillFrames : kStillFrames;
        if (view.frame - lastRise_ < still) {
            controls.stick(0, 1);
            return true;
        }
        riseUntil_ = -1;
    }
    if (view.pressable("Climb") && clickEvery(view, controls, "Climb", 60)) {
        startRising(view, kClimbFrames);
        controls.stick(0, 1);
        return true;
    }
    return false;
}

bool RoofBot::zip(const PlayerView& view, BotControls& controls) {
    if (!view.arrow || view.heroPosition.y < kOnRoof || !view.button("WebShoot")) return false;
    const auto* marker = checkpointInView(view);
    if (marker && flatDistance(view, marker->world) < kWalkable) return false;
    controls.stick(0, 0);
    const float centre = sky::UiSystem::screenSize().x * 0.5f;
    const float across = marker ? marker->screen.x - centre : (view.arrow->angle > 0 ? -centre : centre);
    if (!view.crosshair) {
        aimSince_ = -1;
        // Turn until the marker is straight ahead (the arrow's side says which way), then aim.
        if (std::abs(across) > kAhead) {
            controls.look(std::clamp(across * 0.02f, -3.0f, 3.0f), 0);
        } else if (view.frame - lastWeb_ > 30 && view.pressable("WebShoot")) {
            lastWeb_ = view.frame;
            controls.click(view.button("WebShoot")->path);
        }
        return true;
    }
    if (aimSince_ < 0) aimSince_ = view.frame;
    if (!green(*view.crosshair)) {
        // Raise the view until the crosshair is on the building; a long search lets the aim go.
        if (view.frame - aimSince_ > kAimFrames && view.frame - lastWeb_ > 30 && view.pressable("WebShoot")) {
            lastWeb_ = view.frame;
            controls.click(view.button("WebShoot")->path);
            return true;
        }
        controls.look(0, 0.4f);
        return true;
    }
    if (view.frame - lastWeb_ > 30 && view.pressable("WebShoot")) {
        lastWeb_ = view.frame;
        controls.click(view.button("WebShoot")->path);
        startRising(view, kZipFrames);
    }
    return true;
}

bool RoofBot::beforePlay(const PlayerView& view, BotControls& controls) {
    return climb(view, controls) || zip(view, controls);
}

} // namespace bots
