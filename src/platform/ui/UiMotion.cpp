/*
 * Advances the entrance of each open layer once per frame, telling a fresh opening from a running
 * one by the frame it was last seen.
 */
#include "platform/ui/UiMotion.h"

#include "platform/Engine.h"
#include "platform/ui/UiLayer.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTheme.h"

namespace sky {

void UiMotion::afterLateUpdate(Scene& scene, float) {
    const int64_t frame = clock().frameCount();
    const float dt = clock().unscaledDeltaTime();
    const float seconds = UiTheme::current().motion.dialogSeconds;
    for (UiLayer* layer : UiSystem::layers(scene)) {
        // Last seen at frame 7, a layer runs on at 8 but restarts from 0 at 9.
        if (layer->lastOpenFrame() != frame - 1 && layer->lastOpenFrame() != frame) layer->setAppear(0);
        // Skipped when this frame was already counted, so a second call does not advance it twice.
        if (layer->lastOpenFrame() != frame) layer->setAppear(easeToward(layer->appear(), 1.0f, dt, seconds));
        layer->setLastOpenFrame(frame);
    }
}

} // namespace sky
