/*
 * Drives a human enemy as a state machine built from routines. The main loop starts the routine
 * for AI_State, waits for it to end and then looks at the state again; cover-fire enemies run
 * their own machine instead. Sight, hits and the state routines steer by writing AI_State, which
 * the longer routines keep testing so that they can leave early. Movement goes through the
 * navigation agent, looks through SetAnimator. Death is reached from the loop or straight from a
 * hit, and isDead makes sure it is played once.
 */
#include "enemies/HumanAI.h"

#include <cmath>

#include "enemies/AI_SphereSensor.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/character/DamageDealer.h"
#include "platform/character/HeroController.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/RigidBody.h"

SKY_METHODS(HumanAI) {
    m.add("ApplyDamage", &HumanAI::ApplyDamage);
    m.add("ApplyHitReaction", &HumanAI::ApplyHitReaction);
    m.add("CF_HitReaction", &HumanAI::CF_HitReaction);
    m.add("ApplyDeathReaction", &HumanAI::ApplyDeathReaction);
    m.add("CanSeeTargetReaction", &HumanAI::CanSeeTargetReaction);
    m.add("RemoveComponents", &HumanAI::RemoveComponents);
    m.add("RagdollTrue", &HumanAI::RagdollTrue);
    m.add("RagdollFalse", &HumanAI::RagdollFalse);
}

using sky::Vec3;
namespace wait = sky::wait;

namespace {

// The animator bools, in the order of the table in docs/enemies.md.
constexpr const char* kBools[] = {"isIdle", "isDead", "isWalking", "isRunning", "isFiring", "isCrouch", "Arrested"};

// Which of kBools an animator state sets (at most one).
int boolOf(HumanAI::AnimatorState s) {
    using A = HumanAI::AnimatorState;
    // None has no bool of its own and gives -1, which matches no index, so SetAnimator then clears
    // the whole set.
    switch (s) {
    case A::Idle: return 0;
    case A::Dead: return 1;
    case A::Walk: return 2;
    case A::Run: return 3;
    case A::Shoot: return 4;
    case A::Crouch: return 5;
    case A::Surrender: return 6;
    default: return -1;
    }
}

// Each component brought into (-180, 180] once.
float wrapOnce(float degrees) {
    // The difference of two headings can be nearly a full turn although the angle between them is
    // small: 350 - 10 = 340 becomes -20.
    if (degrees > 180) return degrees - 360;
    if (degrees < -180) return degrees + 360;
    return degrees;
}

} // namespace

// ---- start-up ----------------------------------------------------------------------------------

void HumanAI::start() {
    RagdollTrue();
    // Must come before the main loop starts, which may use the cover-fire machine built here.
    init();
    startMainLoop();
}

// Routines end when the entity is switched off; coming back on restarts the machine.
void HumanAI::onEnable() {
    // The first enabling comes before start(), when init() has not yet built what the loop uses.
    if (started()) startMainLoop();
}

void HumanAI::startMainLoop() {
    // A loop that is still running is left alone, since two of them would drive the same state.
    // The dead stay dead when switched back on.
    if (*isDead || loop_->running()) return;
    *loop_ = AI_Type == Type::CoverFire ? startRoutine(coverFire_->CF_Routine()) : startRoutine(StateRoutine());
}

void HumanAI::init() {
    *coverFire_ = CoverFireMachine(*this);
    makeSensor();
    sky::NavAgent* nav = entity().getComponent<sky::NavAgent>();
    if (!nav) nav = &entity().addComponent<sky::NavAgent>();
    // A stopping distance of 0 is taken as not configured and gets the default; another value set
    // in the prefab is kept.
    if (nav->stoppingDistance() == 0) nav->setStoppingDistance(kDefaultStoppingDistance);
    *agent = nav;
    *anim = entity().getComponent<sky::Animator>();
    sky::SoundSource* source = entity().getComponent<sky::SoundSource>();
    if (!source) source = &entity().addComponent<sky::SoundSource>();
    source->playOnStart = false;
    *sound = source;
    if (sky::Entity* flash = Effects.MuzzleFlash.get()) flash->setActive(false);
}

