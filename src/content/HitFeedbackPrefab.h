#pragma once

namespace sky {
class Entity;
class Scene;
}
class HumanAI;

namespace content {

// The damage-number popup template: a 3D text with its drift.
sky::Entity& makeDamagePopup(sky::Scene& scene);

// Gives an enemy of the kit's melee AI its hit feedback: the rim flash over its drawn body and
// damage numbers from `popup`.
void addHitFeedback(sky::Entity& enemy, sky::Entity& popup);

// The same for a civilian or gunman: its health drops become damage numbers and rim flashes.
void addHumanHitFeedback(HumanAI& human, sky::Entity& popup);

} // namespace content
