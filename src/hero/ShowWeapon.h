#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"

namespace sky {
class Entity;
}

// On the hero: the melee weapon props, hidden at start and shown by the attack states that use
// them (ActivateWeapon).
class ShowWeapon : public sky::Behaviour {
    SKY_COMPONENT(ShowWeapon, sky::Behaviour)
public:
    std::vector<sky::Ref<sky::Entity>> Weapons;

    void ShowMeleeWeapon(int index);
    void HideMeleeWeapon(int index);

    void start() override;

private:
    void setShown(int index, bool shown);
};