// A prefab may bring its own configured sensor as a child named "Sensor"; otherwise one is made.
void HumanAI::makeSensor() {
    AI_SphereSensor* sensor = nullptr;
    if (sky::Transform* child = transform().find(kSensorName)) sensor = child->entity().getComponent<AI_SphereSensor>();
    // A child of the right name without the component also counts as no sensor, and a new child is
    // made.
    if (!sensor) {
        sky::Entity& e = scene().createEntity(kSensorName, &transform());
        e.transform().setLocalPosition(Vec3(0));
        e.layer = sky::Layers::kSensor;
        sensor = &e.addComponent<AI_SphereSensor>();
    }
    sensor->AIComponent = this;
    // The sensor's reach is taken from maxDetectDistance, the same limit canSeeTarget applies, and
    // overwrites what the prefab had.
    sensor->SensorRadius = Detection.maxDetectDistance;
    sensor->SetColliderRadius(sensor->SensorRadius);
    *Sensor = sensor;
}

// ---- the physics step --------------------------------------------------------------------------

void HumanAI::fixedUpdate() {
    // Catches health that reached 0 without going through ApplyDamage. Both state fields are set
    // because either machine may be the one running.
    if (!*isDead && Health.Health <= 0) {
        AI_State = State::Dead;
        CF_State = CFAI_State::dead;
    }
}

// ---- the main loop and the state routines ------------------------------------------------------

sky::Routine HumanAI::StateRoutine() {
    while (enabled()) {
        // This wait heads each pass, so a state that ends at once, or starts no routine, still
        // gives up the frame instead of spinning.
        co_await wait::endOfFrame();
        sky::RoutineHandle running;
        switch (AI_State) {
        case State::Idle: running = startRoutine(IdleState()); break;
        case State::Patrol: running = startRoutine(PatrolState()); break;
        case State::Escape: running = startRoutine(EscapeState()); break;
        case State::Chase: running = startRoutine(ChaseState()); break;
        case State::Attack: {
            // The delay precedes each entry to the attack, so a gunman coming back from a chase
            // waits again before he opens fire.
            const float delay = Combat.FireDelay;
            co_await wait::seconds(delay);
            running = startRoutine(AttackState());
            break;
        }
        case State::Arrest:
            // Once arrested, no routine is started and the loop just waits from frame to frame
            // while the state stays Arrest.
            if (!*isArrested) running = startRoutine(ArrestState());
            break;
        case State::Alert: running = startRoutine(AlertState()); break;
        case State::Dead:
            if (!*isDead) running = startRoutine(DeadState());
            break;
        }
        if (running.running()) co_await wait::routine(running);
    }
}

sky::Routine HumanAI::IdleState() {
    while (agent->get() && !(*agent)->isActiveAndEnabled()) co_await wait::nextFrame();
    SetAnimator(AnimatorState::Idle);
    if (Health.Health <= 0) {
        AI_State = State::Dead;
        co_await wait::nextFrame();
    }
    // The reaction only writes AI_State; the main loop acts on it after this routine has ended.
    if (canSeeTarget()) {
        CanSeeTargetReaction();
        co_await wait::nextFrame();
    }
}

