#pragma once
#include "platform/Behaviour.h"
#include "platform/SceneEvent.h"
#include "platform/character/DamageReceiver.h"

namespace sky::kit {

// The hero's character controller: health, damage intake, death, the movement flags and the
// gravity-and-collision switch. Movement itself builds on this.
class HeroController : public Behaviour, public DamageReceiver {
    SKY_COMPONENT(HeroController, Behaviour)
public:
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

    // Raised once when health runs out, with the hero's entity.
    SceneEvent1<Entity*> onDead;
    // Raised by revive() so game code can end climbs, swings and aiming.
    SceneEvent onRevive;
    // Raised when the ground check ends a climb at the bottom of a wall.
    SceneEvent onClimbEndAtBottom;

    void awake() override;
    void onDestroy() override;

    void takeDamage(const DamageRecord& damage, bool hitReaction = true) override;
    void disableGravityAndCollision();
    // Refused while flying, swinging or climbing.
    void enableGravityAndCollision();
    bool gravityAndCollisionOn() const { return physicsOn_; }
    void revive(float health = 400);
    bool anyMovementFlag() const { return isFlying || isSwinging || isClimbing; }

private:
    bool physicsOn_ = true;
};

} // namespace sky::kit
