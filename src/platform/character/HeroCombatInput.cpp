/*
 * Turns one frame of player input into calls on the hero's other components. The update first
 * hands over a waiting camera request, then sets the movement, and only then, if the controls are
 * not frozen, handles jump, action, attacks and shots. Movement comes from a move-to point when
 * there is one, otherwise from the stick turned into the camera's heading. The components are
 * looked up at each use, so any of them may be absent.
 */
#include "platform/character/HeroCombatInput.h"

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/character/GunHandler.h"
#include "platform/character/HeroController.h"
#include "platform/character/MeleeFighter.h"
#include "platform/character/OrbitCamera.h"
#include "platform/render/ViewCamera.h"

namespace sky::kit {

namespace {
// By path first, then the first descendant with that name at any depth (bones sit deep).
Transform* findPoint(Transform& root, std::string_view name) {
    // A path match wins over the search. The search goes depth first, so with duplicate names a
    // deep match under the first child beats a direct second child.
    if (Transform* t = root.find(name)) return t;
    for (Transform* child : root.children()) {
        if (child->entity().name == name) return child;
        if (Transform* t = findPoint(*child, name)) return t;
    }
    return nullptr;
}
} // namespace

SKY_METHODS(HeroCombatInput) {
    m.add("WeakAttack", &HeroCombatInput::weakAttack);
    m.add("StrongAttack", &HeroCombatInput::strongAttack);
    m.add("PerformAction", &HeroCombatInput::performAction);
    m.add("SetLockInput", &HeroCombatInput::setLockInput);
    m.add("CancelMoveTo", &HeroCombatInput::cancelMoveTo);
}

HeroController* HeroCombatInput::controller() { return entity().getComponent<HeroController>(); }
MeleeFighter* HeroCombatInput::melee() { return entity().getComponent<MeleeFighter>(); }
GunHandler* HeroCombatInput::guns() { return entity().getComponent<GunHandler>(); }

OrbitCamera* HeroCombatInput::followCamera() {
    // Searches only while the link is empty. A camera that orbits something else is not taken.
    if (!camera)
        for (OrbitCamera* c : scene().findObjectsOfType<OrbitCamera>())
            if (c->target.get() == &transform()) {
                camera = c;
                break;
            }
    return camera.get();
}

void HeroCombatInput::update() {
    handOverCameraRequest();
    HeroController* hero = controller();
    VirtualInput& in = sky::input();
    const bool frozen = lockInput || (hero && hero->isDead);
    // Runs even when frozen, because the controller keeps its last input and would walk on without
    // the zero. A move-to point is kept meanwhile and resumes after unlocking.
    if (hero) hero->setMoveInput(frozen ? Vec3(0) : hasMoveToTarget() ? moveToInput() : stickInWorld());
    // A pending equipPressed is not cleared here, so it is carried out at the first update after
    // the freeze ends.
    if (frozen) return;
    if (hero && !jumpButton.empty() && in.buttonDown(jumpButton)) hero->requestJump();

    const bool actionPressed = (!actionButton.empty() && in.buttonDown(actionButton)) ||
                               (!actionKey.empty() && in.keyDown(actionKey)) || equipPressed == kEquipCode;
    if (actionPressed) {
        // Cleared before the action runs, so that a new request made by the action itself survives
        // until the next update.
        if (equipPressed == kEquipCode) equipPressed = 0;
        performAction();
    }
    if (!weakAttackButton.empty() && in.buttonDown(weakAttackButton)) weakAttack();
    if (!strongAttackButton.empty() && in.buttonDown(strongAttackButton)) strongAttack();
    if (GunHandler* g = guns()) {
        if (shotPressed()) g->shoot();
        if (!reloadButton.empty() && in.buttonDown(reloadButton)) g->reload();
    }
}

// Animator hooks may have asked for a camera state after this frame's update.
void HeroCombatInput::lateUpdate() { handOverCameraRequest(); }

void HeroCombatInput::handOverCameraRequest() {
    if (!cameraRequest.changeRequested) return;
    OrbitCamera* cam = followCamera();
    // Without a camera the request stays pending and is tried again at the next call.
    if (!cam) return;
    cameraRequest.changeRequested = false;
    cam->changeState(cameraRequest.stateName, cameraRequest.smooth);
    Transform* point = nullptr;
    if (!cameraRequest.lookAtPointName.empty()) {
        point = findPoint(transform(), cameraRequest.lookAtPointName);
        if (!point) log::warn("HeroCombatInput: no look-at point \"" + cameraRequest.lookAtPointName + "\" on the hero");
    }
    // A null point goes through as well: an empty or unknown name drops the previous look-at
    // point.
    cam->setLookAtPoint(point);
}

Vec3 HeroCombatInput::stickInWorld() const {
    const float h = sky::input().axis(horizontalAxis);
    const float v = sky::input().axis(verticalAxis);
    Vec3 forward(0, 0, 1), right(1, 0, 0);
    // Reads the link as it stands, without the search followCamera() makes; the main camera stands
    // in while it is empty.
    const Transform* view = camera ? &camera->transform() : nullptr;
    if (!view)
        if (const ViewCamera* main = ViewCamera::main()) view = &main->transform();
    if (view) {
        const Vec3 f = math::normalized(math::flat(view->forward()));
        // A view pointing straight up or down has almost no heading once flattened. A usable
        // heading has squared length 1; anything under 0.5 leaves the world axes in place.
        if (math::sqrMagnitude(f) > 0.5f) {
            forward = f;
            // Left-handed: right is up x forward.
            right = glm::cross(math::kUp, f);
        }
    }
    // With the view facing +X, right is (0, 0, -1), so h = 1 and v = 0 walks towards -Z. A full
    // diagonal has length 1.41; setMoveInput cuts it back to 1.
    return right * h + forward * v;
}

Vec3 HeroCombatInput::moveToInput() {
    // Height is left out, so a point above or below the hero still counts as reached.
    const Vec3 to = math::flat(**moveTo_ - transform().position());
    if (math::magnitude(to) <= moveToStopDistance) {
        // Cleared before the event, so a listener can call moveTo with the next point without
        // losing it.
        moveTo_->reset();
        onMoveToReached.raise();
        return Vec3(0);
    }
    return math::normalized(to) * moveToPace;
}

void HeroCombatInput::moveTo(const Vec3& point) { *moveTo_ = point; }
void HeroCombatInput::cancelMoveTo() { moveTo_->reset(); }

bool HeroCombatInput::weakAttack() {
    MeleeFighter* m = melee();
    if (!m) {
        // Warns once, since repeated presses would fill the log.
        if (!*warnedNoMelee_) log::warn("HeroCombatInput on " + entity().path() + ": no melee manager for attacks");
        *warnedNoMelee_ = true;
        return false;
    }
    return m->requestWeakAttack();
}

bool HeroCombatInput::strongAttack() {
    MeleeFighter* m = melee();
    return m && m->requestStrongAttack();
}

bool HeroCombatInput::performAction() {
    HeroController* hero = controller();
    return hero && hero->performCurrentAction();
}

bool HeroCombatInput::shotPressed() const {
    // Tests the lock itself because callers outside update() do not pass its frozen check.
    return !lockInput && !shotButton.empty() && sky::input().buttonDown(shotButton);
}

bool HeroCombatInput::isReloading() const {
    auto* g = entity().getComponent<GunHandler>();
    return g && g->isReloading();
}

} // namespace sky::kit
