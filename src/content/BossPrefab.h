#pragma once
#include <string>

#include "platform/Math.h"

namespace sky {
class Entity;
class Scene;
class Transform;
namespace kit {
class WaypointArea;
}
}
class freezer;

namespace content {

struct SwipePrompt;

// Which special attacks a boss carries.
struct BossAttacks {
    bool spin = false;
    bool freeze = false;
    bool laser = false;
    bool rage = false;
};

// A boss: the melee thug (kit AI, "Enemy") on the boss animator, with the chosen attacks and their
// effects: the spin's pivot ("SpinPivot", tagged "rotator", made once per scene) and ring, three
// lightning stages around the boss (the second hurts the hero once, 25); the laser beam "LaserBeam"
// ahead of it (100); the rage glow and its 20-point blast; and, for the freeze or the laser, a `QTE`
// on the boss wired to `prompt` (up breaks ice, left and right dive). The freeze needs the
// scene's `freezer` (buildFreezer).
sky::Entity& buildBoss(sky::Scene& scene, std::string name, const sky::Vec3& position, sky::kit::WaypointArea* area,
                       BossAttacks attacks, const SwipePrompt* prompt = nullptr, sky::Transform* parent = nullptr);

// The ice on `hero` ("HeroIce", hidden) that the freeze spell shows: it melts `meltSeconds` after
// it shows unless an up swipe breaks it first (its shards show), and is gone at that time.
freezer& buildFreezer(sky::Scene& scene, sky::Entity& hero, float meltSeconds = 4);

} // namespace content
