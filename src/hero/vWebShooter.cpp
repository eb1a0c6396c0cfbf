/*
 * Turns one button into aiming, shooting and zipping. While aiming, fixedUpdate refreshes hit,
 * target and CurrentTarget, and OnWebButtonDown acts on the values it finds there. A shot runs as
 * a routine guarded by canShoot. A zip runs on two flags: inFlight from the press on, and doFly
 * once movement may begin, after which update moves the hero until EndFlight. EndFlight undoes
 * what Fly set up, and hands the hero to the climb manager or gives gravity and collision back.
 */
#include "hero/vWebShooter.h"

#include "hero/ManageCameraStates.h"
#include "hero/WebBullet.h"
#include "hero/vClimbManager.h"
#include "hero/vWebRenderer.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/character/OrbitCamera.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/UiImage.h"
#include "state/GameConstants.h"

SKY_METHODS(vWebShooter) {
    m.add("OnWebButtonDown", &vWebShooter::OnWebButtonDown);
    m.add("GetInToAiming", &vWebShooter::GetInToAiming);
    m.add("GetOutOfAiming", &vWebShooter::GetOutOfAiming);
    m.add("ShootWeb", &vWebShooter::ShootWeb);
    m.add("Fly", &vWebShooter::Fly);
    m.add("ActivateWeb", &vWebShooter::ActivateWeb);
    m.add("ActivateMovment", &vWebShooter::ActivateMovment);
    m.add("UnKinematic", &vWebShooter::UnKinematic);
    m.add("PlaySound", &vWebShooter::PlaySound);
    m.add("EndFlight", &vWebShooter::EndFlight);
    m.add("ShootBullet", &vWebShooter::ShootBullet);
}

namespace {

// A miss becomes a zero hit without an entity, so a stored hit does not carry over the previous
// frame's result.
WebRayHit keep(const std::optional<sky::RayHit>& h) {
    if (!h) return {};
    return {h->point, h->normal, h->distance, sky::Ref<sky::Entity>(h->entity)};
}

} // namespace

sky::Color vWebShooter::crosshairColor(Target kind) {
    switch (kind) {
    case Target::Building: return sky::Color::green();
    case Target::Enemy: return sky::Color::red();
    case Target::None: break;
    }
    return sky::Color::white();
}

void vWebShooter::start() {
    instance = this;
    cam = sky::ViewCamera::main(scene());
    anim = entity().getComponent<sky::Animator>();
    // A camera set in the scene wins, then the one the combat input uses, then one found by
    // searching the scene.
    if (!followCamera) {
        if (auto* input = entity().getComponent<sky::kit::HeroCombatInput>()) followCamera = input->followCamera();
        if (!followCamera) followCamera = scene().findObjectOfType<sky::kit::OrbitCamera>();
    }
    if (!WebObject) sky::log::warn("vWebShooter: no web projectile template; shots will fire nothing");
    if (!headRayCast) sky::log::warn("vWebShooter: no head point; zips will not stop at walls");
}

void vWebShooter::onEnable() {
    // A shot whose routine died with the hero switched off would otherwise lock the web for good.
    if (!canShoot && !shot_->running()) canShoot = true;
}

void vWebShooter::onDestroy() {
    if (instance == this) instance = nullptr;
}

// --- aim ------------------------------------------------------------------------------------

void vWebShooter::fixedUpdate() {
    // The aim is frozen during a zip because zipStep steers by hit.point and target every frame; a
    // fresh ray would move the destination under way.
    if (Aiming && !inFlight) trackAim();
}

