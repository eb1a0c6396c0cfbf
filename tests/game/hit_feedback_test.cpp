// Hit feedback: damage numbers, the rim flash, the dissolve of dead bodies, and the kit AI's damage
// intake showing the first two.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HumanFixture.h"
#include "combat/DissolveOnDeath.h"
#include "combat/HealthTextPopUp.h"
#include "combat/OutlineOnHit.h"
#include "combat/ShowDamageText.h"
#include "platform/Scene.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ViewCamera.h"
#include "platform/ui/TextMesh3D.h"

namespace {

using namespace humantest;
using sky::Vec3;

// Scene builders and popup lookups for the tests below. The lookups go by the name "Popup", which
// the copies are expected to share with their template. The counts reach 0 while the template
// still exists, so the template itself must not be among the scene's listed entities.
class HitFeedbackTest : public HumanTest {
protected:
    static sky::Entity& popupTemplate(sky::Scene& s) {
        sky::Entity& t = s.createTemplate("Popup");
        t.addComponent<sky::TextMesh3D>();
        t.addComponent<HealthTextPopUp>();
        return t;
    }
    // Adds each comparison as 0 or 1. An entity that is destroyed but still listed is left out, so
    // the count drops as soon as a popup is destroyed.
    static int popups(sky::Scene& s) {
        int n = 0;
        for (auto& e : s.entities()) n += e->name == "Popup" && !e->destroyed();
        return n;
    }
    // Takes the last match in list order as the newest popup, which holds while new entities are
    // appended to the list. Returns null when no popup is alive.
    static sky::Entity* lastPopup(sky::Scene& s) {
        sky::Entity* last = nullptr;
        for (auto& e : s.entities())
            if (e->name == "Popup" && !e->destroyed()) last = e.get();
        return last;
    }
    static void camera(sky::Scene& s, const Vec3& at) {
        sky::Entity& cam = s.createEntity("Camera");
        cam.tag = "MainCamera";
        cam.transform().setPosition(at);
        cam.addComponent<sky::ViewCamera>();
    }
    // A kit-driven thug with both feedback behaviours and two body parts sharing one material.
    struct Thug {
        sky::kit::BrawlerAi* ai = nullptr;
        OutlineOnHit* outline = nullptr;
        ShowDamageText* text = nullptr;
        std::shared_ptr<sky::RenderMaterial> skin;
    };
    // Both drawers hold the same material object as t.skin, so a test can read the flash from
    // t.skin alone. The raw pointers belong to the scene and are good only until the next load.
    static Thug thug(sky::Scene& s) {
        Thug t;
        sky::Entity& e = s.createEntity("Thug");
        e.tag = "Enemy";
        t.skin = std::make_shared<sky::RenderMaterial>("Skin", "Rim");
        t.outline = &e.addComponent<OutlineOnHit>();
        for (const char* part : {"Body", "Head"}) {
            auto& r = s.createEntity(part, &e.transform()).addComponent<sky::MeshDrawer>();
            r.setSharedMaterial(t.skin);
            t.outline->bodyparts.emplace_back(&r);
        }
        t.text = &e.addComponent<ShowDamageText>();
        t.text->Text = &popupTemplate(s);
        t.ai = &e.addComponent<sky::kit::BrawlerAi>();
        t.ai->maxHealth = t.ai->currentHealth = 100;
        return t;
    }
};

TEST_F(HitFeedbackTest, ADamageNumberRisesFromTheHitFacingTheCameraAndGoesAfterASecond) {
    ShowDamageText* text = nullptr;
    sky::Entity* original = nullptr;
    load([&](sky::Scene& s) {
        text = &s.createEntity("Enemy").addComponent<ShowDamageText>();
        original = &popupTemplate(s);
        text->Text = original;
        camera(s, {0, 1, -10});
    });
    sky::Scene& s = *sky::engine().scene();
    frames(1);
    const Vec3 hit{0, 1, 0};
    text->ShowText(27, hit);
    EXPECT_EQ(original->getComponent<sky::TextMesh3D>()->text, "27") << "the template keeps the last number";
    sky::Entity* popup = lastPopup(s);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getComponent<sky::TextMesh3D>()->text, "27");
    EXPECT_EQ(popup->transform().position(), hit);
    // The camera is at z = -10 and the hit at z = 0, both at height 1, so the line from camera to
    // popup runs straight along +z. A dot product above 0.999 allows less than 3 degrees of error.
    EXPECT_GT(glm::dot(popup->transform().forward(), Vec3(0, 0, 1)), 0.999f) << "it faces the camera, which reads it along its forward";
    seconds(0.5);
    const Vec3 drift = popup->transform().position() - hit;
    EXPECT_GT(drift.y, 0.1f);
    EXPECT_LT(drift.y, 1.0f);
    EXPECT_LE(std::abs(drift.x), 0.5f);
    EXPECT_LE(std::abs(drift.z), 0.5f);
    text->ShowText(0, hit);
    EXPECT_EQ(lastPopup(s)->getComponent<sky::TextMesh3D>()->text, "0") << "a zero pops up too";
    EXPECT_EQ(popups(s), 2);
    // The first number is now 1.05 s old and the second 0.55 s, so just the second is left. The
    // next half second takes that one past its second as well.
    seconds(0.55);
    EXPECT_EQ(popups(s), 1) << "each lives one second";
    seconds(0.5);
    EXPECT_EQ(popups(s), 0);
    text->Text = nullptr;
    text->ShowText(5, hit);
    frames(1);
    EXPECT_EQ(popups(s), 0) << "no template, no number";
}

