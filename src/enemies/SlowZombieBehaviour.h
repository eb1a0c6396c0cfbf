#pragma once
#include <memory>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneEvent.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/character/DamageRecord.h"
#include "platform/navigation/NavAgent.h"

// A slow zombie: chases the hero on the navigation mesh from the start, bites when close (one
// attack a second), flinches and pauses when hit, and dies after its health runs out (three hits
// of 40 from 100). It keeps its own health and bar; start and death are scene events.
class SlowZombieBehaviour : public sky::Behaviour {
    SKY_COMPONENT(SlowZombieBehaviour, sky::Behaviour)
public:
    SlowZombieBehaviour() = default;
    SlowZombieBehaviour(const SlowZombieBehaviour&) = default;

    static constexpr float kAttackReach = 0.8f;
    static constexpr float kAttackSeconds = 1;
    static constexpr float kFlinchSeconds = 0.5f;
    static constexpr float kPauseSeconds = 1.5f;
    static constexpr float kBarRemoveDelay = 0.5f;

    float animalHealth = 100;
    float damage = 40;
    float animalRunningSpeed = 1.8f;
    // Attack range is this plus kAttackReach.
    float stoppingDistance = 2;
    sky::kit::DamageRecord damagePlayer;
    // What a bite hurts: its standalone health, else its hero controller; the hero when unset.
    sky::Ref<sky::Entity> playerHealth;
    sky::SceneEvent OnStart;
    sky::SceneEvent OnDeath;
    // Looped while alive; played once at death.
    std::shared_ptr<const sky::SoundClip> attackSound;
    std::shared_ptr<const sky::SoundClip> AnimalDeathSound;
    // Played once over the loop as each bite lands.
    std::shared_ptr<const sky::SoundClip> biteSound;
    // The bar's fill, scaled on x, and the whole bar (faces the camera).
    sky::Ref<sky::Entity> heathBar;
    sky::Ref<sky::Entity> heathBarTotal;
    sky::Vec3 heathScale{1};
    sky::Ref<sky::NavAgent> agent;
    sky::Ref<sky::Animator> anim;
    sky::Ref<sky::SoundSource> animalAudio;
    sky::Ref<sky::Entity> Player;
    sky::Ref<sky::Entity> tpc;
    sky::Fresh<bool> isDead;
    sky::Fresh<bool> attackStarted;
    sky::Fresh<bool> isPlayingHit;
    sky::Fresh<bool> isPlayed;
    sky::Fresh<bool> isAttacking;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    void receiveAttack();
    void HeadAttack() { animalHealth = 0; }
    void bloodSFX();
    void RagdollTrue() { setRagdollKinematic(true); }
    void RagdollFalse() { setRagdollKinematic(false); }
    void walkingToAttack();
    void jumpAttack();

    sky::Routine attack(float seconds);
    sky::Routine hitReaction();
    sky::Routine hitEffect();

private:
    void updateBar();
    void die();
    void chaseOrAttack();
    void setRagdollKinematic(bool kinematic);
};
