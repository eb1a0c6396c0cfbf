#include "hero/vClimbManager.h"

#include "hero/ManageCameraStates.h"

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

void vClimbManager::OnClimbButton() {}
void vClimbManager::StartClimb() {}
void vClimbManager::AutoClimb() {}
void vClimbManager::EndClimb() {}
void vClimbManager::EndTopClimb() {}
void vClimbManager::EndBottomClimb() {}
void vClimbManager::CheckGroundDistance() {}
void vClimbManager::enableGetDown() { cangetDown = true; }
void vClimbManager::awake() {}
void vClimbManager::start() { instance = this; }
void vClimbManager::update() {}
void vClimbManager::fixedUpdate() {}
void vClimbManager::onDestroy() {
    if (instance == this) instance = nullptr;
}
