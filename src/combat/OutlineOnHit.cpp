/*
 * ShowOutLine starts a coroutine that waits, tints the body parts' materials until GlowTime runs
 * out, waits again and sets them to black. ShowingOutline stays set until the end, so flashes do
 * not overlap.
 */
#include "combat/OutlineOnHit.h"

#include "combat/AiHitFeedback.h"
#include "platform/Engine.h"
#include "platform/render/MeshDrawer.h"

SKY_METHODS(OutlineOnHit) { m.add("ShowOutLine", &OutlineOnHit::ShowOutLine); }

namespace wait = sky::wait;

void OutlineOnHit::awake() { AiHitFeedback::install(); }

void OutlineOnHit::ShowOutLine() {
    if (*ShowingOutline) return;
    *GlowTime = GlowDuration;
    startRoutine(flash());
}

sky::Routine OutlineOnHit::flash() {
    *ShowingOutline = true;
    const float before = waitBeforeStart;
    co_await wait::seconds(before);
    // One renderer a frame: the flash time goes down once per full pass.
    while (*GlowTime > 0) {
        for (const auto& part : bodyparts) {
            // The frame time is the blend factor: a frame of 0.02 seconds gives a colour 2 % of
            // the way from white to black.
            if (sky::MeshDrawer* r = part.get(); r && r->sharedMaterial())
                r->sharedMaterial()->setColor(kRimColor, sky::math::lerp(sky::Color::white(), sky::Color::black(), sky::clock().deltaTime()));
            co_await wait::endOfFrame();
        }
        // Five parts make a pass of six frames, of which only the last is deducted. This wait also
        // keeps the loop yielding when bodyparts is empty.
        co_await wait::endOfFrame();
        *GlowTime -= sky::clock().deltaTime();
    }
    co_await wait::seconds(kResetDelay);
    for (const auto& part : bodyparts)
        if (sky::MeshDrawer* r = part.get(); r && r->sharedMaterial()) r->sharedMaterial()->setColor(kRimColor, sky::Color::black());
    *ShowingOutline = false;
}
