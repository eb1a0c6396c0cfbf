#pragma once
#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/character/DamageRecord.h"

// Something flying at the hero (a thrown rock): hurts him once, with a hit reaction and an effect,
// when it comes within 2 units of his hit point.
class mObjectHit : public sky::Behaviour {
    SKY_COMPONENT(mObjectHit, sky::Behaviour)
public:
    mObjectHit() = default;
    mObjectHit(const mObjectHit&) = default;

    static constexpr float kHitRange = 2;

    // The effect template placed at the hit point.
    sky::Ref<sky::Entity> hitParticle;
    sky::kit::DamageRecord damage;
    // The object tagged "hitParticle" (a point on the hero); the hero himself without one.
    sky::Ref<sky::Entity> instantiatePoint;
    bool isHitOnce = false;

    // The missing hit point is reported once a run: every thrown rock would say it again.
    static inline bool warnedNoHitPoint = false;

    void start() override;
    void fixedUpdate() override;

private:
    sky::Fresh<sky::Ref<sky::Entity>> player_;
};
