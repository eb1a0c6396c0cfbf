#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"
#include "platform/Fresh.h"

namespace sky::kit {

class RangedWeapon;

// A trigger action: something the hero can do with the action input while it is the hero
// controller's current action. Standing in the action's trigger volume makes it current; code
// may also set it (the game's weapon switcher does). Performing it equips `weaponToEquip` (or the
// ranged weapon it sits under) on the performer's shooter manager, then raises `onPerform`.
class HeldAction : public Behaviour {
    SKY_COMPONENT(HeldAction, Behaviour)
public:
    std::string actionName = "Action";
    Ref<RangedWeapon> weaponToEquip;
    // After one use the action switches itself off.
    bool singleUse = false;

    SceneEvent onPerform;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // Performs the action for `performer` (the hero's entity); ignored while disabled.
    virtual void perform(Entity& performer);
    int timesPerformed() const { return *performed_; }

private:
    Fresh<int> performed_;
};

} // namespace sky::kit