sky::Routine HumanAI::PatrolState() {
    const float firstWait = Movment.WaitBeforeMove;
    co_await wait::seconds(firstWait);
    // The first wait is used up here, so later legs of the patrol start without it.
    Movment.WaitBeforeMove = 0;
    // On failure headFor has already switched the state to Idle, so there is nothing left to do
    // but end.
    if (!headFor(Movment.CurrentPatrolPath(), Movment.WalkSpeed, AnimatorState::Walk, "patrol")) {
        co_await wait::nextFrame();
        co_return;
    }
    while (!arrived()) {
        if (AI_State != State::Patrol) co_return;
        if (canSeeTarget()) {
            CanSeeTargetReaction();
            co_return;
        }
        // Sight and state are tested twice a second here, in real time, so a patrol may react up
        // to half a second late.
        co_await wait::realSeconds(0.5);
    }
    halt();
    const float pause = Movment.WaitAtPatrolPoint;
    co_await wait::seconds(pause);
    // Patrols always go back and forth, whatever Movement_Type says.
    if (sky::Transform* next = Movment.NextPatrolPath()) (*agent)->setDestination(next->position());
    else AI_State = State::Idle;
    // The new destination was given to a halted agent; headFor on the next pass sets speed and
    // gait and resumes it.
    co_await wait::nextFrame();
}

sky::Routine HumanAI::AlertState() {
    if (!headFor(Movment.CurrentPatrolPath(), Movment.RunSpeed, AnimatorState::Run, "patrol")) {
        co_await wait::nextFrame();
        co_return;
    }
    while (!arrived()) {
        if (AI_State != State::Alert) co_return;
        if (canSeeTarget()) {
            CanSeeTargetReaction();
            co_return;
        }
        // Tested at each physics step, so an alerted enemy reacts sooner than one on patrol.
        co_await wait::fixedStep();
    }
    halt();
    const float pause = Movment.WaitAtPatrolPoint;
    co_await wait::seconds(pause);
    // Movement_Type matters here: Fixed takes the points in turn, other values take a random one.
    sky::Transform* next = Movement_Type == MovementType::Fixed ? Movment.NextPatrolPath() : Movment.NextRandomPatrolPath();
    if (next) (*agent)->setDestination(next->position());
    else AI_State = State::Idle;
    co_await wait::nextFrame();
}

sky::Routine HumanAI::EscapeState() {
    const float before = Movment.waitBeforeEscape;
    co_await wait::seconds(before);
    if (!headFor(Movment.CurrentEscapePath(), Movment.RunSpeed, AnimatorState::Run, "escape")) {
        co_await wait::nextFrame();
        co_return;
    }
    // No sight test while fleeing.
    while (!arrived()) {
        // A hit or death may change the state during the run, and the rest of the leg is then
        // dropped.
        if (AI_State != State::Escape) co_return;
        co_await wait::fixedStep();
    }
    halt();
    const float pause = Movment.WaitAtEscapePoint;
    co_await wait::seconds(pause);
    if (sky::Transform* next = Movment.NextEscapePath()) (*agent)->setDestination(next->position());
    else AI_State = State::Idle;
    co_await wait::nextFrame();
}

sky::Routine HumanAI::ChaseState() {
    const float before = Movment.waitBeforeChase;
    co_await wait::seconds(before);
    Movment.waitBeforeChase = 0;
    // Read after the wait, because the target may have been lost meanwhile.
    sky::Transform* quarry = target->get();
    if (!quarry) {
        // The sensor lost the target during the wait: search the patrol points at a run.
        AI_State = State::Alert;
        co_await wait::nextFrame();
        co_return;
    }
    (*agent)->setDestination(quarry->position());
    (*agent)->resume();
    SetAnimator(AnimatorState::Run);
    // The run aims at where the target stood when it began. With a ShootingRange of 10 it ends
    // once 10 or less remains of the path.
    while ((*agent)->remainingDistance() > Detection.ShootingRange) {
        if (AI_State != State::Chase) co_return;
        co_await wait::fixedStep();
    }
    AI_State = canSeeTarget() ? State::Attack : State::Patrol;
    co_await wait::nextFrame();
}

