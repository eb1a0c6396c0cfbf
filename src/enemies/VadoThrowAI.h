#pragma once
#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Entity.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavAgent.h"

// Movement of a brute on the navigation mesh: faces and runs at the hero, and when he comes within
// 3 units turns its back and retreats 4 units along world +x, at most once every 3 seconds.
// Outside retreats the running animation carries it along its facing.
class VadoThrowAI : public sky::Behaviour {
    SKY_COMPONENT(VadoThrowAI, sky::Behaviour)
public:
    VadoThrowAI() = default;
    VadoThrowAI(const VadoThrowAI&) = default;

    static constexpr float kCloseDistance = 3;
    static constexpr float kRetreatDistance = 4;
    static constexpr float kRetreatSeconds = 3;

    sky::Ref<sky::NavAgent> agent;
    sky::Ref<sky::Animator> anim;
    sky::Ref<sky::Entity> playerPos;
    sky::Vec3 randomFarPoint{0};
    sky::Ref<sky::Entity> farpPointVisual;
    sky::Fresh<bool> isRetreating;

    void start() override;
    void update() override;

    void GetAwayFromPlayer();
    sky::Routine GetAway();
};
