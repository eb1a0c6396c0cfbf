/*
 * Passes an enemy's death to the HUD kill counter, which is looked up by name two seconds after
 * start and kept in objText.
 */
#include "level/ObjectiveEnemyListner.h"

#include "level/ObjectiveText.h"
#include "platform/Entity.h"
#include "platform/Scene.h"

SKY_METHODS(ObjectiveEnemyListner) {
    m.add("OnEnemyDeath", &ObjectiveEnemyListner::OnEnemyDeath);
    m.add("setVal", &ObjectiveEnemyListner::setVal);
}

void ObjectiveEnemyListner::start() { invoke("setVal", 2); }

void ObjectiveEnemyListner::setVal() {
    sky::Entity* ui = scene().findWithTag(kPlayerUiTag);
    // The fixed indexes need three children here and two in the group; with fewer, objText is left
    // unchanged.
    if (!ui || ui->transform().childCount() <= 2) return;
    sky::Transform& group = ui->transform().child(2);
    if (group.childCount() <= 1) return;
    *objText = group.child(1).entity().getComponent<ObjectiveText>();
}

void ObjectiveEnemyListner::OnEnemyDeath() {
    // Without the HUD line the report is dropped.
    if (ObjectiveText* line = objText->get()) line->EnemyDeath();
}
