/*
 * Runs wall climbing on the results of three forward rays. The rays are cast in update and leave
 * flags and hits in shared fields, which the fixed step reads to move the hero, offer a climb and
 * notice the wall's edges. StartClimb turns gravity and collision off and EndClimb turns them back
 * on; the two edge endings first clear the animator's climbing flag and reach EndClimb through a
 * delayed call. Until that call, climbing stays true although the hero no longer moves by input.
 */
#include "hero/vClimbManager.h"

#include <algorithm>
#include <cmath>

#include "hero/ManageCameraStates.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "platform/character/HeroController.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsQueries.h"

SKY_METHODS(vClimbManager) {
    m.add("OnClimbButton", &vClimbManager::OnClimbButton);
    m.add("StartClimb", &vClimbManager::StartClimb);
    m.add("AutoClimb", &vClimbManager::AutoClimb);
    m.add("EndClimb", &vClimbManager::EndClimb);
    m.add("EndTopClimb", &vClimbManager::EndTopClimb);
    m.add("EndBottomClimb", &vClimbManager::EndBottomClimb);
    m.add("CheckGroundDistance", &vClimbManager::CheckGroundDistance);
    m.add("enableGetDown", &vClimbManager::enableGetDown);
}

namespace {
constexpr const char* kClimbingParameter = "isClimbing";
constexpr const char* kClimbInputParameter = "ClimbInput";
constexpr const char* kClimbOutParameter = "ClimbOutID";
constexpr int kLetGo = 0;
constexpr int kOutOverTop = 1;
constexpr int kOffBottom = 2;

// The edges and the ground hook repeat their step while their condition holds; writing only
// changes keeps the hero's traced animator to one line per change.
void setBool(sky::Animator& a, const char* name, bool value) {
    if (a.getBool(name) != value) a.setBool(name, value);
}
void setInt(sky::Animator& a, const char* name, int value) {
    if (a.getInt(name) != value) a.setInt(name, value);
}
} // namespace

void vClimbManager::awake() {
    if (!anim) anim = entity().getComponent<sky::Animator>();
}

void vClimbManager::start() {
    instance = this;
    if (!camManager) camManager = ManageCameraStates::forHero(entity());
    if (!RaycastTop || !RaycastMiddle || !RaycastBottom)
        sky::log::warn("vClimbManager: a wall ray origin is not set; that ray never sees a wall");
}

void vClimbManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

sky::kit::HeroController* vClimbManager::controller() const {
    return entity().getComponent<sky::kit::HeroController>();
}

void vClimbManager::update() {
    tempTime += sky::clock().deltaTime();
    if (tempTime <= RayCastCycle) return;
    castWallRays();
}

void vClimbManager::castWallRays() {
    const sky::Vec3 forward = transform().forward();
    auto cast = [&](const sky::Ref<sky::Transform>& from, sky::RayHit& hit) {
        if (!from) return false;
        auto h = sky::physics::rayCast(from->position(), forward, RayCastDistance, ClimbLayer);
        // A miss resets the stored hit, so no point from an earlier wall lingers beside a false
        // flag.
        hit = h.value_or(sky::RayHit{});
        return h.has_value();
    };
    top = cast(RaycastTop, topHit);
    middle = cast(RaycastMiddle, middleHit);
    bottom = cast(RaycastBottom, bottomHit);
}

void vClimbManager::fixedUpdate() {
    // Gated on the animator's flag rather than on climbing, so stepping stops as soon as an edge
    // ending clears it.
    if (anim && anim->getBool(kClimbingParameter)) climbStep(sky::clock().fixedDeltaTime());
    updateAvailability();
    if (climbing) checkEdges();
}

void vClimbManager::climbStep(float dt) {
    sky::Animator& a = *anim;
    v = sky::input().axis("Vertical");
    const float input = a.getFloat(kClimbInputParameter);
    // Eases the animator's input toward the stick by a share of the gap: at a 0.02 s step the
    // share is 0.2, so from 0 toward 1 it goes 0.2, then 0.36. The cap of 1 prevents overshoot on
    // long steps.
    float next = input + (v - input) * std::min(1.0f, 10 * dt);
    // The last thousandth is invisible; settling there keeps the hero's trace from a write per step.
    if (std::abs(next - v) < 1e-3f) next = v;
    if (next != input) a.setFloat(kClimbInputParameter, next);
    // Without a wall at the top ray the hero is not moved, though the input above still eases.
    if (!top) return;
    if (v == 0) {
        changeCamState("ClimbFree");
        setCameraLock(false);
        return;
    }
    setCameraLock(true);
    changeCamState("Climb");
    const float groundDistance = a.getFloat(sky::kit::HeroController::kGroundDistanceParameter);
    // Getting down is allowed only once the hero has been more than 1 above the ground; otherwise
    // a climb begun on the ground could end there at once.
    if (!cangetDown && groundDistance > 1) cangetDown = true;
    // Root motion is not applied during the climb, so the animation's speed is turned into a
    // vertical step here.
    const float step = sky::math::magnitude(a.rootMotionVelocity()) * dt;
    sky::Vec3 p = transform().localPosition();
    if (v > 0) p.y += step;
    // Never below the ground: with collisions back on, a capsule inside the ground is thrown out.
    else if (groundDistance > 0) p.y -= std::min(step, groundDistance);
    transform().setLocalPosition(p);
}

