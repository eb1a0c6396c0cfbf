#pragma once
#include <functional>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RayHit.h"

namespace sky {
class Animator;
class Transform;
namespace kit {
class HeroController;
}
}
class ManageCameraStates;

// On the hero: climbing walls of the climbable layers. Three short forward rays (head, chest,
// feet) tell whether a wall is in front and where its edges are.
//
// Scene wiring: the climb button to OnClimbButton; the hero controller's onClimbEndAtBottom to
// CheckGroundDistance (the drop-off on reaching the ground) and its onRevive to EndClimb.
class vClimbManager : public sky::Behaviour {
    SKY_COMPONENT(vClimbManager, sky::Behaviour)
public:
    static inline vClimbManager* instance = nullptr;
    // Set by the tutorial when it runs: a climb-out over the top lets its current step go on.
    static inline std::function<void()> tutorialAutoContinue;

    sky::Ref<sky::Transform> RaycastTop;
    sky::Ref<sky::Transform> RaycastMiddle;
    sky::Ref<sky::Transform> RaycastBottom;
    sky::LayerMask ClimbLayer;
    float RayCastCycle = 0.5f;
    float RayCastDistance = 1;

    sky::RayHit topHit;
    sky::RayHit middleHit;
    sky::RayHit bottomHit;
    bool top = false;
    bool middle = false;
    bool bottom = false;

    // The hero's, taken when the object is created.
    sky::Ref<sky::Animator> anim;
    // The follow camera's, taken at start.
    sky::Ref<ManageCameraStates> camManager;

    bool cangetDown = false;
    float tempTime = 0;
    bool climbing = false;
    bool climbAvailable = false;
    float v = 0;

    void OnClimbButton();
    void StartClimb();
    void AutoClimb();
    void EndClimb();
    void EndTopClimb();
    void EndBottomClimb();
    void CheckGroundDistance();
    void enableGetDown();

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    void castWallRays();
    void climbStep(float dt);
    void updateAvailability();
    void checkEdges();
    void snapToWall();
    void setCameraLock(bool locked);
    void changeCamState(const char* state);
    sky::kit::HeroController* controller() const;
};
