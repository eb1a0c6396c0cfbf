#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"

// A trigger volume around a fight: while the hero is inside, the HUD is in combat mode and the
// objective arrow is off. In a voveruVazovArena the hero keeps the jump and web buttons and may
// stay in web aim.
class CombatArea : public sky::Behaviour {
    SKY_COMPONENT(CombatArea, sky::Behaviour)
public:
    bool voveruVazovArena = false;

    void onTriggerStay(sky::Collider& other) override;
    void onTriggerExit(sky::Collider& other) override;
    void onDisable() override;

private:
    static bool isHero(const sky::Collider& c);
    // The hero is in this area: only then does switching it off end combat mode.
    sky::Fresh<bool> heroInside_{false};
    static void setArrowEnabled(bool enabled);
};