void vWebShooter::trackAim() {
    if (animBool("Swing")) {
        GetOutOfAiming();
        return;
    }
    // The reference can be empty, so the main camera is looked up again. If there is still none,
    // the aim counts as a miss.
    if (!cam) cam = sky::ViewCamera::main(scene());
    std::optional<sky::RayHit> aimed;
    if (const sky::ViewCamera* c = cam.get())
        aimed = sky::physics::rayCast(c->transform().position(), c->transform().forward(), flyDistance, Raycastlayer);
    hit = keep(aimed);
    // With the default minDistance of 10, a wall at 8 or at exactly 10 gives no target, although
    // hit still records it.
    if (!aimed || aimed->distance <= minDistance) CurrentTarget = Target::None;
    else if (BuildingLayer.contains(aimed->entity->layer)) CurrentTarget = Target::Building;
    else if (EnemyLayer.contains(aimed->entity->layer)) CurrentTarget = Target::Enemy;
    else CurrentTarget = Target::None;
    // The zero vector doubles as the mark for no target, which turnTowardHigherTarget tests for.
    target = CurrentTarget == Target::None ? sky::Vec3(0) : aimed->point;
    if (sky::Entity* sprite = AimSprite.get())
        if (auto* image = sprite->getComponent<sky::UiImage>()) image->color = crosshairColor(CurrentTarget);
    turnTowardHigherTarget();
}

void vWebShooter::turnTowardHigherTarget() {
    if (target == sky::Vec3(0) || climbing()) return;
    // Only a hero standing still is turned: the stick owns the heading otherwise.
    if (sky::input().axis("Horizontal") != 0 || sky::input().axis("Vertical") != 0) return;
    // Only a target above the hero's own position turns the hero; one level with it or lower
    // leaves the heading alone.
    if (target.y <= transform().position().y) return;
    faceFlat(target);
}

void vWebShooter::GetInToAiming() {
    changeCamState(kAimCameraState);
    setCrosshair(true);
    Aiming = true;
}

void vWebShooter::GetOutOfAiming() {
    // Leaving aim would release the camera lock that the zip holds, so the request is ignored
    // until EndFlight has cleared inFlight.
    if (inFlight) return;
    setCameraLock(false);
    changeCamState(kDefaultCameraState);
    setCrosshair(false);
    Aiming = false;
}

void vWebShooter::OnWebButtonDown() {
    if (climbing() || grounded()) {
        if (!Aiming) {
            GetInToAiming();
            return;
        }
        if (CurrentTarget == Target::Enemy) {
            ShootWeb();
            return;
        }
        // LEVELNO counts from 0, so index 3 is the fourth level. Below that, a press on a building
        // falls through and leaves aim.
        if (CurrentTarget == Target::Building && GameConstants::LEVELNO >= kFirstZipLevel) {
            Fly();
            return;
        }
    }
    // Reached by a press in mid-air, by a press with nothing targeted, and by a building press on
    // the early levels.
    GetOutOfAiming();
}

// --- shot -----------------------------------------------------------------------------------

void vWebShooter::ShootWeb() {
    if (!canShoot) return;
    // Locks out further shots until the routine ends, 0.6 + 0.25 = 0.85 seconds later.
    canShoot = false;
    if (sky::Animator* a = anim.get()) a->setTrigger("WebShoot");
    invoke("PlaySound", kShotDelay);
    const sky::Transform* hand = WebShootingPoint.get();
    // The direction is fixed at the press. The projectile appears 0.6 seconds later wherever the
    // hand is by then, but still flies along this line. With the target at (0, 5, 20) and the hand
    // at (0, 2, 0), dir is (0, 3, 20); launch reduces it to a unit vector.
    dir = target - (hand ? hand->position() : transform().position());
    *shot_ = startRoutine(ShootBullet());
}

sky::Routine vWebShooter::ShootBullet() {
    co_await sky::wait::seconds(kShotDelay);
    PlaySound();
    if (const sky::Entity* original = WebObject.get()) {
        const sky::Transform& from = WebShootingPoint ? *WebShootingPoint : transform();
        sky::Entity& projectile = scene().instantiate(*original, from.position(), from.rotation());
        if (auto* bullet = projectile.getComponentInChildren<WebBullet>()) {
            // Set before launch, so the bullet knows its layers and damage before it starts to
            // move.
            bullet->DamageLayer = EnemyLayer;
            bullet->damage = damageToEnemy;
        }
        launch(projectile);
    }
    co_await sky::wait::seconds(kShotRecovery);
    // The lock is released even when there was no template or no rigid body, so a failed shot does
    // not block the next one.
    canShoot = true;
}

