#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/character/HeroCombatInput.h"

// The scene's ice on the hero: the freeze spell locks his combat input and shows the ice; an up
// swipe breaks it, or it melts when its delayed activator (freeze flag set) fires.
class freezer : public sky::Behaviour {
    SKY_COMPONENT(freezer, sky::Behaviour)
public:
    freezer() = default;
    freezer(const freezer&) = default;

    // The ice effect; its delayed activator with the freeze flag times the melt.
    sky::Ref<sky::Entity> freezeSpellParticle;
    sky::Ref<sky::Entity> iceFreezeEffect;
    sky::Ref<sky::Entity> iceBreakEffect;
    // The hero's combat input; the one on the object tagged "Player" when unset.
    sky::Ref<sky::kit::HeroCombatInput> input;

    static inline freezer* instance = nullptr;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void FreezePlayerNow();
    void BreakFreezeSpell();
    void NaturalMeltDown();

private:
    void unlock();
    void detachIce();
};
