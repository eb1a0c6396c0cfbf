#include "WebBots.h"

#include "Steering.h"
#include "platform/ui/UiSystem.h"

namespace bots {

using sky::app::BotControls;
using sky::app::PlayerView;

namespace {
// A web reaches this far.
constexpr float kWebRange = 40.0f;
// Frames between two presses of the web button (the aim, the shot): the web ball's flight.
constexpr int64_t kWebGap = 45;
// Nearer to the camera than this the crosshair finds nothing.
constexpr float kNearestWeb = 11.5f;
constexpr int kShotsPerEnemy = 2;
// Pixels from the screen centre within which an enemy is under the crosshair.
constexpr float kOnTarget = 25.0f;
// Frames of a camera that will not turn before the bot walks instead.
constexpr int kStuckFrames = 20;
// Frames under the crosshair without turning it red: something stands between (a crate, a wall),
// and the bot leaves that enemy alone for kHiddenFor frames. Longer than a cover-fire gunman's
// crouch, so one who only ducks is waited for.
constexpr int64_t kHiddenAfter = 200;
constexpr int64_t kHiddenFor = 600;

bool red(const sky::Color& c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; }
} // namespace

const sky::app::SeenObject* WebBot::target(const PlayerView& view) const {
    for (const auto& o : view.objects) {
        if (o.kind != "enemy" || o.down) continue;
        if (auto h = hiddenUntil_.find(o.name); h != hiddenUntil_.end() && view.frame < h->second) continue;
        auto it = shots_.find(o.name);
        if (it == shots_.end() || it->second < kShotsPerEnemy) return &o;
    }
    return nullptr;
}

bool WebBot::beforePlay(const PlayerView& view, BotControls& controls) {
    const auto* enemy = target(view);
    if (!enemy || enemy->distance > kWebRange || !view.button("WebShoot")) {
        // Nothing to web: turn round now and then to look for enemies, else walk on.
        if (!view.arrow && view.frame - lastTurn_ < 120) {
            controls.stick(0, 0);
            controls.look(3, 0);
            return true;
        }
        if (!enemy && !view.arrow && view.frame - lastTurn_ > 240) lastTurn_ = view.frame;
        return false;
    }
    // A combat area holds the camera still: walk toward the enemy, out of it, instead of aiming.
    const sky::Vec2 off = enemy->screen - sky::UiSystem::screenSize() * 0.5f;
    const bool still = glm::length(view.cameraForward - lastForward_) < 1e-5f;
    lastForward_ = view.cameraForward;
    stuck_ = still && glm::length(off) > kOnTarget ? stuck_ + 1 : 0;
    if (stuck_ > kStuckFrames) {
        const sky::Vec2 toward = stickToward(view, enemy->world);
        controls.stick(toward.x, toward.y);
        return true;
    }
    // The web takes nothing within 10 m of the camera: back off from an enemy that near.
    const float fromCamera = glm::length(enemy->world + sky::Vec3(0, 1, 0) - view.cameraPosition);
    if (fromCamera < kNearestWeb) {
        const sky::Vec2 toward = stickToward(view, enemy->world);
        controls.stick(-toward.x, -toward.y);
    } else {
        controls.stick(0, 0);
    }
    if (!view.crosshair) {
        if (view.frame - lastWeb_ >= kWebGap && view.pressable("WebShoot")) {
            lastWeb_ = view.frame;
            controls.click(view.button("WebShoot")->path);
        }
        return true;
    }
    // About a twelfth of a degree a pixel, 1.5 (yaw) and 1 (pitch) degrees a unit: a third of the way.
    controls.look(off.x * 0.018f, off.y * 0.028f);
    if (enemy->name != aimedAt_ || glm::length(off) > kOnTarget || red(*view.crosshair)) {
        aimedAt_ = enemy->name;
        aimedSince_ = view.frame;
    } else if (view.frame - aimedSince_ > kHiddenAfter) {
        hiddenUntil_[enemy->name] = view.frame + kHiddenFor;
    }
    if (red(*view.crosshair) && view.frame - lastWeb_ >= kWebGap && view.pressable("WebShoot")) {
        lastWeb_ = view.frame;
        ++shots_[enemy->name];
        controls.click(view.button("WebShoot")->path);
    }
    return true;
}

} // namespace bots
