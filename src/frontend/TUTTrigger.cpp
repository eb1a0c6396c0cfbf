/*
 * Sets AutoContinue on the tutorial's current step, the condition its routine waits for before
 * moving on.
 */
#include "frontend/TUTTrigger.h"

#include "frontend/TUTManager.h"
#include "platform/Entity.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"

SKY_METHODS(TUTTrigger) {}

void TUTTrigger::onTriggerStay(sky::Collider& other) {
    if (Done || !other.entity().compareTag("Player")) return;
    // Set first, because stay events repeat while the player remains inside.
    Done = true;
    if (TUTManager* tut = TUTManager::instance)
        if (TutElement* step = tut->CurrentElement()) step->AutoContinue = true;
    if (sky::Transform* parent = transform().parent()) parent->entity().setActive(false);
}