void vWebShooter::launch(sky::Entity& projectile) {
    // A projectile that cannot be launched stays where it appeared; the shot goes on.
    auto* rb = projectile.getComponentInChildren<sky::RigidBody>();
    if (!rb) {
        sky::log::warn("vWebShooter: web projectile \"" + projectile.name + "\" has no rigid body to launch");
        return;
    }
    // A kinematic body does not respond to forces, so this must precede the push. The push is a
    // velocity change, which makes the speed 50 whatever the projectile's mass.
    rb->setKinematic(false);
    rb->addForce(sky::math::normalized(dir) * kShotSpeed, sky::ForceMode::VelocityChange);
}

void vWebShooter::PlaySound() {
    if (sky::SoundSource* audio = WebAudio.get(); audio && audio->clip) audio->playOneShot(audio->clip);
}

// --- zip ------------------------------------------------------------------------------------

void vWebShooter::Fly() {
    if (inFlight) return;
    setCameraLock(true);
    sky::kit::HeroController* hero = controller();
    if (hero) hero->isFlying = true;
    faceFlat(hit.point);
    // climbing() is true only when a climb manager exists, so the pointer needs no check of its
    // own. A hero on a wall must let go before the zip can carry it off.
    if (climbing()) vClimbManager::instance->EndClimb();
    else *lookAtRequest_ = hit.point;
    setCrosshair(false);
    if (hero) {
        // Stays in force until EndFlight, which restores both unless a climb has begun.
        hero->disableGravityAndCollision();
        hero->jumpAirControl = false;
    }
    if (sky::Animator* a = anim.get()) {
        a->setTrigger("WebShootFly");
        a->setBool("isFlying", true);
    }
    // Set at the press, well before any movement: the web line follows after 1 second and doFly
    // after 2. Until then update does nothing, but a second Fly is already refused.
    inFlight = true;
    invoke("ActivateWeb", kWebLineDelay);
    invoke("ActivateMovment", kMovementDelay);
    // Only zipStep advances this, so it measures time in motion and leaves out the two seconds of
    // waiting.
    currentTime = 0;
}

void vWebShooter::ActivateWeb() {
    if (vWebRenderer::instance) vWebRenderer::instance->ShowFlyWeb(hit.point);
}

void vWebShooter::ActivateMovment() { doFly = true; }

void vWebShooter::UnKinematic() {
    if (sky::RigidBody* rb = body()) rb->setKinematic(false);
}

void vWebShooter::update() {
    if (inFlight && doFly) zipStep(sky::clock().deltaTime());
}

void vWebShooter::zipStep(float dt) {
    currentTime += dt;
    std::optional<sky::RayHit> probe;
    if (const sky::Transform* head = headRayCast.get())
        probe = sky::physics::rayCast(head->position(), head->forward(), HeadRayCastDistance, BuildingLayer);
    // Stored on each step, hit or miss, so headHit describes the current step.
    headHit = keep(probe);
    if (probe) {
        // A wall right at the start only halts the hero; after a moment it ends the zip.
        if (currentTime > TimeBeforeRayCast) {
            EndFlight();
            doFly = false;
        }
        // While the probe hits, the hero does not advance. With TimeBeforeRayCast at 0.2, a wall
        // met in the first 0.2 seconds holds it in place, and the first step past that ends the
        // zip.
        return;
    }
    if (sky::Entity* flyCam = FlyingCam.get()) flyCam->setActive(true);
    if (sky::math::distance(transform().position(), hit.point) < kArrivalDistance) EndFlight();
    faceFlat(target);
    // Covers a share of what is left, so the hero slows down as it nears the point. With dt 0.02
    // the share is 0.04: from 50 away it moves 2, from 10 away only 0.4. It would never quite get
    // there, which is why kArrivalDistance ends the zip.
    transform().setPosition(sky::math::lerp(transform().position(), hit.point, kZipPace * dt));
}

