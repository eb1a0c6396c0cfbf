/*
 * Runs the hero's web swing from the button press to its end. SwingButtonDown launches the body,
 * sets the animator and controller flags, turns gravity off and locks the camera. While the swing
 * lasts, update probes for a wall ahead of the head, and a hit ends it through ExitSwingToClimb;
 * ExitSwing is the ending that falls and gives back gravity, camera and lock-on. A new swing needs
 * both isSwinging clear and cangetInput set, and the latter returns after a delay counted from the
 * press, not from the swing's end.
 */
#include "hero/VSwingManager.h"

#include <cmath>
#include <string>

#include "combat/LockOn_Target.h"
#include "hero/vWebRenderer.h"
#include "hero/vWebShooter.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/animation/Animator.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/character/OrbitCamera.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/RigidBody.h"

// unlockInput and resetFalling are also started by name through invoke below, so a rename has to
// change both strings.
SKY_METHODS(VSwingManager) {
    m.add("SwingButtonDown", &VSwingManager::SwingButtonDown);
    m.add("ExitSwing", &VSwingManager::ExitSwing);
    m.add("ExitSwingToClimb", &VSwingManager::ExitSwingToClimb);
    m.add("unlockInput", &VSwingManager::unlockInput);
    m.add("resetFalling", &VSwingManager::resetFalling);
    m.add("UnKinematic", &VSwingManager::UnKinematic);
}

namespace {
void offWebLine() {
    if (vWebRenderer::instance) vWebRenderer::instance->OffWebLine();
}
} // namespace

// Only x carries over; the old y and z are replaced. A hero moving at (3, -8, 5) leaves with (3,
// kLaunchUp, kLaunchForward) at or below kHighestUpwardLaunch, and with (3, 0, kLaunchForward)
// above it, which keeps a run of swings from being pushed ever higher.
sky::Vec3 VSwingManager::launchVelocity(const sky::Vec3& current, float y) {
    return {current.x, y <= kHighestUpwardLaunch ? kLaunchUp : 0.0f, kLaunchForward};
}

void VSwingManager::start() {
    instance = this;
    if (!animator) animator = entity().getComponent<sky::Animator>();
    if (!rb) rb = entity().getComponent<sky::RigidBody>();
    // The camera this hero's input follows comes first; the scene-wide search is the fallback.
    if (!followCamera) {
        if (auto* input = entity().getComponent<sky::kit::HeroCombatInput>()) followCamera = input->followCamera();
        if (!followCamera) followCamera = scene().findObjectOfType<sky::kit::OrbitCamera>();
    }
    if (!headRayCast) sky::log::warn("VSwingManager: no head point; swings will not stop at walls");
}

void VSwingManager::onDestroy() {
    // Clears only its own registration, so a manager that started later and took over stays
    // registered.
    if (instance == this) instance = nullptr;
}

sky::kit::HeroController* VSwingManager::controller() const {
    return entity().getComponent<sky::kit::HeroController>();
}

void VSwingManager::SwingButtonDown() {
    const bool zipping = vWebShooter::instance && vWebShooter::instance->inFlight;
    if (isSwinging || zipping || !cangetInput) return;
    cangetInput = false;
    isSwinging = true;
    if (sky::Animator* a = animator.get()) {
        a->setTrigger("doSwing");
        a->applyRootMotion = true;
        // The previous swing's delayed resetFalling may not have run yet, so the flag is cleared
        // here too.
        a->setBool("FallingFromSwing", false);
        a->setBool("Swing", true);
    }
    if (sky::RigidBody* body = rb.get()) body->setVelocity(launchVelocity(body->velocity(), transform().position().y));
    if (sky::kit::HeroController* hero = controller()) {
        hero->isSwinging = true;
        hero->disableGravityAndCollision();
    }
    setCameraLockAndLockOn(true);
    invoke("unlockInput", kInputLock);
}

void VSwingManager::update() {
    if (isSwinging && probeWall()) {
        sky::log::debug(kDebugWallEnd);
        ExitSwingToClimb();
    }
}

// Without a head point there is never a wall, and the swing goes on. headHit is rewritten by each
// cast, and a miss leaves a default hit in it, not the last wall.
bool VSwingManager::probeWall() {
    const sky::Transform* head = headRayCast.get();
    if (!head) return false;
    auto h = sky::physics::rayCast(head->position(), head->forward(), HeadRayCastDistance, headlayer);
    headHit = h.value_or(sky::RayHit{});
    return h.has_value();
}

// Gravity, the camera's lock and the lock-on stay as the swing left them: the wall's climb
// (or a later fall) gives them back.
void VSwingManager::ExitSwingToClimb() {
    isSwinging = false;
    if (sky::Animator* a = animator.get()) a->setBool("Swing", false);
    if (sky::kit::HeroController* hero = controller()) hero->isSwinging = false;
    offWebLine();
}

void VSwingManager::ExitSwing() {
    // Where each swing lets go: how far a run of swings carried the hero.
    const sky::Vec3 at = transform().position();
    sky::log::debug("Swing ended at " + std::to_string(static_cast<int>(std::lround(at.x))) + " " +
                    std::to_string(static_cast<int>(std::lround(at.y))) + " " + std::to_string(static_cast<int>(std::lround(at.z))));
    isSwinging = false;
    if (sky::Animator* a = animator.get()) {
        a->setBool("Swing", false);
        a->setBool("FallingFromSwing", true);
    }
    if (sky::kit::HeroController* hero = controller()) {
        // The controller refuses gravity back while any movement flag is set.
        hero->isSwinging = false;
        hero->enableGravityAndCollision();
    }
    offWebLine();
    setCameraLockAndLockOn(false);
    // The falling flag stays up for kFallingTime, then resetFalling drops it.
    invoke("resetFalling", kFallingTime);
}

void VSwingManager::setCameraLockAndLockOn(bool swinging) {
    sky::kit::OrbitCamera* cam = followCamera.get();
    if (!cam) return;
    cam->lockCamera = swinging;
    sky::Transform* target = cam->target.get();
    // The lock-on is looked for on the camera's target, not on this object.
    auto* lockOn = target ? target->entity().getComponent<LockOn_Target>() : nullptr;
    if (!lockOn) return;
    // Records that the swing itself switched the lock-on off. One that was already off, as in
    // ModeSwitcher's shooter mode, is not recorded, so the swing's end does not switch it on.
    if (swinging && lockOn->enabled()) {
        lockOn->setEnabled(false);
        *lockOnTaken_ = true;
    } else if (!swinging && *lockOnTaken_) {
        lockOn->setEnabled(true);
        *lockOnTaken_ = false;
    }
}

void VSwingManager::unlockInput() { cangetInput = true; }

void VSwingManager::resetFalling() {
    if (sky::Animator* a = animator.get()) a->setBool("FallingFromSwing", false);
}

void VSwingManager::UnKinematic() {
    if (sky::RigidBody* body = rb.get()) body->setKinematic(false);
}