sky::Routine HumanAI::AttackState() {
    halt();
    // Starts at 0 on each entry, so the first shot comes a full FireRate after the aiming begins.
    // FireRate is a gap in seconds: a larger value shoots more slowly.
    float shotTimer = 0;
    if (!target->get()) {
        AI_State = State::Alert;
        co_await wait::nextFrame();
        co_return;
    }
    while (true) {
        // Health is tested first, so death wins over losing sight or range.
        if (Health.Health <= 0) {
            AI_State = State::Dead;
            co_return;
        }
        if (AI_State != State::Attack) co_return;
        if (!target->get() || !canSeeTarget()) {
            AI_State = State::Patrol;
            co_return;
        }
        if (TargetDistance() > Detection.ShootingRange) {
            AI_State = State::Chase;
            co_return;
        }
        shotTimer += sky::clock().deltaTime();
        SetAnimator(AnimatorState::Shoot);
        faceTarget();
        if (shotTimer > Combat.FireRate) {
            // Leaving here keeps the state at Attack, so the main loop comes back in after another
            // FireDelay.
            if (!target->get() || !canSeeTarget()) co_return;
            // The shot runs beside this loop, which goes on turning towards the target while the
            // muzzle flash is lit.
            startRoutine(FireOneShot());
            shotTimer = 0;
        }
        co_await wait::endOfFrame();
    }
}

sky::Routine HumanAI::ArrestState() {
    *isArrested = true;
    halt();
    SetAnimator(AnimatorState::Surrender);
    co_await wait::nextFrame();
}

sky::Routine HumanAI::DeadState() {
    // ApplyDamage and the main loop can both start this routine; the second one ends here.
    if (*isDead) co_return;
    if (sky::Entity* flash = Effects.MuzzleFlash.get()) flash->setActive(false);
    // A ragdoll has its animator bools cleared and its bodies released to physics, while the other
    // kind plays the death animation.
    if (DeathType == DeathEffect::Ragdoll) {
        SetAnimator(AnimatorState::None);
        RagdollFalse();
    } else {
        SetAnimator(AnimatorState::Dead);
    }
    playOnce(Effects.DeathSound);
    *isDead = true;
    if (sky::NavAgent* nav = agent->get()) {
        nav->setAcceleration(kHaltAcceleration);
        nav->stop();
    }
    // isDead is already set when the listeners run, so damage they cause is ignored by
    // ApplyDamage. They hear of the death before the collider delay.
    ApplyDeathReaction();
    co_await wait::seconds(kColliderRemovalDelay);
    removeColliders();
}

sky::Routine HumanAI::FireOneShot() {
    faceTarget();
    sky::Transform* quarry = target->get();
    // faceTarget turned the body about the vertical; the spine adds the tilt towards a higher or
    // lower target.
    if (sky::Transform* spine = Spine(); spine && quarry) spine->lookAt(quarry->position());
    SetAnimator(AnimatorState::Shoot);
    sky::Entity* flash = Effects.MuzzleFlash.get();
    if (flash) flash->setActive(true);
    playOnce(Effects.FireSound);
    // The ray starts at the muzzle flash, so without one the shot is heard but nothing is tested
    // for a hit.
    if (flash && quarry) {
        const Vec3 from = flash->transform().position();
        Vec3 aim = quarry->position() - from;
        // aim still has its full length, so the line passes kShotAimRise above the target's
        // position.
        aim.y += kShotAimRise;
        const auto hit = sky::physics::rayCast(from, aim, kShotRange, Combat.ShootingLayer);
        if (hit && hit->entity && hit->entity->compareTag(kPlayerTag)) {
            // Fractions are dropped: a DamageToPlayer of 2.7 takes 2.
            sky::kit::DamageRecord shot(static_cast<int>(std::floor(Combat.DamageToPlayer)));
            shot.sender = &transform();
            shot.hitPosition = hit->point;
            sky::kit::HeroController* hero = hit->entity->getComponent<sky::kit::HeroController>();
            // The tagged object that was hit may lack the controller itself, so the shared
            // instance takes the damage then.
            if (!hero) hero = sky::kit::HeroController::instance;
            if (hero) hero->takeDamage(shot, false);
        }
    }
    co_await wait::seconds(kMuzzleFlashTime);
    // Looked up again, since the flash may have been destroyed during the wait.
    if (sky::Entity* f = Effects.MuzzleFlash.get()) f->setActive(false);
}

