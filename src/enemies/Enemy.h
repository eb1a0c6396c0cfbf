#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneEvent.h"
#include "platform/animation/Animator.h"
#include "platform/character/DamageReceiver.h"
#include "platform/character/HealthTrace.h"
#include "platform/physics/Collider.h"
#include "platform/ui/UiText.h"

class ThrowStones;

// The brawler's limb colliders, which its attack states switch on as hit boxes.
struct BodyColliders {
    std::vector<sky::Ref<sky::Collider>> EnemyColliders;
};

// The street brawler: patrols a loop of points, notices the hero within its detection radius and
// viewing cone, walks up to him, backs off when too close and punches. Between 50 and 20 health it
// fetches the nearest stone and throws; at 20 or less it jump-attacks. It never moves itself: it
// turns and sets "locomotion", and its animator's clips carry it.
class Enemy : public sky::Behaviour, public sky::kit::DamageReceiver {
    SKY_COMPONENT(Enemy, sky::Behaviour)
public:
    Enemy() = default;
    Enemy(const Enemy&) = default;

    // Attack ids beyond the plain punches.
    static constexpr int kThrowAttack = 10;
    static constexpr int kJumpAttack = 11;

    // Placed each frame at the hero's x and z and the brawler's own height: facing it never tilts.
    sky::Ref<sky::Transform> PlayerEmptyChild;
    // Raised once, on the first frame after death.
    sky::SceneEvent onDeath;
    sky::Ref<sky::Animator> eAnimator;
    // The hero; the object tagged "Player" when unset.
    sky::Ref<sky::Entity> Player;
    // From the hero to the brawler's second child, each frame; the attack states read it.
    sky::Fresh<float> distanceFromPlayer;
    BodyColliders bodyColliders;
    float MaxHealth = 100;
    float currentHealth = 100;
    bool _isDead = false;
    bool canTakeDamage = true;
    // An attack routine is running; no new attack starts meanwhile.
    bool canAttackPlayer = false;
    // Beyond this an aware brawler walks at the hero, below minDistanceFromPlayer it backs off;
    // each attack choice rewrites both.
    float AttackDist = 0.2f;
    float minDistanceFromPlayer = 0.1f;
    float AttackDelay = 2;
    // Plain attacks use "AttackID" 0 to attackIDRange - 1.
    int attackIDRange = 2;
    float DistanceToDetect = 10;
    // Full width of the viewing cone, degrees.
    float FieldOfView = 360;
    float DistanceToLoss = 20;
    bool _isAware = false;
    bool CanPetrol = true;
    std::vector<sky::Ref<sky::Transform>> PertolPoints;
    // A patrol point counts as reached this close.
    float distanceformPP = 0.25f;
    int currentPoint = 0;
    sky::Ref<sky::UiText> healthtxt;
    // Health bands: throwing between 50 and 20, jump attacks at 20 or less.
    sky::Fresh<bool> isReadyToThrow;
    sky::Ref<ThrowStones> throwManager;
    // Heading for a stone; reached (and picked up) one.
    sky::Fresh<bool> isFoundObject;
    sky::Fresh<bool> isNearPickableObject;
    float pickingDistance = 1;
    sky::Fresh<bool> isJumpAttack;
    // The death event has been raised.
    sky::Fresh<bool> isOnce;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    void takeDamage(const sky::kit::DamageRecord& damage, bool hitReaction = true) override {
        TakeDamage(damage, hitReaction);
    }
    void TakeDamage(const sky::kit::DamageRecord& damage, bool hitReaction);
    void TakeDamage(const sky::kit::DamageRecord& damage);
    // A fixed hit of 10.
    void OnHit();
    void onDead();
    void DisableBodyColliders();

    void SetForwardMovement() { setLocomotion(1); }
    void SetBackwardMovement() { setLocomotion(-1); }
    void SetIdleMovement() { setLocomotion(0); }
    void fwd() { setLocomotion(1); }
    void bwd() { setLocomotion(-1); }
    void idle() { setLocomotion(0); }
    void SetPickUpAnim();
    void nullAnim();

    void EnemyAttack();
    void GoingToPickObj();
    void petroling();
    sky::Routine AttackRoutine();
    sky::Routine ThrowRoutine();
    sky::Routine JumpAttackRoutine();

    bool attacking() const { return static_cast<bool>(*attackRoutine_); }
    // Where distances to the hero are measured from: the second child (itself with fewer children).
    sky::Transform& sensePoint() const;

private:
    sky::Transform* hero() const;
    bool heroDown() const;
    void awareStep(float d, const sky::Transform& heroAt);
    void notAwareStep(float d, const sky::Transform& heroAt);
    void patrolOrStand();
    void face(const sky::Vec3& point);
    void setLocomotion(int value);
    void fire(const char* trigger);
    void beginAttack(int id);
    void startAttack(sky::Routine routine);
    void applyDamage(float amount);
    void playReaction(const sky::kit::DamageRecord& damage, bool hitReaction);

    sky::Fresh<sky::RoutineHandle> attackRoutine_;
    sky::Fresh<sky::kit::HealthTrace> healthTrace_;
};
