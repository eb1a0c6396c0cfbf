// The human AI's sensor, floating health bar and dropped attachments.
#include <gtest/gtest.h>

#include "HumanFixture.h"
#include "enemies/AIAttachment.h"
#include "enemies/AI_Health.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ViewCamera.h"

namespace {

using namespace humantest;
using sky::Vec3;
using S = HumanAI::State;

class HumanPartsTest : public HumanTest {
protected:
    // A tagged body the sensor can notice.
    static sky::Entity& marker(sky::Scene& s, const std::string& name, const Vec3& at, const std::string& tag = "Player") {
        sky::Entity& e = s.createEntity(name);
        e.tag = tag;
        e.transform().setPosition(at);
        // Kinematic, so gravity does not pull the marker away and it stays where a test puts it.
        // The capsule is centred half its height up, which makes it stand on the entity's origin.
        e.addComponent<sky::RigidBody>().setKinematic(true);
        e.addComponent<sky::CapsuleCollider>(0.3f, 1.8f, Vec3(0, 0.9f, 0));
        return e;
    }
    // A human who does nothing on sight, so only the sensor acts.
    static HumanAI& watcher(sky::Scene& s) {
        // The detection distance is set before the first frame, because the sensor takes its
        // radius from it: 6 here. Targets at 30 m are therefore well outside and those at 2 or 3 m
        // inside.
        HumanOptions o;
        o.type = HumanAI::Type::Civilian;
        HumanAI& ai = human(s, "Watcher", {0, 0, 0}, o);
        ai.Detection.maxDetectDistance = 6;
        return ai;
    }
    // Dereferences the sensor unchecked, so it must exist already. The tests run a few frames
    // after loading before they call this.
    static AI_SphereSensor& sensorOf(HumanAI& ai) { return *ai.Sensor->get(); }
};

// ---- sensor ------------------------------------------------------------------------------------

TEST_F(HumanPartsTest, TheSensorIsAChildTriggerOfTheSightRangeOnTheSensorLayer) {
    HumanAI* ai = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        ai = &watcher(s);
    });
    frames(2);
    sky::Transform* child = ai->transform().find("Sensor");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->entity().layer, sky::Layers::kSensor);
    EXPECT_EQ(child->localPosition(), Vec3(0));
    auto* sphere = child->entity().getComponent<sky::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FLOAT_EQ(sphere->radius(), 6);
    EXPECT_EQ(&sensorOf(*ai), child->entity().getComponent<AI_SphereSensor>());
    EXPECT_FLOAT_EQ(agent(*ai).stoppingDistance(), 2) << "an agent without a stopping distance gets 2 m";
}

TEST_F(HumanPartsTest, TheSensorTakesOneTargetAtATimeAndTheNextOnlyWhenTheFirstHasLeft) {
    HumanAI* ai = nullptr;
    sky::Entity* first = nullptr;
    sky::Entity* second = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        ai = &watcher(s);
        // The order of creation matters: First is expected to be processed before Second, although
        // it stands at 3 m and Second at 2 m. The bystander is nearer than both but carries a tag
        // the AI does not look for.
        first = &marker(s, "First", {0, 0, 3});
        second = &marker(s, "Second", {0, 0, 2});
        marker(s, "Bystander", {1, 0, 1}, "Untagged");
    });
    frames(4);
    AI_SphereSensor& sensor = sensorOf(*ai);
    ASSERT_EQ(sensor.targetsInArea->size(), 1u);
    EXPECT_EQ(ai->target->get(), &first->transform()) << "the first processed, though the second is nearer";
    // Moves the target beyond the 6 m sphere. The two frames that follow give the sensor time to
    // notice that it left and to take the one still waiting inside.
    first->transform().setPosition({0, 0, 30});
    frames(2);
    EXPECT_EQ(ai->target->get(), &second->transform()) << "with the first gone the second is taken";
    ASSERT_EQ(sensor.targetsInArea->size(), 1u);
    second->transform().setPosition({0, 0, -30});
    frames(2);
    EXPECT_EQ(ai->target->get(), nullptr);
    EXPECT_TRUE(sensor.targetsInArea->empty());
}

TEST_F(HumanPartsTest, AnAttackingAiKeepsTheTargetThatLeft) {
    HumanAI* ai = nullptr;
    sky::Entity* quarry = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        ai = &watcher(s);
        // A fire delay far longer than the test keeps the attack routine waiting. Otherwise the AI
        // could leave Attack by itself, and the test would no longer show what that state does to
        // a lost target.
        ai->Combat.FireDelay = 100;
        quarry = &marker(s, "Quarry", {0, 0, 3});
    });
    frames(3);
    ASSERT_EQ(ai->target->get(), &quarry->transform());
    // The state has to be Attack before the target leaves, since it decides whether the AI's
    // target is cleared. The sensor's own list is emptied either way.
    ai->AI_State = S::Attack;
    quarry->transform().setPosition({0, 0, 30});
    frames(2);
    EXPECT_TRUE(sensorOf(*ai).targetsInArea->empty());
    EXPECT_EQ(ai->target->get(), &quarry->transform());
}

