#pragma once
#include <vector>

namespace sky {
class Entity;
class Scene;
}
class Level;

namespace content {

// The quick-time prompt on the hero's HUD canvas, just above the camera area and below the
// buttons, and the hero's ice for the freeze spell.
void addQuickTimeEvents(sky::Entity& hero, sky::Entity& hud);

// The special enemies of the GamePlay levels (indexed like LEVELNO): zombies on the rooftops
// (index 3) and the bosses of the harbour finale (index 4).
void placeSpecialEnemies(sky::Scene& scene, const std::vector<Level*>& levels, sky::Entity* rock);

// The harbour finale: a boss for each special attack ("SpinBoss", "FreezeBoss", "LaserBoss",
// "RageBoss") and "Fighter", who turns into the hidden "Brute" when beaten below 30. Each boss's and
// the brute's death is a kill for `level`.
void placeHarbourBosses(sky::Scene& scene, Level& level, sky::Entity* rock);

// Zombies on the streets between the rooftop blocks ("Zombie1", "Zombie2"); each is removed a few
// seconds after its death.
void placeRooftopZombies(sky::Scene& scene, Level& level);

// One of each in the Sandbox, far from the start: the four bosses, the fighter with its brute and a
// zombie.
void placeSandboxSpecials(sky::Scene& scene, sky::Entity* rock);

} // namespace content
