#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/animation/Animator.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/DamageRecord.h"

// The enraged blast: armed 3 seconds after the boss starts; once its health is first below the
// threshold it plays its enraged state, whose entry (RageAnimParticle) shows the rage effect and
// hurts the hero wherever he is.
class EnemyRage : public sky::Behaviour {
    SKY_COMPONENT(EnemyRage, sky::Behaviour)
public:
    EnemyRage() = default;
    EnemyRage(const EnemyRage&) = default;

    static constexpr float kArmDelay = 3;

    float healthToActivateRage = 20;
    // The armed threshold: 0 until setRage.
    sky::Fresh<float> temp;
    sky::Fresh<bool> rageOnce;
    sky::Ref<sky::Entity> rageEffect;
    sky::kit::DamageRecord damage;
    sky::Ref<sky::kit::BrawlerAi> enemyAI;
    sky::Ref<sky::Animator> anim;

    static inline EnemyRage* instance = nullptr;

    void start() override;
    void update() override;
    void onDestroy() override;

    void setRage() { temp = healthToActivateRage; }
    void ActivateParticle();

private:
    sky::Ref<sky::Entity> hero_;
};
