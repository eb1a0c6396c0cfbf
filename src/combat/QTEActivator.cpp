/*
 * Watches the enemy's health every frame and starts the QTE on the same object once it falls below
 * kThreshold.
 */
#include "combat/QTEActivator.h"

#include "combat/QTE.h"
#include "platform/Entity.h"

SKY_METHODS(QTEActivator) {}

void QTEActivator::start() { enemyAI = entity().getComponent<sky::kit::BrawlerAi>(); }

void QTEActivator::update() {
    if (!enemyAI || *onetime || !(enemyAI->currentHealth < kThreshold)) return;
    // Set before the lookup, so an object without a QTE is not searched again each frame.
    onetime = true;
    if (auto* qte = entity().getComponent<QTE>()) qte->StartQTE();
}