TEST_F(HumanPartsTest, AQueryDropsOneStaleTargetWithoutSortingAndTheNextSorts) {
    HumanAI* ai = nullptr;
    sky::Entity *far = nullptr, *gone = nullptr, *near = nullptr;
    load([&](sky::Scene& s) {
        ai = &watcher(s);
        // With no tags to detect, the sensor adds nothing by itself, and the list written by hand
        // below is all it works with.
        ai->Detection.TagsToDetect.clear();
        far = &point(s, "Far", {0, 0, 5});
        gone = &point(s, "Gone", {0, 0, 4});
        near = &point(s, "Near", {0, 0, 1});
    });
    frames(2);
    AI_SphereSensor& sensor = sensorOf(*ai);
    *sensor.targetsInArea = {&far->transform(), &gone->transform(), &near->transform()};
    // The list is Far (5 m), Gone (4 m), Near (1 m). The first query removes Gone and returns the
    // front entry, Far, without sorting. The second finds nothing stale, sorts by distance and
    // returns Near.
    gone->setActive(false);
    EXPECT_EQ(sensor.GetTargetTransform(), &far->transform());
    EXPECT_EQ(sensor.targetsInArea->size(), 2u);
    EXPECT_EQ(sensor.GetTargetTransform(), &near->transform());
    sky::engine().scene()->destroy(*near);
    frames(1);
    EXPECT_EQ(sensor.GetTargetTransform(), &far->transform()) << "a destroyed entry goes the same way";
    EXPECT_EQ(sensor.targetsInArea->size(), 1u);
}

TEST_F(HumanPartsTest, TagChangesOnTheSensorAreTheAisAndAnEmptyListSeesNothing) {
    HumanAI* ai = nullptr;
    sky::Entity* dog = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        ai = &watcher(s);
        ai->Detection.TagsToDetect.clear();
        dog = &marker(s, "Dog", {0, 0, 3}, "Dog");
    });
    frames(3);
    AI_SphereSensor& sensor = sensorOf(*ai);
    EXPECT_TRUE(sensor.targetsInArea->empty());
    EXPECT_EQ(ai->target->get(), nullptr);
    // The dog has been inside the sphere for three frames, so no new entry into the trigger will
    // announce it. The call must list it at once: the size is checked without running a frame.
    sensor.SetTagToDetect(&dog->transform());
    EXPECT_EQ(ai->Detection.TagsToDetect, (std::vector<std::string>{"Dog"}));
    EXPECT_EQ(sensor.targetsInArea->size(), 1u);
    EXPECT_EQ(ai->target->get(), nullptr) << "adding a tag does not choose a target";
    // Adding the same tag again must leave one entry, or the single RemoveTag below would not
    // empty the list.
    sensor.SetTagToDetect(&dog->transform());
    EXPECT_EQ(ai->Detection.TagsToDetect.size(), 1u);
    sensor.RemoveTag(&dog->transform());
    EXPECT_TRUE(ai->Detection.TagsToDetect.empty());
    EXPECT_TRUE(sensor.targetsInArea->empty());
}

// ---- health bar --------------------------------------------------------------------------------

struct Bar {
    HumanAI* ai = nullptr;
    AI_Health* health = nullptr;
    sky::Entity* frame = nullptr;
    sky::Entity* bar = nullptr;
};

// The bar is a child of the frame and the frame a child of the AI. Turning or hiding the frame
// therefore carries the bar along, and the bar's own local scale is left to show the health.
Bar healthBar(sky::Scene& s, HumanAI& ai) {
    Bar b;
    b.ai = &ai;
    b.frame = &s.createEntity("HealthBG", &ai.transform());
    b.frame->transform().setLocalPosition({0, 2.2f, 0});
    b.bar = &s.createEntity("HealthBar", &b.frame->transform());
    b.health = &ai.entity().addComponent<AI_Health>();
    b.health->HealthBG = b.frame;
    b.health->HealthBar = b.bar;
    return b;
}

