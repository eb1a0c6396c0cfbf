#pragma once

namespace sky {
class Entity;
class Scene;
}
class Level;

namespace content {

// The GamePlay scene's environments get a navigation mesh each: the one left on is baked when
// the level starts. Call once the environments' root ("Environment") is built.
void bakeNavigationPerEnvironment(sky::Scene& scene);

// The human enemies of a level (civilians, gunmen, their spawners and the runner) by level
// index, with their arrests and deaths counted by `level`, and hit feedback on the level's thugs.
void placeLevelEnemies(sky::Scene& scene, sky::Entity& levelRoot, Level& level, int index);

// The Sandbox's spawner of civilians and gunmen, and hit feedback on its thugs.
void placeSandboxEnemies(sky::Scene& scene);

} // namespace content
