#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"
#include "platform/character/DamageReceiver.h"
#include "platform/character/HealthTrace.h"
#include "platform/Fresh.h"
#include "platform/physics/LayerMask.h"

namespace sky {
class Animator;
class CapsuleCollider;
class Collider;
class RigidBody;
}

namespace sky::kit {

class HeldAction;

// The hero's character controller, on a rigid-body capsule whose rotation is frozen: health,
// damage intake, death, ground check, walking, running, turning, jumping and air control, the
// movement flags and the gravity-and-collision switch.
//
// The combat input feeds it each frame (setMoveInput, requestJump); it moves in the physics step.
// Movement flags: while any is set, enableGravityAndCollision() does nothing; while climbing or
// flying the body is held still for the game to move it, with no air steering and no turning to
// the input; while flying the ground check is skipped; while climbing the hero reads as not
// grounded and reaching the ground raises onClimbEndAtBottom.
class HeroController : public Behaviour, public DamageReceiver {
    SKY_COMPONENT(HeroController, Behaviour)
public:
    // Animator parameters the controller keeps (the hero's animator declares them).
    static constexpr const char* kGroundedParameter = "IsGrounded";
    static constexpr const char* kGroundDistanceParameter = "GroundDistance";
    static constexpr const char* kMoveSpeedParameter = "InputMagnitude";
    static constexpr const char* kVerticalVelocityParameter = "VerticalVelocity";
    static constexpr const char* kDeadParameter = "isDead";
    static constexpr const char* kJumpTrigger = "Jump";
    static constexpr const char* kReactionTrigger = "TriggerReaction";
    static constexpr const char* kReactionIdParameter = "ReactionID";

    static inline HeroController* instance = nullptr;

    float maxHealth = 100;
    float currentHealth = 100;
    bool isDead = false;
    // Movement flags: while any is set gravity and collision stay off.
    bool isFlying = false;
    bool isSwinging = false;
    bool isClimbing = false;
    bool jumpAirControl = true;
    bool isGrounded = true;
    float groundDistance = 0;

    // Locomotion. The stick's length picks the pace: below `runThreshold` the hero walks, up to
    // `walkSpeed`; from it on the hero runs at `runSpeed`.
    float walkSpeed = 2.5f;
    float runSpeed = 6.0f;
    float runThreshold = 0.7f;
    // Metres per second squared toward the wanted ground speed (also the braking).
    float acceleration = 30;
    // Steering in the air, when jumpAirControl allows it.
    float airSpeed = 4.0f;
    float airAcceleration = 10;
    // Degrees per second the hero turns toward the input.
    float turnSpeed = 720;
    // Upward speed at take-off, metres per second.
    float jumpSpeed = 6.5f;

    // Ground check: what counts as ground, how close counts as standing on it, and the distance
    // reported when nothing lies below.
    LayerMask groundLayers = LayerMask::defaultQuery();
    float groundedTolerance = 0.12f;
    float maxGroundDistance = 50;

    // The trigger action the action input performs (the hero stands in its volume, or the game
    // set it).
    Ref<HeldAction> currentAction;

    // Raised once when health runs out, with the hero's entity.
    SceneEvent1<Entity*> onDead;
    // Raised by revive() so game code can end climbs, swings and aiming.
    SceneEvent onRevive;
    // Raised on every physics step of a climb in which the ground is closer than 2 cm; the game's
    // handler decides whether the climb ends there.
    SceneEvent onClimbEndAtBottom;
    // After the health was reduced by a record, before a death it causes.
    BasicSceneEvent<const DamageRecord&> onReceiveDamage;
    SceneEvent onJump;

    void awake() override;
    void fixedUpdate() override;
    void onDestroy() override;

    void takeDamage(const DamageRecord& damage, bool hitReaction = true) override;
    void disableGravityAndCollision();
    // Refused while flying, swinging or climbing.
    void enableGravityAndCollision();
    bool gravityAndCollisionOn() const { return physicsOn_; }
    void revive(float health = 400);
    bool anyMovementFlag() const { return isFlying || isSwinging || isClimbing; }
    // Dead flag, death state, onDead; once.
    void die();
    // The developer console's way to hurt the hero: a plain record of this amount.
    void takeDamageAmount(int amount) { takeDamage(DamageRecord(amount)); }
    // Health taken directly (a brawler's fist): no reaction and no death handling here; the next
    // physics step's death check applies. Ignored once the hero is dead.
    void loseHealth(float amount);

    // The wanted movement in world space: horizontal, length 0..1 (the stick's deflection).
    void setMoveInput(const Vec3& worldDirection);
    Vec3 moveInput() const { return *input_; }
    // Jumps at the next physics step if the hero stands on the ground then and is free to.
    void requestJump() { *jumpRequested_ = true; }
    // Performs the current trigger action for this hero; false when there is none.
    bool performCurrentAction();

    RigidBody* body();
    Animator* animator();

private:
    void checkGround();
    void steer(float dt);
    void turn(float dt);
    void applyJump();
    void writeAnimator();
    void setCollisionsOn(bool on);

    bool physicsOn_ = true;
    Fresh<Vec3> input_;
    Fresh<bool> jumpRequested_;
    Fresh<Ref<RigidBody>> body_;
    Fresh<Ref<Animator>> animator_;
    // Solid colliders switched to triggers by disableGravityAndCollision().
    Fresh<std::vector<Ref<Collider>>> passThrough_;
    Fresh<HealthTrace> healthTrace_;
};

} // namespace sky::kit
