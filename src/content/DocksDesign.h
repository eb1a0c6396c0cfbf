#pragma once

namespace sky {
class Entity;
class Scene;
}
class Level;

namespace content {

// The docks' getaway run: once the level's first kill falls, the runner breaks from the yard's
// east side and dashes west past the hero's start for the getaway at the west gate
// ("GetawayPoint", tagged "run"); caught within 2 m he turns to fight, and beaten he is a kill.
void placeDocksRunner(sky::Scene& scene, sky::Entity& levelRoot, Level& level, sky::Entity& popup);

// Two cover-fire gunmen guarding the runner's road, each with a firing point and a crate to
// crouch behind on the side the hero comes from; each death is a kill.
void placeDocksCoverFire(sky::Scene& scene, sky::Entity& levelRoot, Level& level, sky::Entity& popup);

// The same on the training ground: a runner out at once for a gate at the south-west corner
// (reaching it only logs "Sandbox: the runner got away") and a cover-fire gunman at his crate.
void placeSandboxRunnerAndCover(sky::Scene& scene, sky::Entity& popup);

} // namespace content
