/*
 * Hands the hero's input one stored point per call and keeps the place in currentDest, looking the
 * hero up afresh each time and logging a warning when the point or the input is missing.
 */
#include "enemies/SetControllerDestination.h"

#include <string>

#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"

SKY_METHODS(SetControllerDestination) { m.add("SetDestination", &SetControllerDestination::SetDestination); }

void SetControllerDestination::SetDestination() {
    if (currentDest >= static_cast<int>(dest.size())) return;
    // Advanced before the checks, so a missing point or input still uses up its turn and the next
    // call goes on to the following point.
    const int index = currentDest++;
    const sky::Transform* point = dest[static_cast<size_t>(index)].get();
    sky::kit::HeroController* hero = sky::kit::HeroController::instance;
    sky::kit::HeroCombatInput* input = hero ? hero->entity().getComponent<sky::kit::HeroCombatInput>() : nullptr;
    if (!point || !input) {
        sky::log::warn("SetControllerDestination: " + std::string(point ? "no hero input to walk" : "point missing") +
                       " for point " + std::to_string(index) + " of " + entity().name);
        return;
    }
    input->moveTo(point->position());
}