TEST_F(HumanPartsTest, TheBarShowsTheShareOfHealthAndFacesTheCamera) {
    Bar b;
    load([&](sky::Scene& s) {
        ground(s);
        b = healthBar(s, watcher(s));
        sky::Entity& cam = s.createEntity("Camera");
        cam.tag = "MainCamera";
        // The camera stands at the frame's height, 2.2 m, so the direction from frame to camera is
        // exactly +x. The frame's forward points towards the camera.
        cam.transform().setPosition({10, 2.2f, 0});
        cam.addComponent<sky::ViewCamera>();
    });
    frames(2);
    EXPECT_FLOAT_EQ(b.bar->transform().localScale().x, 1);
    b.ai->ApplyDamage(50);
    frames(1);
    EXPECT_FLOAT_EQ(b.bar->transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(b.bar->transform().localScale().y, 1);
    EXPECT_GT(glm::dot(b.frame->transform().forward(), Vec3(1, 0, 0)), 0.999f);
    // A maximum of zero would make the share a division by zero; the bar must show 0 instead.
    b.ai->Health.MaxHealth = 0;
    frames(1);
    EXPECT_FLOAT_EQ(b.bar->transform().localScale().x, 0) << "no maximum shows an empty bar";
}

TEST_F(HumanPartsTest, TheBarGoesForGoodWhenTheAiDies) {
    Bar b;
    load([&](sky::Scene& s) {
        ground(s);
        b = healthBar(s, watcher(s));
    });
    frames(2);
    b.ai->ApplyDamage(100);
    frames(1);
    EXPECT_FALSE(b.frame->activeSelf());
    EXPECT_FALSE(b.health->enabled());
    // Undoes both visible effects of the death by hand, the hidden frame and the dead state, to
    // show that neither brings the disabled component back.
    b.frame->setActive(true);
    b.ai->AI_State = S::Idle;
    frames(2);
    EXPECT_FALSE(b.health->enabled()) << "it never comes back";
}

// ---- attachments -------------------------------------------------------------------------------

TEST_F(HumanPartsTest, AnAttachmentFallsLooseOnArrestAndStaysDown) {
    HumanAI* ai = nullptr;
    AIAttachment* hat = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        ai = &watcher(s);
        sky::Entity& e = s.createEntity("Hat", &ai->transform());
        e.transform().setLocalPosition({0.6f, 1.9f, 0});
        e.transform().setLocalScale({0.3f, 0.15f, 0.3f});
        hat = &e.addComponent<AIAttachment>();
    });
    frames(3);
    EXPECT_TRUE(hat->Attached);
    EXPECT_EQ(hat->transform().parent(), &ai->transform());
    // Setting the state directly is enough: the attachment finds out by watching the AI, not from
    // an arrest event.
    ai->AI_State = S::Arrest;
    frames(1);
    EXPECT_FALSE(hat->Attached);
    EXPECT_EQ(hat->transform().parent(), nullptr);
    // The AI stands at the origin, so the local height of 1.9 is also the world height. The
    // tolerance leaves room for the fall during one frame.
    EXPECT_NEAR(hat->transform().position().y, 1.9f, 0.05f) << "it keeps its place in the world";
    auto* body = hat->entity().getComponent<sky::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(body->useGravity());
    EXPECT_NE(hat->entity().getComponent<sky::BoxCollider>(), nullptr);
    // Leaving Arrest must not attach the hat again. Two seconds are ample for the drop of 1.9 m,
    // which takes about 0.6 s.
    ai->AI_State = S::Patrol;
    seconds(2);
    EXPECT_EQ(hat->transform().parent(), nullptr);
    EXPECT_LT(hat->transform().position().y, 0.3f) << "it lies on the ground";
}

TEST_F(HumanPartsTest, AGunDropsWhenItsGunmanDies) {
    HumanAI* ai = nullptr;
    AIAttachment* gun = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        ai = &watcher(s);
        sky::Entity& e = s.createEntity("Gun", &ai->transform());
        e.transform().setLocalPosition({0.3f, 1.2f, 0.4f});
        // This gun brings its own collider, unlike the hat above, which has one added when it
        // falls. The count of 1 at the end shows that no second one was added.
        e.addComponent<sky::BoxCollider>(Vec3(0.05f, 0.1f, 0.3f));
        gun = &e.addComponent<AIAttachment>();
    });
    frames(3);
    ai->ApplyDamage(500);
    frames(1);
    EXPECT_FALSE(gun->Attached);
    // A dead AI loses the colliders on itself and its children after a fifth of a second. The gun
    // is no longer a child by then, so its collider must outlast that moment.
    seconds(0.5);
    EXPECT_EQ(gun->entity().getComponents<sky::BoxCollider>().size(), 1u) << "its own collider is kept, and survives the body's";
}

} // namespace