void vWebShooter::EndFlight() {
    // Holds the body still while the zip hands over; the UnKinematic call scheduled below frees it
    // half a second later.
    if (sky::RigidBody* rb = body()) rb->setKinematic(true);
    inFlight = false;
    doFly = false;
    if (sky::Entity* flyCam = FlyingCam.get()) flyCam->setActive(false);
    if (vWebRenderer::instance) vWebRenderer::instance->HideFlyWeb();
    if (sky::Animator* a = anim.get()) a->setBool("isFlying", false);
    sky::kit::HeroController* hero = controller();
    if (hero) {
        hero->isFlying = false;
        hero->jumpAirControl = true;
    }
    // Must run before the climbing() test below, since its outcome decides who restores gravity
    // and collision.
    if (vClimbManager::instance) vClimbManager::instance->AutoClimb();
    // Without a wall to hold on to, the hero must not hang in the air with gravity off and
    // falling through floors: the climb that would have restored them did not start.
    if (hero && !climbing()) hero->enableGravityAndCollision();
    invoke("UnKinematic", kKinematicAfterZip);
    // Comes after inFlight is cleared, because GetOutOfAiming returns at once during a flight and
    // would leave the camera locked and Aiming set.
    GetOutOfAiming();
}

void vWebShooter::onAnimatorIk() {
    auto& request = *lookAtRequest_;
    if (!request) return;
    if (sky::Animator* a = anim.get(); a && a->inIkPass()) {
        a->setLookAtPosition(*request);
        a->setLookAtWeight(1);
    }
    // The request is used once: it is dropped after this call, so the look does not persist unless
    // Fly asks again.
    request.reset();
}

// --- helpers --------------------------------------------------------------------------------

void vWebShooter::faceFlat(const sky::Vec3& point) {
    const sky::Vec3 p = transform().position();
    // The point is taken at the hero's own height, so the hero turns about the vertical axis
    // without tilting. From height 2, a point at (5, 30, 8) is faced as (5, 2, 8).
    transform().lookAt({point.x, p.y, point.z});
}

void vWebShooter::setCrosshair(bool shown) {
    if (sky::Entity* sprite = AimSprite.get()) sprite->setActive(shown);
}

void vWebShooter::setCameraLock(bool locked) {
    if (sky::kit::OrbitCamera* c = followCamera.get()) c->lockCamera = locked;
}

void vWebShooter::changeCamState(const char* state) {
    if (ManageCameraStates* states = ManageCameraStates::forHero(entity())) states->ChangeCamState(state);
}

bool vWebShooter::animBool(const char* name) {
    const sky::Animator* a = anim.get();
    // The parameter is looked up first, so an animator without it reads as false.
    return a && a->hasParameter(name) && a->getBool(name);
}

bool vWebShooter::grounded() {
    // The animator's parameter takes precedence; the controller is asked only when it is missing.
    // With neither, the hero counts as airborne.
    if (const sky::Animator* a = anim.get(); a && a->hasParameter("IsGrounded")) return a->getBool("IsGrounded");
    const sky::kit::HeroController* hero = controller();
    return hero && hero->isGrounded;
}

bool vWebShooter::climbing() const { return vClimbManager::instance && vClimbManager::instance->climbing; }

sky::kit::HeroController* vWebShooter::controller() const {
    return entity().getComponent<sky::kit::HeroController>();
}

sky::RigidBody* vWebShooter::body() const { return entity().getComponent<sky::RigidBody>(); }
