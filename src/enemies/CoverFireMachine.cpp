#include "enemies/CoverFireMachine.h"

#include "enemies/HumanAI.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/navigation/NavAgent.h"

using CF = HumanAI::CFAI_State;
using A = HumanAI::AnimatorState;
namespace wait = sky::wait;

namespace {
// A destination this close to the one the agent has is the same: asking again would throw away
// its planned path, and with it the remaining distance that tells arrival.
constexpr float kSameDestination = 0.01f;
} // namespace

// ---- the main loop -----------------------------------------------------------------------------

sky::Routine CoverFireMachine::CF_Routine() {
    HumanAI& ai = *ai_;
    while (ai.enabled()) {
        sky::RoutineHandle running;
        switch (ai.CF_State) {
        case CF::idle: running = ai.startRoutine(CF_IdleState()); break;
        case CF::walking: running = ai.startRoutine(CF_Walk()); break;
        case CF::running: running = ai.startRoutine(CF_Run()); break;
        case CF::cover: running = ai.startRoutine(CF_Cover()); break;
        case CF::fire: {
            ai.SetAnimator(A::Idle);
            const float delay = ai.Combat.FireDelay;
            co_await wait::seconds(delay);
            running = ai.startRoutine(CF_Fire());
            break;
        }
        case CF::dead:
            if (!*ai.isDead) running = ai.startRoutine(ai.DeadState());
            break;
        }
        if (running.running()) co_await wait::routine(running);
        co_await wait::endOfFrame();
    }
}

// ---- the state routines ------------------------------------------------------------------------

sky::Routine CoverFireMachine::CF_IdleState() {
    HumanAI& ai = *ai_;
    while (ai.agent->get() && !(*ai.agent)->isActiveAndEnabled()) co_await wait::nextFrame();
    ai.SetAnimator(A::Idle);
    if (ai.Health.Health <= 0) {
        // Dead stays dead: a sight of the hero now must not send the body running.
        ai.CF_State = CF::dead;
        co_await wait::nextFrame();
        co_return;
    }
    if (ai.canSeeTarget()) {
        ai.CF_State = *ai.FirePointReached ? CF::fire : CF::running;
        co_await wait::nextFrame();
    }
}

// At the firing point: shoot at a hero in sight, else stand there until he shows.
void CoverFireMachine::fireOrWait() {
    HumanAI& ai = *ai_;
    if (ai.canSeeTarget()) {
        ai.CF_State = CF::fire;
        return;
    }
    ai.CF_State = CF::idle;
    stopHere();
}

sky::Routine CoverFireMachine::CF_Walk() {
    HumanAI& ai = *ai_;
    headForFirePoint(ai.Movment.WalkSpeed, false);
    if (arrivedAtFirePoint()) {
        *ai.FirePointReached = true;
        fireOrWait();
        co_return;
    }
    if (ai.CF_State != CF::walking) co_return;
    if (!ai.canSeeTarget()) {
        co_await wait::nextFrame();
        co_return;
    }
    ai.CF_State = *ai.FirePointReached ? CF::fire : CF::running;
}

sky::Routine CoverFireMachine::CF_Run() {
    HumanAI& ai = *ai_;
    headForFirePoint(ai.Movment.RunSpeed, true);
    if (arrivedAtFirePoint()) {
        *ai.FirePointReached = true;
        if (!*ai.StartFromCover) {
            fireOrWait();
            co_return;
        }
        ai.CF_State = CF::cover;
    }
    if (ai.CF_State == CF::running) co_await wait::nextFrame();
}

sky::Routine CoverFireMachine::CF_Cover() {
    HumanAI& ai = *ai_;
    float remaining = ai.CoverTime;
    stopHere();
    // The spell does not watch the state: a hit meanwhile decides nothing until it ends.
    while (remaining > 0) {
        remaining -= sky::clock().deltaTime();
        ai.SetAnimator(A::Crouch);
        co_await wait::endOfFrame();
    }
    if (ai.target->get()) {
        ai.CF_State = CF::fire;
        co_return;
    }
    ai.CF_State = CF::idle;
    co_await wait::nextFrame();
}

sky::Routine CoverFireMachine::CF_Fire() {
    HumanAI& ai = *ai_;
    stopHere();
    float shotTimer = 0;
    if (!ai.target->get()) {
        ai.CF_State = CF::idle;
        co_await wait::nextFrame();
        co_return;
    }
    float burstLeft = ai.ShootingTime;
    while (true) {
        if (burstLeft <= 0) {
            ai.CF_State = CF::cover;
            co_await wait::nextFrame();
            co_return;
        }
        const float dt = sky::clock().deltaTime();
        shotTimer += dt;
        burstLeft -= dt;
        if (ai.Health.Health <= 0) {
            ai.CF_State = CF::dead;
            co_return;
        }
        if (ai.CF_State != CF::fire) co_return;
        ai.SetAnimator(A::Shoot);
        ai.faceTarget();
        if (shotTimer > ai.Combat.FireRate) {
            // Out of sight the burst ends where it is; the loop starts a new one after the delay.
            if (!ai.target->get() || !ai.canSeeTarget()) co_return;
            ai.startRoutine(ai.FireOneShot());
            shotTimer = 0;
        }
        co_await wait::endOfFrame();
    }
}

// ---- hits --------------------------------------------------------------------------------------

void CoverFireMachine::CF_HitReaction() {
    if (!ai_) return;
    HumanAI& ai = *ai_;
    switch (ai.CF_State) {
    case CF::idle:
    case CF::walking: ai.CF_State = CF::running; break;
    case CF::running: *ai.StartFromCover = true; break;
    case CF::cover: ai.CF_State = CF::fire; break;
    case CF::fire:
    case CF::dead: break;
    }
}

// ---- moving ------------------------------------------------------------------------------------

void CoverFireMachine::headForFirePoint(float speed, bool running) {
    HumanAI& ai = *ai_;
    sky::NavAgent* nav = ai.agent->get();
    const sky::Transform* point = ai.Movment.CoverFirePoint.get();
    if (!point) {
        if (!*ai.warnedNoPath_)
            sky::log::warn("HumanAI: cover-fire gunman " + ai.entity().name + " has no CoverFirePoint; he fights where he stands");
        *ai.warnedNoPath_ = true;
        return;
    }
    if (!nav) return;
    const sky::Vec3 goal = point->position();
    if (!nav->hasDestination() || sky::math::distance(nav->destination(), goal) > kSameDestination) nav->setDestination(goal);
    nav->setSpeed(speed);
    nav->setAcceleration(HumanAI::kHaltAcceleration);
    nav->resume();
    ai.SetAnimator(running ? A::Run : A::Walk);
}

bool CoverFireMachine::arrivedAtFirePoint() const {
    const HumanAI& ai = *ai_;
    const sky::NavAgent* nav = ai.agent->get();
    if (!ai.Movment.CoverFirePoint || !nav) return true;
    // An agent sent nowhere reads 0 too; standing right on the point (a planned path of length
    // 0) is an arrival.
    if (!nav->hasDestination()) return false;
    return nav->remainingDistance() < nav->stoppingDistance();
}

void CoverFireMachine::stopHere() {
    if (sky::NavAgent* nav = ai_->agent->get()) {
        nav->setAcceleration(HumanAI::kHaltAcceleration);
        nav->stop();
    }
}
