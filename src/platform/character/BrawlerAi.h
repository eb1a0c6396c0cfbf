#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneEvent.h"
#include "platform/character/DamageReceiver.h"
#include "platform/character/HealthTrace.h"
#include "platform/Fresh.h"

namespace sky {
class Animator;
class NavAgent;
}

namespace sky::kit {

class MeleeFighter;
class ProximitySensor;
class WaypointArea;

// Persisted in scene data: the numbers are fixed.
enum class AiState : int { Idle = 0, PatrolSubPoints = 1, PatrolWaypoints = 2, Chase = 3 };

// The AI controller of melee enemies, walking on a navigation agent. Its brain is a start-up step
// and three timed routines, each overridable piece by piece:
// - the state loop (every `stateLoopInterval`): beforeStateStep(), then the step of the current
//   state, skipped while movement is locked;
// - the target search (every `targetSearchInterval`, 0.25 s): selectTarget(), then checkTarget()
//   when checksTargetAfterSearch();
// - the destination update (every `destinationUpdateInterval`): hands `destination` to the agent.
// Each physics step runs controlLocomotion() (speed, stopping, facing and attacking the target)
// and recoverHealth(). Attacks are weak-attack requests to the melee manager on the same entity,
// whose hit boxes deliver the blows.
class BrawlerAi : public Behaviour, public DamageReceiver {
    SKY_COMPONENT(BrawlerAi, Behaviour)
public:
    static constexpr const char* kSpeedParameter = "Speed";
    static constexpr const char* kDeadParameter = "isDead";
    static constexpr const char* kReactionTrigger = "TriggerReaction";
    static constexpr const char* kReactionIdParameter = "ReactionID";
    static constexpr const char* kRecoilTrigger = "TriggerRecoil";
    static constexpr const char* kRecoilIdParameter = "RecoilID";

    // Health, which comes back at `healthRecovery` per second once no damage came for a while.
    float maxHealth = 100;
    float currentHealth = 100;
    float healthRecovery = 0;
    float healthRecoveryDelay = 3;
    bool isDead = false;

    Ref<Transform> currentTarget;
    AiState currentState = AiState::Idle;
    // Tags of the entities this AI goes for.
    std::vector<std::string> tagsToDetect{"Player"};
    // The sensor's list of nearby entities is where targets come from; without a sensor every
    // entity with a wanted tag is a candidate. The sensor's radius follows maxDetectDistance.
    Ref<ProximitySensor> sensor;
    float maxDetectDistance = 10;
    // A target is kept until it is this much farther than the detection distance.
    float loseTargetMargin = 1;
    Ref<WaypointArea> waypointArea;
    // Prefer wandering the sub-points of each waypoint when the area has any.
    bool patrolSubPoints = false;

    // While set the AI stands where it is and its state loop pauses.
    bool lockMovement = false;
    // Where the agent is sent at the next destination update.
    Vec3 destination{0};
    float patrolSpeed = 1.5f;
    float chaseSpeed = 4.0f;
    float turnSpeed = 540;

    // Melee: attacks when the target is this close, at random intervals, with attack ids
    // 1..attackCount (the animator picks the move by id).
    float attackDistance = 1.3f;
    float minTimeBetweenAttacks = 1.0f;
    float maxTimeBetweenAttacks = 2.0f;
    int attackCount = 3;
    // Seconds a hit keeps the AI from walking and attacking.
    float staggerTime = 0.5f;

    float stateLoopInterval = 0.1f;
    float targetSearchInterval = 0.25f;
    float destinationUpdateInterval = 0.2f;
    // Seconds after death before the body's colliders are switched off.
    float colliderRemovalDelay = 0.2f;

    SceneEvent onDead;
    BasicSceneEvent<const DamageRecord&> onReceiveDamage;
    // Called after every damage intake has reduced the health (hit feedback lives in the game).
    static inline std::function<void(BrawlerAi&, const DamageRecord&)> damageFeedback;

    void awake() override;
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;

    void takeDamage(const DamageRecord& damage, bool hitReaction = true) override;
    void die();
    // A plain hit of `amount` with a reaction (the developer console's "TakeDamage").
    void takeDamageAmount(int amount) { takeDamage(DamageRecord(amount)); }
    // Switches the body's colliders off (a delayed call after death).
    void removeColliders();

    // The state the AI returns to without a target: patrol when it has an area, else idle.
    AiState restState() const;
    bool hasTarget() const { return static_cast<bool>(currentTarget); }
    float distanceToTarget() const;
    // The nearest candidate with a wanted tag within the detection distance, or null.
    Transform* findNearestTarget() const;

    NavAgent* agent();
    Animator* animator();
    MeleeFighter* melee();

protected:
    // The platform's own target choice: the nearest wanted target in range, if any.
    virtual void selectTarget();
    // Drops a target that died, went away or got too far.
    virtual void checkTarget();
    virtual bool checksTargetAfterSearch() const { return true; }
    // Each pass of the state loop, before the current state's step (not while movement is locked).
    virtual void beforeStateStep() {}
    // After each damage intake has reduced the health.
    virtual void afterDamage(const DamageRecord&) {}
    virtual void controlLocomotion();
    virtual void recoverHealth();

    void initialise();
    void startRoutines();
    Routine stateLoop();
    Routine targetSearch();
    Routine destinationUpdate();
    void stepIdle();
    void stepPatrol(bool bySubPoints);
    void stepChase();
    void pushDestination();
    void faceTarget(float dt);
    void tryAttack();
    void writeSpeed();

private:
    Fresh<RoutineHandle> loop_;
    Fresh<RoutineHandle> search_;
    Fresh<RoutineHandle> steer_;
    Fresh<int> waypoint_;
    Fresh<int> subPoint_;
    Fresh<double> waitUntil_;
    Fresh<bool> waiting_;
    Fresh<double> nextAttackAt_;
    Fresh<double> lastDamageAt_;
    Fresh<double> staggerUntil_;
    Fresh<HealthTrace> healthTrace_;
};

} // namespace sky::kit
