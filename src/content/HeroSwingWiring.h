#pragma once

namespace sky {
class AnimatorController;
class Entity;
}

namespace content {

// The swing, the two hero modes with their weapons and the dash on the hero, and their HUD
// controls on `hud` (the hero's controls canvas): the combat buttons go into the "CombatControls"
// group, melee ones under "MeleeControls", shooter ones under "ShooterControls".
void addSwingAndWeapons(sky::Entity& hero, sky::Entity& hud);

// The per-frame layout of the movement buttons and combat mode, on the hero's HUD (GamePlay
// only: the Sandbox shows every control).
void addHudModes(sky::Entity& hud);

// The melee props the uppercuts show in the hero's fists.
void addMeleePropHooks(sky::AnimatorController& c);

} // namespace content
