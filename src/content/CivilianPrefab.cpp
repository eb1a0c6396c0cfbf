/*
 * Turns the shared human body into a civilian by overwriting its behaviour settings, then adds the
 * hat and the clothes.
 */
#include "content/CivilianPrefab.h"
#include "content/CharacterLooks.h"

#include "content/HumanPrefab.h"
#include "enemies/HumanAI.h"

namespace content {

HumanAI& buildCivilian(sky::Scene& scene, std::string name, const sky::Vec3& position,
                       const std::vector<sky::Transform*>& escapePath, sky::Transform* parent, bool asTemplate) {
    HumanAI& ai = buildHumanBody(scene, std::move(name), position, sky::Color{0.25f, 0.45f, 0.75f, 1}, "CivilianShirt",
                                 parent, asTemplate);
    ai.AI_Type = HumanAI::Type::Civilian;
    ai.OnPlayerDetection = HumanAI::Action::Escape;
    ai.HitReaction = HumanAI::Reaction::Surrender;
    // MaxHealth takes the 60 first and Health copies it, so the civilian starts at full health.
    ai.Health.Health = ai.Health.MaxHealth = 60;
    // An empty list adds nothing here, leaving the path to be supplied later.
    for (sky::Transform* p : escapePath) ai.Movment.EscapePath.emplace_back(p);
    addHat(ai, sky::Color{0.55f, 0.4f, 0.25f, 1});
    wearLook(ai.entity(), LookKind::Civilian);
    return ai;
}

} // namespace content
