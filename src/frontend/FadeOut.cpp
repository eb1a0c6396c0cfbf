/*
 * FadeFromBlack blackens the image at once and leaves the fall of its alpha to a routine, whose
 * handle is kept so that a later call can stop it.
 */
#include "frontend/FadeOut.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/ui/UiImage.h"

SKY_METHODS(FadeOut) { m.add("FadeFromBlack", &FadeOut::FadeFromBlack); }

void FadeOut::FadeFromBlack() {
    auto* image = entity().getComponent<sky::UiImage>();
    if (!image) return;
    image->setEnabled(true);
    image->color = sky::Color::black();
    // A new fade replaces one still running.
    stopRoutine(*fading_);
    *fading_ = startRoutine(fade());
}

sky::Routine FadeOut::fade() {
    float elapsed = 0;
    while (elapsed < kSeconds) {
        co_await sky::wait::nextFrame();
        elapsed += sky::clock().deltaTime();
        // After 0.5 seconds alpha is 1 - 0.5 / 2 = 0.75; a last frame ending at 2.1 would give
        // -0.05, which max holds at 0.
        if (auto* image = entity().getComponent<sky::UiImage>()) image->color.a = std::max(0.0f, 1 - elapsed / kSeconds);
    }
}
