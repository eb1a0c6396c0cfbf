#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RayHit.h"

namespace sky {
class LineDrawer;
class Transform;
}

// On the hero: the one web line, either the zip web (from webPoint to the zip's destination) or
// the swing web (from the hand straight up to a swing hook). Its texture is jittered every frame
// so the web shimmers.
class vWebRenderer : public sky::Behaviour {
    SKY_COMPONENT(vWebRenderer, sky::Behaviour)
public:
    // Set when the object is created.
    static inline vWebRenderer* instance = nullptr;
    // How far up a swing web may reach.
    static constexpr float kSwingReach = 1000;

    sky::LayerMask SwingHookLayer;
    // The hand: start of the swing web.
    sky::Ref<sky::Transform> webShootPoint;
    // Start of the zip web.
    sky::Ref<sky::Transform> webPoint;
    // Its enabled flag is the web's visibility.
    sky::Ref<sky::LineDrawer> line;
    sky::Vec3 HitPoint{0};
    bool flyweb = false;
    sky::RayHit hit;
    // Kept between casts: a cast that finds nothing reuses it.
    sky::Vec3 webTargetposition{0};

    // armID is accepted for the animation events that pass it; it is not used.
    void DrawWeb(int armID);
    void ShowFlyWeb(sky::Vec3 hit);
    void HideFlyWeb();
    void OffWebLine();

    void awake() override;
    void update() override;
    void onDestroy() override;

    // A fresh shimmer step, uniform in [-0.01, 0.05].
    static float jitter();

private:
    void followStart(const sky::Transform* start);
};
