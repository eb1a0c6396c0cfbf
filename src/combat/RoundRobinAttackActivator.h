#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/animation/Animator.h"
#include "platform/character/BrawlerAi.h"

// The spinning lightning attack: once the boss's health first drops below 50, it is hung on a pivot
// placed where the hero stands and circles him for 4.5 seconds in three lightning stages, with the
// hero's lock-on off; its hit volumes (roundRobinDamager) hurt the hero.
class RoundRobinAttackActivator : public sky::Behaviour {
    SKY_COMPONENT(RoundRobinAttackActivator, sky::Behaviour)
public:
    RoundRobinAttackActivator() = default;
    RoundRobinAttackActivator(const RoundRobinAttackActivator&) = default;

    static constexpr float kThreshold = 50;
    static constexpr const char* kPivotTag = "rotator";

    // Degrees per second.
    float moveSpeed = 10;
    sky::Ref<sky::Entity> roundParticleEffect;
    sky::Ref<sky::Entity> dashEffect;
    sky::Ref<sky::Entity> lightning1;
    sky::Ref<sky::Entity> lightning2;
    sky::Ref<sky::Entity> lightning3;
    // The pivot (tagged "rotator") and its first child, where the boss hangs.
    sky::Ref<sky::Entity> roundRobinPoint;
    sky::Ref<sky::Entity> roundRobinEnemyPoint;
    sky::Ref<sky::Entity> player;
    sky::Ref<sky::kit::BrawlerAi> enemyAI;
    sky::Ref<sky::Animator> anim;
    sky::Fresh<bool> rotatorOnce;
    sky::Fresh<bool> moveStarted;

    static inline RoundRobinAttackActivator* instance = nullptr;

    void start() override;
    void update() override;
    void onDestroy() override;

    void RoundRobinAttackStart();
    sky::Routine rounder();

private:
    void setLockOn(bool on);
    void setFighting(bool on);
};
