#pragma once
#include <optional>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneEvent.h"
#include "platform/character/CameraStateRequest.h"
#include "platform/Fresh.h"

namespace sky::kit {

class GunHandler;
class HeroController;
class MeleeFighter;
class OrbitCamera;

// The hero's input: reads the virtual stick, buttons and keys each frame and drives the hero
// controller, the melee manager, the shooter manager and the follow camera. Movement is relative
// to the camera's heading.
class HeroCombatInput : public Behaviour {
    SKY_COMPONENT(HeroCombatInput, Behaviour)
public:
    // The key code (the E key) that the action input treats as a press of the action button.
    static constexpr int kEquipCode = 101;
    // Set to kEquipCode by whoever wants the current trigger action performed at the next check
    // (the game's weapon switcher); cleared when it is done.
    static inline int equipPressed = 0;

    // Freezes the hero's controls: no movement, jump, attack, shot or action while set.
    bool lockInput = false;
    CameraStateRequest cameraRequest;
    // Found when unset: the scene's follow camera that targets this hero.
    Ref<OrbitCamera> camera;

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string jumpButton = "Jump";
    std::string actionButton = "Action";
    std::string actionKey = "e";
    // Buttons that request attacks themselves; empty when something else (the game's attack
    // buttons) makes the requests.
    std::string weakAttackButton = "Attack";
    std::string strongAttackButton = "HeavyAttack";
    std::string shotButton = "Shoot";
    std::string reloadButton = "Reload";

    // Move-to: the hero walks at `moveToPace` of full stick until this close to the point.
    float moveToStopDistance = 0.4f;
    float moveToPace = 0.5f;
    SceneEvent onMoveToReached;

    void update() override;
    void lateUpdate() override;

    // Steers the hero to `point`, overriding the stick until it arrives.
    void moveTo(const Vec3& point);
    void cancelMoveTo();
    bool hasMoveToTarget() const { return moveTo_->has_value(); }
    Vec3 moveToTarget() const { return moveTo_->value_or(Vec3(0)); }

    // One weak (or strong) melee attack from the melee manager; tests no button.
    bool weakAttack();
    bool strongAttack();
    // The action input: performs the hero controller's current trigger action.
    bool performAction();
    // The shot button went down this frame (false while the input is locked).
    bool shotPressed() const;
    bool isReloading() const;

    void setLockInput(bool locked) { lockInput = locked; }

    HeroController* controller();
    MeleeFighter* melee();
    GunHandler* guns();
    OrbitCamera* followCamera();

private:
    Vec3 stickInWorld() const;
    Vec3 moveToInput();
    void handOverCameraRequest();

    Fresh<std::optional<Vec3>> moveTo_;
    Fresh<bool> warnedNoMelee_;
};

} // namespace sky::kit
