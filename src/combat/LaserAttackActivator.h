#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/character/BrawlerAi.h"

// The laser: armed 2 seconds after the boss starts; once its health is first below the threshold,
// it opens the latest quick-time event, dashes 5 units along world x, turns to the hero and plays
// its laser state, whose entry (StartLaserParticle) fires the beam after a wind-up, for 4 seconds,
// along that aim: a hero who dives while the prompt shows is out of its way. The boss's AI stands
// still from the dash until the beam stops, so it neither turns nor walks the aim after the hero.
class LaserAttackActivator : public sky::Behaviour {
    SKY_COMPONENT(LaserAttackActivator, sky::Behaviour)
public:
    LaserAttackActivator() = default;
    LaserAttackActivator(const LaserAttackActivator&) = default;

    static constexpr float kArmDelay = 2;
    static constexpr float kDashDistance = 5;
    static constexpr float kBeamSeconds = 4;
    static constexpr float kWindUpSeconds = 0.9f;

    float healthToActivateRage = 20;
    // The armed threshold: 0 until setRage.
    sky::Fresh<float> temp;
    sky::Ref<sky::Entity> DashEffect;
    sky::Ref<sky::Entity> laserParticle;
    sky::Fresh<bool> onceAttack;
    sky::Ref<sky::Entity> player;
    sky::Ref<sky::kit::BrawlerAi> enemyAI;

    static inline LaserAttackActivator* instance = nullptr;

    void start() override;
    void update() override;
    void onDestroy() override;

    void setRage() { temp = healthToActivateRage; }
    void LaserAttackStart();
    void StartLaserParticle();
    void FireBeam();
    void LaserAttackStop();

private:
    // The beam held the AI still, and lets go only of a hold it made (a web's may be on too).
    sky::Fresh<bool> heldStill;
};
