/*
 * Advances the current MoveSelectionManager's combo on state entry, if one exists.
 */
#include "combat/AnimateCombo.h"

#include "combat/MoveSelectionManager.h"

void AnimateCombo::onStateEnter(sky::Animator&, const sky::StateInfo&) {
    if (MoveSelectionManager* screen = MoveSelectionManager::instance) screen->IncCombo();
}
