/*
 * Builds the damage-number template and attaches to an enemy the components that flash its outline
 * and show numbers from that template.
 */
#include "content/HitFeedbackPrefab.h"

#include "combat/HealthTextPopUp.h"
#include "combat/OutlineOnHit.h"
#include "combat/ShowDamageText.h"
#include "content/HumanDamageNumbers.h"
#include "enemies/HumanAI.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/TextMesh3D.h"

namespace content {

sky::Entity& makeDamagePopup(sky::Scene& scene) {
    sky::Entity& popup = scene.createTemplate("DamagePopup");
    auto& text = popup.addComponent<sky::TextMesh3D>();
    text.color = sky::Color{1, 0.85f, 0.2f, 1};
    text.characterSize = 0.35f;
    popup.addComponent<HealthTextPopUp>();
    return popup;
}

// The drawers are gathered once, here, so the enemy's body must be in place first; parts added
// later are not in the outline's list.
void addHitFeedback(sky::Entity& enemy, sky::Entity& popup) {
    auto& outline = enemy.addComponent<OutlineOnHit>();
    for (sky::MeshDrawer* r : enemy.getComponentsInChildren<sky::MeshDrawer>(true)) outline.bodyparts.emplace_back(r);
    enemy.addComponent<ShowDamageText>().Text = &popup;
}

// HumanDamageNumbers doubles as the marker that this human is already fitted, so a repeated call
// adds nothing.
void addHumanHitFeedback(HumanAI& human, sky::Entity& popup) {
    if (human.entity().getComponent<HumanDamageNumbers>()) return;
    addHitFeedback(human.entity(), popup);
    human.entity().addComponent<HumanDamageNumbers>().AI = &human;
}

} // namespace content
