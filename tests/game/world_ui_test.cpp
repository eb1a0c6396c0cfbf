// The interface drawn in the world: the enemies' outlined health bars and the damage numbers' pop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HumanFixture.h"
#include "combat/HealthTextPopUp.h"
#include "combat/ShowDamageText.h"
#include "content/WorldBarPrefab.h"
#include "platform/Scene.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/TextMesh3D.h"

namespace {

using namespace humantest;
using sky::Vec3;

class WorldUiTest : public HumanTest {};

// A box drawer's extent in world space (the bars are built unturned here).
struct Extent {
    // Opposite corners, with min at or below max on each axis as long as the drawer's scale is not
    // negative.
    Vec3 min, max;
};
// Takes half the world scale to either side of the centre, which assumes a mesh one unit wide: at
// x 0 with scale 0.8 the extent runs from -0.4 to 0.4. The entity must carry a MeshDrawer, as the
// pointer is used at once.
Extent extentOf(const sky::Entity& e) {
    const sky::Transform& t = e.getComponent<sky::MeshDrawer>()->transform();
    const Vec3 centre = t.position(), half = t.lossyScale() * 0.5f;
    return {centre - half, centre + half};
}
const sky::Entity& child(const sky::Entity& parent, const char* name) {
    const sky::Transform* t = parent.transform().find(name);
    EXPECT_NE(t, nullptr) << name;
    return t->entity();
}

TEST_F(WorldUiTest, ADamageNumbersPopGrowsFromSmallPastItsSizeAndSettlesExactlyAtIt) {
    HealthTextPopUp* made = nullptr;
    load([&](sky::Scene& s) { made = &s.createEntity("Popup").addComponent<HealthTextPopUp>(); });
    HealthTextPopUp& pop = *made;
    // The peak sits at half the pop's length, so the loop below meets it at step 25 of 50.
    const float half = pop.popSeconds / 2;
    EXPECT_FLOAT_EQ(pop.popScale(0), HealthTextPopUp::kPopStart) << "small, not invisible, on its first frame";
    // A time before the start is held at the starting scale and not extrapolated below it.
    EXPECT_FLOAT_EQ(pop.popScale(-1), HealthTextPopUp::kPopStart);
    EXPECT_FLOAT_EQ(pop.popScale(half), pop.popPeak) << "the overshoot";
    EXPECT_EQ(pop.popScale(pop.popSeconds), 1.0f) << "its own size, exactly";
    EXPECT_EQ(pop.popScale(10), 1.0f);
    float last = pop.popScale(0);
    for (int i = 1; i <= 50; ++i) {
        const float s = pop.popScale(pop.popSeconds * static_cast<float>(i) / 50);
        // GE and LE let neighbouring samples be equal, so a flat stretch near the peak passes.
        // Step 25 still counts as rising, and step 26 is the first compared as settling.
        if (i <= 25) EXPECT_GE(s, last) << "rising until the peak, step " << i;
        else EXPECT_LE(s, last) << "settling after it, step " << i;
        EXPECT_LT(std::abs(s - last), 0.12f) << "eased, no jump, step " << i;
        last = s;
    }
    // Time 0 would give kPopStart for a usable length, so 1 shows that the length was rejected.
    // NaN needs its own case because it compares false with everything, and a plain "not above
    // zero" test written as popSeconds <= 0 would let it through.
    for (float length : {0.0f, -0.3f, std::numeric_limits<float>::quiet_NaN()}) {
        pop.popSeconds = length;
        EXPECT_EQ(pop.popScale(0), 1.0f) << "no pop for a length of " << length;
    }
}

TEST_F(WorldUiTest, ADamageNumberPopsInGameTimeAndEndsAtTheTemplatesSize) {
    ShowDamageText* text = nullptr;
    sky::Entity* original = nullptr;
    load([&](sky::Scene& s) {
        text = &s.createEntity("Enemy").addComponent<ShowDamageText>();
        original = &s.createTemplate("Popup");
        original->addComponent<sky::TextMesh3D>();
        original->addComponent<HealthTextPopUp>();
        // A size other than 1 tells a pop that multiplies the template's scale from one that
        // writes its own value over it.
        original->transform().setLocalScale(Vec3(2));
        text->Text = original;
    });
    frames(1);
    // The second round would start from a wrong size if the first had changed the template.
    for (int round = 0; round < 2; ++round) {
        text->ShowText(12, {0, 1, 0});
        sky::Entity* popup = nullptr;
        // The template has the same name as its copies, so it is left out by address, and popups
        // already destroyed are skipped too.
        for (auto& e : sky::engine().scene()->entities())
            if (e->name == "Popup" && !e->destroyed() && e.get() != original) popup = e.get();
        ASSERT_NE(popup, nullptr);
        frames(1);
        EXPECT_LT(popup->transform().localScale().x, 2.0f) << "small as it appears, round " << round;
        seconds(0.08);
        EXPECT_GT(popup->transform().localScale().x, 2.0f) << "past its size at the peak, round " << round;
        seconds(0.3);
        EXPECT_EQ(popup->transform().localScale(), Vec3(2)) << "settled at the template's size, round " << round;
        EXPECT_EQ(original->transform().localScale(), Vec3(2)) << "the template itself never pops";
        seconds(1);
    }
}

TEST_F(WorldUiTest, AHealthBarsOutlineRingsTheTrackAndTheFillKeepsItsLeftEndAtEveryShare) {
    content::WorldBar bar;
    load([&](sky::Scene& s) { bar = content::buildWorldBar(s.createEntity("Enemy"), "HealthBG", "HealthBar", {0, 2, 0}, 0.8f); });
    ASSERT_TRUE(bar.root && bar.pivot);
    const Extent outline = extentOf(child(*bar.root, "Outline"));
    const Extent track = extentOf(child(*bar.root, "Track"));
    const float edge = content::kWorldBarEdge;
    EXPECT_NEAR(track.min.x - outline.min.x, edge, 1e-5f);
    EXPECT_NEAR(outline.max.x - track.max.x, edge, 1e-5f);
    EXPECT_NEAR(track.min.y - outline.min.y, edge, 1e-5f);
    EXPECT_NEAR(outline.max.y - track.max.y, edge, 1e-5f);
    EXPECT_NEAR(track.max.x - track.min.x, 0.8f, 1e-5f);
    for (float share : {1.0f, 0.5f, 0.1f}) {
        // Scaling the pivot shrinks its child towards the pivot's origin, so the pivot has to sit
        // on the track's +x end. At share 0.5 the fill is 0.4 wide and covers the track from max.x
        // - 0.4 to max.x.
        bar.pivot->transform().setLocalScale({share, 1, 1});
        const Extent fill = extentOf(child(*bar.pivot, "FillMesh"));
        // Local +x is the viewer's left once the root faces the camera.
        EXPECT_NEAR(fill.max.x, track.max.x, 1e-5f) << "the left end seen from the camera stays, at " << share;
        EXPECT_NEAR(fill.max.x - fill.min.x, 0.8f * share, 1e-5f) << share;
        EXPECT_NEAR(fill.min.y, track.min.y, 1e-5f);
        EXPECT_NEAR(fill.max.y, track.max.y, 1e-5f);
        // The root's +z faces the camera: each layer wholly in front of the one behind it.
        EXPECT_GT(fill.min.z, track.max.z) << share;
    }
    // Strict comparison: layers that touched in depth could flicker against each other.
    EXPECT_GT(track.min.z, outline.max.z);
}

} // namespace