sky::Routine HumanAI::GoBackToPrevState(AnimatorState state, float time) {
    co_await wait::seconds(time);
    SetAnimator(state);
}

// ---- moving ------------------------------------------------------------------------------------

bool HumanAI::headFor(sky::Transform* point, float speed, AnimatorState gait, const char* pathName) {
    sky::NavAgent* nav = agent->get();
    if (!point || !nav) {
        // One warning per enemy: after a missing patrol point, a missing escape point is not
        // logged.
        if (!*warnedNoPath_)
            sky::log::warn("HumanAI: " + entity().name + " has no point to go to on its " + pathName + " path; it stays idle");
        *warnedNoPath_ = true;
        AI_State = State::Idle;
        return false;
    }
    nav->setDestination(point->position());
    nav->setSpeed(speed);
    // With acceleration equal to speed, full speed is reached in about a second whatever the gait:
    // 3 divided by 3 is 1.
    nav->setAcceleration(speed);
    nav->resume();
    SetAnimator(gait);
    return true;
}

void HumanAI::halt() {
    if (sky::NavAgent* nav = agent->get()) {
        // Stays on the agent until headFor writes the walking value back.
        nav->setAcceleration(kHaltAcceleration);
        nav->stop();
    }
    SetAnimator(AnimatorState::Idle);
}

bool HumanAI::arrived() const {
    const sky::NavAgent* nav = agent->get();
    // A missing agent counts as arrived, otherwise the loops waiting on this would not end.
    return !nav || nav->remainingDistance() <= nav->stoppingDistance() + kArrivalMargin;
}

// Turns about the vertical only: a gunman aiming at a hero on a roof must not tip over.
void HumanAI::faceTarget() {
    const sky::Transform* quarry = target->get();
    if (!quarry) return;
    const Vec3 to = sky::math::flat(quarry->position() - transform().position());
    // A target straight above or below leaves almost no flat direction to turn to. The limit is
    // squared, so it means a length of 0.0001.
    if (sky::math::sqrMagnitude(to) > 1e-8f) transform().setRotation(sky::math::lookRotation(to));
}

bool HumanAI::AgentStopping() const {
    const sky::NavAgent* nav = agent->get();
    // Off the navigation mesh there is no remaining distance to go by, so the agent counts as
    // stopping.
    if (!nav || !nav->isActiveAndEnabled() || !nav->isOnNavMesh()) return true;
    return nav->remainingDistance() <= nav->stoppingDistance();
}

bool HumanAI::AgentDone() const {
    const sky::NavAgent* nav = agent->get();
    if (!nav || !nav->isActiveAndEnabled()) return true;
    // While the path is being computed the remaining distance does not describe it yet.
    if (nav->pathPending()) return false;
    return AgentStopping();
}

// ---- sight -------------------------------------------------------------------------------------

float HumanAI::TargetDistance() const {
    const sky::Transform* quarry = target->get();
    // Without a target the answer lies just past the detection limit, 21 for a limit of 20, so
    // canSeeTarget's range test would reject it.
    if (!quarry) return Detection.maxDetectDistance + 1;
    return sky::math::distance(transform().position(), quarry->position());
}

bool HumanAI::onFovAngle() {
    const sky::Transform* quarry = target->get();
    if (!quarry) return false;
    const Vec3 towards = sky::math::toEuler(sky::math::lookRotation(quarry->position() - transform().position()));
    const Vec3 own = transform().eulerAngles();
    *fovAngle = wrapOnce(towards.y - own.y);
    // fieldOfView is the half angle here: 60 accepts headings between -60 and 60, a cone of 120
    // degrees. Height plays no part.
    return -Detection.fieldOfView < *fovAngle && *fovAngle < Detection.fieldOfView;
}

