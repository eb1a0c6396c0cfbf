#pragma once
#include <vector>

#include "enemies/CoverFireMachine.h"
#include "enemies/HumanAIAttributes.h"
#include "hero/WebBullet.h"
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneEvent.h"
#include "platform/character/DamageReceiver.h"

namespace sky {
class Animator;
class Collider;
class NavAgent;
class RigidBody;
class SoundSource;
}
class AI_SphereSensor;

// A human on the navigation mesh: a civilian who flees or surrenders, or a gunman who patrols,
// chases and shoots (a cover-fire gunman runs CoverFireMachine instead). A main loop runs one timed routine per state, waits a frame and picks again.
// It moves only through its navigation agent, shows its state only through animator bools, and
// reports death and arrest only through OnDeath and OnArrest.
class HumanAI : public sky::Behaviour, public WebBullet::Damageable, public sky::kit::DamageReceiver {
    SKY_COMPONENT(HumanAI, sky::Behaviour)
public:
    // Persisted in scene data: the numbers are fixed.
    enum class Type : int { Civilian = 0, Hostile = 1, CoverFire = 2 };
    enum class State : int { Idle = 0, Patrol = 1, Escape = 2, Chase = 3, Attack = 4, Arrest = 5, Alert = 6, Dead = 7 };
    enum class CFAI_State : int { idle = 0, walking = 1, running = 2, cover = 3, fire = 4, dead = 5 };
    enum class MovementType : int { Random = 0, Fixed = 1 };
    enum class DeathEffect : int { Animation = 0, Ragdoll = 1 };
    // What seeing the target does.
    enum class Action : int { None = 0, Escape = 1, Attack = 2, Surrender = 3, Chase = 4, Alert = 5 };
    // What a hit that does not kill does.
    enum class Reaction : int { None = 0, KillCount = 1, Surrender = 2, LevelFail = 3, LevelComplete = 4, Escape = 5, Alert = 6 };
    enum class AnimatorState : int { Idle = 0, Run = 1, Walk = 2, Crouch = 3, Shoot = 4, Dead = 5, Surrender = 6, Aim = 7, TakeHit = 8, None = 9 };

    static constexpr const char* kSensorName = "Sensor";
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kHitTrigger = "Hit";
    static constexpr float kDefaultStoppingDistance = 2;
    // Arrival is within the stopping distance plus this.
    static constexpr float kArrivalMargin = 1;
    static constexpr float kHaltAcceleration = 100;
    static constexpr float kShotRange = 30;
    // Shots aim this far above the target's origin.
    static constexpr float kShotAimRise = 1.5f;
    static constexpr float kMuzzleFlashTime = 0.5f;
    static constexpr float kColliderRemovalDelay = 0.2f;
    // How far in from the top and bottom of the target's bounds the sight lines end.
    static constexpr float kSightInset = 0.15f;

    Type AI_Type = Type::Civilian;
    State AI_State = State::Idle;
    CFAI_State CF_State = CFAI_State::idle;
    MovementType Movement_Type = MovementType::Random;
    DeathEffect DeathType = DeathEffect::Animation;
    Reaction HitReaction = Reaction::None;
    Action OnPlayerDetection = Action::None;
    float CoverTime = 5;
    float ShootingTime = 5;
    HealthAttributes Health;
    CombatAtributes Combat;
    // Runtime from here on, except the two events.
    sky::Fresh<sky::Ref<AI_SphereSensor>> Sensor;
    DetectionAttributes Detection;
    MovementAttributes Movment;
    SFX Effects;
    // Written by the sensor.
    sky::Fresh<sky::Ref<sky::Transform>> target;
    sky::SceneEvent OnDeath;
    // Raised by the first hit that makes the AI surrender.
    sky::SceneEvent OnArrest;
    sky::Fresh<sky::Ref<sky::Collider>> colliderTarget;
    sky::Fresh<float> fovAngle;
    sky::Fresh<sky::Ref<sky::NavAgent>> agent;
    sky::Fresh<sky::Ref<sky::Animator>> anim;
    sky::Fresh<sky::Ref<sky::SoundSource>> sound;
    sky::Fresh<AnimatorState> AnimState;
    sky::Fresh<bool> isArrested;
    sky::Fresh<bool> isDead;
    sky::Fresh<bool> FirePointReached;
    sky::Fresh<bool> StartFromCover;
    sky::Fresh<std::vector<sky::Ref<sky::RigidBody>>> components;

    void start() override;
    void onEnable() override;
    void fixedUpdate() override;

    void ApplyDamage(int damage) override;
    // Melee blows and other damage records.
    void takeDamage(const sky::kit::DamageRecord& damage, bool hitReaction = true) override;
    void ApplyHitReaction();
    // The cover-fire gunman's answer to a hit that did not kill (see CoverFireMachine).
    void CF_HitReaction();
    void ApplyDeathReaction();
    void CanSeeTargetReaction();
    // Called by the dissolve of the dead body.
    void RemoveComponents();
    void RagdollTrue();
    void RagdollFalse();

    bool canSeeTarget();
    bool onFovAngle();
    float TargetDistance() const;
    sky::Transform* headTarget() const;
    sky::Transform* Spine() const;
    bool AgentStopping() const;
    bool AgentDone() const;

    void SetAnimator(AnimatorState animState);
    sky::Routine GoBackToPrevState(AnimatorState state, float time);

    sky::Routine StateRoutine();
    sky::Routine IdleState();
    sky::Routine PatrolState();
    sky::Routine EscapeState();
    sky::Routine ChaseState();
    sky::Routine AttackState();
    sky::Routine ArrestState();
    sky::Routine AlertState();
    sky::Routine DeadState();
    sky::Routine FireOneShot();

private:
    friend class CoverFireMachine;
    void init();
    void makeSensor();
    void startMainLoop();
    bool arrived() const;
    // Starts walking or running to `point` at `speed`; false (and idle) when there is no point.
    bool headFor(sky::Transform* point, float speed, AnimatorState gait, const char* pathName);
    void halt();
    void faceTarget();
    void setRigidBodiesKinematic(bool kinematic);
    void playOnce(const std::shared_ptr<const sky::SoundClip>& clip);
    void removeColliders();
    bool partOfTarget(const sky::Entity& e) const;
    bool lineClear(const sky::Vec3& from, const sky::Vec3& to) const;
    sky::Transform* bone(int which) const;

    // Runs the CoverFire type; bound to this AI at start.
    sky::Fresh<CoverFireMachine> coverFire_;
    sky::Fresh<sky::RoutineHandle> loop_;
    sky::Fresh<bool> arrestReported_;
    sky::Fresh<bool> warnedNoPath_;
};
