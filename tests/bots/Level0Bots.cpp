#include "Level0Bots.h"

#include "Steering.h"

namespace bots {

using sky::app::BotControls;
using sky::app::PlayerView;

void LoseAndReviveBot::onReviveOffer(const PlayerView& view, BotControls& controls) {
    controls.stick(0, 0);
    if (clickEvery(view, controls, "WatchButton", 30)) revived_ = true;
}

bool LoseAndReviveBot::beforePlay(const PlayerView& view, BotControls& controls) {
    if (revived_) return false;
    const auto* enemy = view.nearestEnemy();
    if (!enemy) return false; // walk on until one is in view
    // Stand in its reach and take the blows.
    const bool near = flatDistance(view, enemy->world) < 1.2f;
    const Vec2 s = near ? Vec2(0) : stickToward(view, enemy->world);
    controls.stick(s.x, s.y);
    return true;
}

} // namespace bots