bool HumanAI::canSeeTarget() {
    sky::Transform* quarry = target->get();
    if (!quarry || TargetDistance() > Detection.maxDetectDistance) return false;
    // The collider is kept between calls and fetched again when the target is a different entity.
    if (!colliderTarget->get() || &(*colliderTarget)->entity() != &quarry->entity())
        *colliderTarget = quarry->entity().getComponent<sky::Collider>();
    const sky::Collider* body = colliderTarget->get();
    if (!body) return false;
    const sky::Aabb box = body->bounds();
    Vec3 top{box.center.x, box.max().y, box.center.z};
    Vec3 bottom{box.center.x, box.min().y, box.center.z};
    // The inset points down, so adding it to the top and taking it from the bottom draws both
    // inwards: with 0.1, a box from 0 to 2 is sighted at 1.8 and 0.2.
    const Vec3 inset = (bottom - top) * kSightInset;
    top += inset;
    bottom -= inset;
    // Within minDetectDistance the target is noticed even from behind; farther off it must be in
    // the cone.
    if (!onFovAngle() && TargetDistance() > Detection.minDetectDistance) return false;
    const sky::Transform* head = headTarget();
    // Without a head bone there is no point to look from, so range and angle alone decide.
    if (!head) return true;
    // One free line is enough, so a target whose lower half is behind a wall is still seen.
    return lineClear(head->position(), top) || lineClear(head->position(), bottom);
}

// The target's own colliders do not hide it: the sight lines end inside its bounds.
bool HumanAI::lineClear(const Vec3& from, const Vec3& to) const {
    const AI_SphereSensor* sensor = Sensor->get();
    const sky::LayerMask obstacles = sensor ? sensor->obstacleLayer : sky::LayerMask::of(sky::Layers::kDefault);
    const auto hit = sky::physics::lineCast(from, to, obstacles);
    return !hit || (hit->entity && partOfTarget(*hit->entity));
}

bool HumanAI::partOfTarget(const sky::Entity& e) const {
    const sky::Transform* quarry = target->get();
    // Children count too, because a collider may sit on a limb and not on the target itself.
    return quarry && (&e.transform() == quarry || e.transform().isChildOf(*quarry));
}

sky::Transform* HumanAI::bone(int which) const {
    // Asked of the entity and not of anim, so it also works before init().
    const sky::Animator* a = entity().getComponent<sky::Animator>();
    return a ? a->boneTransform(static_cast<sky::HumanBone>(which)) : nullptr;
}

sky::Transform* HumanAI::headTarget() const { return bone(static_cast<int>(sky::HumanBone::Head)); }
sky::Transform* HumanAI::Spine() const { return bone(static_cast<int>(sky::HumanBone::Spine)); }

// ---- reactions ---------------------------------------------------------------------------------

void HumanAI::CanSeeTargetReaction() {
    // The next state's routine resumes the agent. With Action::None the state stays as it was, and
    // a patrol is taken up again by headFor on the next pass.
    if (sky::NavAgent* nav = agent->get()) nav->stop();
    switch (OnPlayerDetection) {
    case Action::Escape: AI_State = State::Escape; break;
    case Action::Attack: AI_State = State::Attack; break;
    case Action::Surrender: AI_State = State::Arrest; break;
    case Action::Chase: AI_State = State::Chase; break;
    case Action::Alert: AI_State = State::Alert; break;
    case Action::None: break;
    }
}

void HumanAI::ApplyDamage(int damage) {
    // A body is past hurting; a hit now would also cancel the removal of its colliders.
    if (*isDead) return;
    // A hit sound is skipped while the source is still playing, so quick hits do not pile up.
    if (sky::SoundSource* s = sound->get(); s && !s->isPlaying()) playOnce(Effects.HitSound);
    const float amount = static_cast<float>(damage);
    // Health stops at 0: a hit of 50 on 30 leaves 0, not -20.
    Health.Health = Health.Health > amount ? Health.Health - amount : 0;
    if (Health.Health <= 0) {
        // Ends the main loop and a shot in progress before DeadState starts. That shot can no
        // longer put out its muzzle flash, so DeadState does it.
        stopAllRoutines();
        AI_State = State::Dead;
        CF_State = CFAI_State::dead;
        startRoutine(DeadState());
        return;
    }
    if (AI_Type == Type::CoverFire) CF_HitReaction();
    else ApplyHitReaction();
}

