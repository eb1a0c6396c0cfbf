#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {
class Entity;
class Scene;
namespace kit {
class HeroCombatInput;
class OrbitCamera;
}
}

// On the follow camera's object, next to the kit's OrbitCamera: the one door through which scripts
// and animator state hooks change the camera's named state. Requests go through the hero's combat
// input, which hands them to the camera at its next update.
class ManageCameraStates : public sky::Behaviour {
    SKY_COMPONENT(ManageCameraStates, sky::Behaviour)
public:
    // The hero's combat input. Unset: the one whose follow camera sits on this object.
    sky::Ref<sky::kit::HeroCombatInput> inputManager;
    // A saved position of this object (only x is restored).
    sky::Vec3 tempRot{0};

    void ChangeCamState(const std::string& state);
    void LockCam();
    void UnlockCam();
    void saveTempTot();
    void changeCamRot();

    void start() override;

    // The follow camera on this object, or null.
    sky::kit::OrbitCamera* followCamera() const;
    // The camera-state switch that serves `hero` (through its follow camera), else the scene's
    // first one; null when the scene has none.
    static ManageCameraStates* forHero(const sky::Entity& hero);
    static ManageCameraStates* inScene(sky::Scene& scene);

private:
    sky::kit::HeroCombatInput* combatInput();
    sky::Fresh<bool> warnedNoInput_;
};