TEST_F(HitFeedbackTest, TwoQuickHitsFlashOnceAndShowTwoNumbersAtTheirHitPoints) {
    Thug t;
    load([&](sky::Scene& s) { t = thug(s); });
    sky::Scene& s = *sky::engine().scene();
    frames(2);
    sky::kit::DamageRecord first(12);
    first.hitPosition = {0.2f, 1.5f, 0.3f};
    t.ai->takeDamage(first);
    EXPECT_EQ(lastPopup(s)->getComponent<sky::TextMesh3D>()->text, "12");
    EXPECT_EQ(lastPopup(s)->transform().position(), first.hitPosition);
    seconds(0.05);
    t.ai->takeDamage(sky::kit::DamageRecord(7));
    EXPECT_EQ(popups(s), 2);
    EXPECT_FLOAT_EQ(t.ai->currentHealth, 81) << "the health went down before the feedback";
    int flashes = 0;
    bool lit = false;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        const sky::Color rim = t.skin->getColor(OutlineOnHit::kRimColor);
        // The hasColor test keeps a material whose rim has not been set from counting as lit,
        // whatever getColor returns for it.
        const bool now = t.skin->hasColor(OutlineOnHit::kRimColor) && rim.r > 0.9f;
        // Counts changes from unlit to lit, not lit frames: a run of 0, 1, 1, 0 adds one. A second
        // flash would add another once the rim had gone dark in between.
        flashes += now && !lit;
        lit = now;
    }
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(t.skin->getColor(OutlineOnHit::kRimColor), sky::Color::black()) << "the rim is reset after the flash";
    EXPECT_FALSE(*t.outline->ShowingOutline);
    t.ai->takeDamage(sky::kit::DamageRecord(1));
    seconds(0.15);
    EXPECT_GT(t.skin->getColor(OutlineOnHit::kRimColor).r, 0.9f) << "a hit after the flash flashes again";
}

// The dissolve adds 0.02 every 0.1 s, so fifty steps reach 1.0 in five seconds, after three
// seconds of waiting. The checks are timed to fall between two steps, so a frame of drift does not
// change the expected value.
TEST_F(HitFeedbackTest, ABodyDissolvesInFiftyStepsFromThreeSecondsAfterDeathAndIsGoneAtEight) {
    HumanAI* ai = nullptr;
    DissolveOnDeath* dissolve = nullptr;
    sky::MeshDrawer* skin = nullptr;
    std::shared_ptr<sky::RenderMaterial> cut;
    load([&](sky::Scene& s) {
        ground(s);
        ai = &human(s, "Gunman", {0, 0, 0});
        skin = &s.createEntity("Skin", &ai->transform()).addComponent<sky::MeshDrawer>();
        auto own = std::make_shared<sky::RenderMaterial>("Cloth");
        own->setMainTexture("cloth");
        skin->setSharedMaterial(own);
        cut = std::make_shared<sky::RenderMaterial>("Dissolve", "Dissolve");
        dissolve = &ai->entity().addComponent<DissolveOnDeath>();
        dissolve->disolveMaterial = cut;
        ai->OnDeath.bind(*dissolve, &DissolveOnDeath::DisolveOnDeath);
    });
    sky::Scene& s = *sky::engine().scene();
    frames(2);
    EXPECT_FLOAT_EQ(dissolve->SliceVal, 0.02f);
    EXPECT_FLOAT_EQ(dissolve->wait, 0.1f);
    ai->ApplyDamage(100);
    seconds(2.95);
    EXPECT_FALSE(skin->sharedMaterial()->hasFloat(DissolveOnDeath::kSliceAmount));
    seconds(0.1);
    EXPECT_EQ(skin->sharedMaterial()->shader, "Dissolve");
    EXPECT_EQ(skin->sharedMaterial()->mainTexture(), "cloth") << "the dissolve keeps the body's texture";
    EXPECT_NEAR(skin->sharedMaterial()->getFloat(DissolveOnDeath::kSliceAmount), 0.02f, 1e-5f);
    seconds(2.5);
    // At 5.55 s after death the steps at 3.0, 3.1 and so on up to 5.5 s have run. That is 26
    // steps, and 26 * 0.02 = 0.52. The tolerance allows one step either way.
    EXPECT_NEAR(skin->sharedMaterial()->getFloat(DissolveOnDeath::kSliceAmount), 0.52f, 0.021f);
    seconds(2.3);
    ASSERT_NE(s.find("Gunman"), nullptr);
    // At 7.85 s the count is 49 steps, or 0.98. The body must still be in the scene here, one step
    // before the end.
    EXPECT_NEAR(skin->sharedMaterial()->getFloat(DissolveOnDeath::kSliceAmount), 0.98f, 0.021f);
    seconds(0.55);
    EXPECT_EQ(s.find("Gunman"), nullptr) << "gone about eight seconds after death";
}

} // namespace
