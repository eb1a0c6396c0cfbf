#pragma once
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Entity.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/ui/UiText.h"

// The HUD arrow that points from the camera's view toward the current objective, with the
// horizontal distance to it in whole metres. The objective is one static target for the scene:
// levels write playerTargetDestination directly.
class Navigator : public sky::Behaviour {
    SKY_COMPONENT(Navigator, sky::Behaviour)
public:
    static inline Navigator* instance = nullptr;
    // A destroyed target reads as none.
    static inline sky::Ref<sky::Entity> playerTargetDestination;
    // Below this horizontal distance the read-out is hidden.
    static inline float MinDistance = 4;

    // The camera whose view the arrow follows; the main camera when unset.
    sky::Ref<sky::Transform> tpsCamera;
    // Turned in the screen plane.
    sky::Ref<sky::Transform> targetPointing_Arrow;
    // Its parent carries the read-out's background image, shown and hidden with it.
    sky::Ref<sky::UiText> distance_Text;
    // The last target set; a copy has none.
    sky::Fresh<sky::Ref<sky::Entity>> Target_T;
    // Hints for a target far above or below; this arrow only ever hides them.
    sky::Ref<sky::Entity> UpMSG;
    sky::Ref<sky::Entity> DownMSG;

    void SetTarget(sky::Entity* target);
    // The console's form: the first active object with that name or path (none when missing).
    void SetTarget(std::string_view objectName);
    void SetEnemyTarget();
    void SetTargetDistance(float dis);
    void ResetTarget();

    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void hideReadout();
    void showReadout();
    void hideHints();
    sky::Transform* cameraTransform() const;
};
