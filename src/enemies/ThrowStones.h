#pragma once
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"

// A thrower's stones: finds the nearest loose stone (tagged "stone") for the brawler to fetch,
// makes a rock from the template in the hand, keeps it there, and throws it along the thrower's
// facing when a throw state reaches its release (throwNow).
class ThrowStones : public sky::Behaviour {
    SKY_COMPONENT(ThrowStones, sky::Behaviour)
public:
    ThrowStones() = default;
    ThrowStones(const ThrowStones&) = default;

    static constexpr const char* kStoneTag = "stone";
    static constexpr const char* kHoldPointTag = "rockHoldpoint";

    // Throw speed, metres per second.
    float speed = 10;
    // The hand is free.
    bool canHold = true;
    // The rock in hand.
    sky::Ref<sky::Entity> ball;
    // Where a rock is held; the object tagged "rockHoldpoint" when unset.
    sky::Ref<sky::Transform> guide;
    // The rock template: a rigid body and a sphere collider (and what hurts the hero).
    sky::Ref<sky::Entity> rock;
    // Found by the tag "Player" at start.
    sky::Ref<sky::Entity> player;
    // The loose stones of the scene, as last searched.
    std::vector<sky::Ref<sky::Entity>> pickAbleObjects;
    bool isPowerThrow = false;
    // Seconds a thrown rock stays in the scene; it is removed after that (negative: kept).
    float rockLifetime = 5;

    // A throw state has reached its release point; shared by every thrower.
    static inline bool throwNow = false;

    void start() override;
    void update() override;
    void onTriggerExit(sky::Collider& other) override;

    // The nearest object tagged "stone" (the first of equally near ones), or none.
    sky::Transform* lookForNearestPickableObject();
    // Turns to the hero, makes a rock in the hand and takes it.
    void pickUpRock();
    // Takes the rock referenced by `ball` in hand.
    void PickupObjectFromGround();
    void Pickup();
    void ThrowBall();

private:
    void faceHero();
    sky::Fresh<bool> warnedNoRock_;
};
