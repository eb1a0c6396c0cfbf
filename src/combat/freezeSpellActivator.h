#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/animation/Animator.h"
#include "platform/character/BrawlerAi.h"

// The freeze spell: once the boss's health first drops below 40 it opens the quick-time event on
// its own object (an up swipe breaks the ice), faces the hero, casts, and freezes him. It also
// ends a web ball's stun of this boss ("Nothing") 5 seconds after first noticing it.
class freezeSpellActivator : public sky::Behaviour {
    SKY_COMPONENT(freezeSpellActivator, sky::Behaviour)
public:
    freezeSpellActivator() = default;
    freezeSpellActivator(const freezeSpellActivator&) = default;

    static constexpr float kThreshold = 40;
    static constexpr float kStunSeconds = 5;

    sky::Ref<sky::Animator> anim;
    sky::Ref<sky::Entity> player;
    sky::Ref<sky::kit::BrawlerAi> enemyAI;
    sky::Fresh<bool> onceAttack;
    sky::Fresh<bool> isWebBallHit;

    static inline freezeSpellActivator* freezeSpell = nullptr;

    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

    void FreezeSpellActivate();
    void DoNothing();
};