void vClimbManager::updateAvailability() {
    if (top && bottom && middle) {
        // Being grounded is needed only to gain availability; it then lasts off the ground until
        // one of the rays loses the wall.
        if (anim && anim->getBool(sky::kit::HeroController::kGroundedParameter)) climbAvailable = true;
    } else {
        climbAvailable = false;
    }
}

// Top and middle hitting without bottom means the wall has ended at the feet; bottom hitting
// without top means the head has passed the upper edge.
void vClimbManager::checkEdges() {
    if (top && !bottom && middle) EndBottomClimb();
    else if (!top && bottom) EndTopClimb();
}

void vClimbManager::StartClimb() {
    if (anim) {
        setBool(*anim, kClimbingParameter, true);
        anim->applyRootMotion = false;
    }
    setCameraLock(true);
    if (sky::kit::HeroController* hero = controller()) {
        hero->isClimbing = true;
        hero->disableGravityAndCollision();
    }
    // The middle ray's hit supplies the wall's position, so without one the hero climbs from where
    // it stands.
    if (middle) snapToWall();
    climbing = true;
    cangetDown = false;
}

// Along world z only, whatever way the wall faces.
void vClimbManager::snapToWall() {
    sky::Vec3 p = transform().position();
    const float dz = middleHit.point.z - p.z;
    const auto* capsule = entity().getComponent<sky::CapsuleCollider>();
    const float r = capsule ? capsule->radius() : 0;
    // Stops one capsule radius short of the wall on the hero's own side: with the wall at z 10 and
    // a radius of 0.3, a hero at 8 goes to 9.7 and one at 12 goes to 10.3.
    p.z += dz > 0 ? dz - r : dz + r;
    transform().setPosition(p);
}

void vClimbManager::AutoClimb() {
    if (climbing || !middle) return;
    sky::log::debug("AutoClimbing");
    StartClimb();
}

void vClimbManager::OnClimbButton() {
    if (climbing) EndClimb();
    else if (climbAvailable) StartClimb();
}

void vClimbManager::EndTopClimb() {
    if (anim) {
        // The climb-out animation carries the hero over the edge.
        anim->applyRootMotion = true;
        setInt(*anim, kClimbOutParameter, kOutOverTop);
        setBool(*anim, kClimbingParameter, false);
    }
    // Gravity and collision stay off for these 3 seconds, while root motion plays the climb-out.
    invoke("EndClimb", 3);
    if (tutorialAutoContinue) tutorialAutoContinue();
}

void vClimbManager::EndBottomClimb() {
    if (anim) {
        setInt(*anim, kClimbOutParameter, kOffBottom);
        setBool(*anim, kClimbingParameter, false);
    }
    invoke("EndClimb", 1);
}

// Ends a climb at once from the button, or finishes an edge ending after its delay, when it also
// sets the out ID back to 0.
void vClimbManager::EndClimb() {
    if (anim) {
        setInt(*anim, kClimbOutParameter, kLetGo);
        setBool(*anim, kClimbingParameter, false);
    }
    setCameraLock(false);
    if (sky::kit::HeroController* hero = controller()) {
        // The controller refuses gravity back while any movement flag is set.
        hero->isClimbing = false;
        hero->enableGravityAndCollision();
    }
    climbing = false;
    cangetDown = false;
}

// Ground contact is ignored until cangetDown is set, so it cannot cancel a climb that has just
// left the ground.
void vClimbManager::CheckGroundDistance() {
    if (cangetDown) EndBottomClimb();
}

void vClimbManager::enableGetDown() { cangetDown = true; }

void vClimbManager::setCameraLock(bool locked) {
    if (!camManager) return;
    if (locked) camManager->LockCam();
    else camManager->UnlockCam();
}

void vClimbManager::changeCamState(const char* state) {
    if (camManager) camManager->ChangeCamState(state);
}
