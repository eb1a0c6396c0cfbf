/*
 * Turns a camera state name into a request on the hero's combat input, and finds the instance that
 * serves a given hero. ChangeCamState does not touch the camera: it fills the input's
 * cameraRequest, while LockCam and UnlockCam write the camera's own flag at once. Apart from that,
 * it saves this object's position and can later restore its x.
 */
#include "hero/ManageCameraStates.h"

#include "platform/Entity.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/OrbitCamera.h"

SKY_METHODS(ManageCameraStates) {
    m.add("ChangeCamState", &ManageCameraStates::ChangeCamState);
    m.add("LockCam", &ManageCameraStates::LockCam);
    m.add("UnlockCam", &ManageCameraStates::UnlockCam);
    m.add("saveTempTot", &ManageCameraStates::saveTempTot);
    m.add("changeCamRot", &ManageCameraStates::changeCamRot);
}

void ManageCameraStates::start() { invoke("saveTempTot", 5); }

sky::kit::OrbitCamera* ManageCameraStates::followCamera() const {
    return entity().getComponent<sky::kit::OrbitCamera>();
}

sky::kit::HeroCombatInput* ManageCameraStates::combatInput() {
    // The search runs only while the reference is empty, and its result is kept. Matching on the
    // camera's object keeps out an input that follows another camera.
    if (!inputManager)
        for (auto* in : scene().findObjectsOfType<sky::kit::HeroCombatInput>())
            if (sky::kit::OrbitCamera* cam = in->followCamera(); cam && &cam->entity() == &entity()) {
                inputManager = in;
                break;
            }
    return inputManager.get();
}

void ManageCameraStates::ChangeCamState(const std::string& state) {
    sky::kit::HeroCombatInput* in = combatInput();
    if (!in) {
        // The flag keeps repeated requests from filling the log; they are still dropped.
        if (!*warnedNoInput_) sky::log::warn("ManageCameraStates: no combat input to ask for camera state \"" + state + "\"");
        *warnedNoInput_ = true;
        return;
    }
    in->cameraRequest.stateName = state;
    in->cameraRequest.smooth = true;
    in->cameraRequest.lookAtPointName.clear();
    // There is one request slot, so a second call before this one is taken replaces its state
    // name.
    in->cameraRequest.changeRequested = true;
}

void ManageCameraStates::LockCam() {
    if (sky::kit::OrbitCamera* cam = followCamera()) cam->lockCamera = true;
}

void ManageCameraStates::UnlockCam() {
    if (sky::kit::OrbitCamera* cam = followCamera()) cam->lockCamera = false;
}

void ManageCameraStates::saveTempTot() { tempRot = transform().position(); }

void ManageCameraStates::changeCamRot() {
    // With a saved x of 3 and the object now at (10, 2, 7), the result is (3, 2, 7).
    const sky::Vec3 p = transform().position();
    transform().setPosition({tempRot.x, p.y, p.z});
}

// Any missing link in the chain from input to camera to switch falls through to the scene-wide
// search.
ManageCameraStates* ManageCameraStates::forHero(const sky::Entity& hero) {
    if (auto* in = hero.getComponent<sky::kit::HeroCombatInput>())
        if (sky::kit::OrbitCamera* cam = in->followCamera())
            if (auto* m = cam->entity().getComponent<ManageCameraStates>()) return m;
    return inScene(hero.scene());
}

ManageCameraStates* ManageCameraStates::inScene(sky::Scene& scene) {
    return scene.findObjectOfType<ManageCameraStates>();
}
