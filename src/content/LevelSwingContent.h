#pragma once

namespace sky {
class Entity;
class Scene;
}

namespace content {

// The levels' swing and fight content, added to the built GamePlay scene: swing-hook surfaces
// (sky bridges, crane jibs) over each environment, a combat area round each level's fight, cover
// to dash to, and the death message of every enemy.
void addLevelSwingContent(sky::Scene& scene);

// The same hook surfaces and a cover wall over the Sandbox's open ground.
void addSandboxSwingContent(sky::Scene& scene);

} // namespace content