void HumanAI::takeDamage(const sky::kit::DamageRecord& damage, bool) { ApplyDamage(damage.damageValue); }

void HumanAI::ApplyHitReaction() {
    if (!*isDead) {
        if (sky::Animator* a = anim->get()) a->setTrigger(kHitTrigger);
    }
    // An attacker plays the flinch but fights on; the reactions below are for the other states.
    if (AI_State == State::Attack) return;
    switch (HitReaction) {
    case Reaction::Surrender:
        AI_State = State::Arrest;
        // One arrest per person, however often a surrendered one is hit again.
        if (!*arrestReported_) {
            *arrestReported_ = true;
            OnArrest.raise();
        }
        break;
    case Reaction::Escape: AI_State = State::Escape; break;
    case Reaction::KillCount:
    case Reaction::LevelFail:
    case Reaction::LevelComplete: break;
    // None shares the Alert case, so such an enemy starts searching when hit. The three cases
    // above leave the state alone.
    case Reaction::None:
    case Reaction::Alert: AI_State = State::Alert; break;
    }
}

void HumanAI::CF_HitReaction() {
    if (!*isDead) coverFire_->CF_HitReaction();
}

void HumanAI::ApplyDeathReaction() { OnDeath.raise(); }

// ---- animator ----------------------------------------------------------------------------------

void HumanAI::SetAnimator(AnimatorState animState) {
    *AnimState = animState;
    // These two are recorded in AnimState but leave the bools as they are, so the previous pose
    // goes on.
    if (animState == AnimatorState::Aim || animState == AnimatorState::TakeHit) return;
    sky::Animator* a = anim->get();
    if (!a) return;
    const int on = boolOf(animState);
    if (animState == AnimatorState::Shoot) {
        // AttackState asks for Shoot each frame; once the bool is set there is nothing to rewrite.
        if (a->getBool(kBools[on])) return;
    }
    // One pass sets the chosen bool and clears the rest: Run gives 3, so isRunning is true and the
    // other six are false.
    for (int i = 0; i < static_cast<int>(std::size(kBools)); ++i) a->setBool(kBools[i], i == on);
}

// ---- body --------------------------------------------------------------------------------------

void HumanAI::RagdollTrue() { setRigidBodiesKinematic(true); }
void HumanAI::RagdollFalse() { setRigidBodiesKinematic(false); }

void HumanAI::setRigidBodiesKinematic(bool kinematic) {
    // Emptied first, so a second call does not list the same bodies twice.
    components->clear();
    for (sky::RigidBody* body : entity().getComponentsInChildren<sky::RigidBody>(true)) {
        body->setKinematic(kinematic);
        components->emplace_back(body);
    }
}

void HumanAI::removeColliders() {
    // Colliders on child entities go as well, those of the sensor child included.
    for (sky::Collider* c : entity().getComponentsInChildren<sky::Collider>(true)) scene().destroy(*c);
}

void HumanAI::RemoveComponents() {
    if (sky::NavAgent* nav = agent->get()) {
        nav->setAcceleration(kHaltAcceleration);
        nav->stop();
        scene().destroy(*nav);
    }
    // The sensor's whole entity goes, whereas the agent and the sound source are removed as single
    // components.
    if (AI_SphereSensor* sensor = Sensor->get()) scene().destroy(sensor->entity());
    if (sky::SoundSource* s = sound->get()) scene().destroy(*s);
    // Comes last, after the members above have been read.
    scene().destroy(*this);
}

void HumanAI::playOnce(const std::shared_ptr<const sky::SoundClip>& clip) {
    // A missing source or clip means silence, so callers need not test their effects.
    if (sky::SoundSource* s = sound->get(); s && clip) s->playOneShot(clip);
}
