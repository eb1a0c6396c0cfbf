// Trigger and collision events: who hears them, when exits come, and callbacks that change things.
#include <gtest/gtest.h>

#include <functional>

#include "support/PhysicsFixture.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace sky {
namespace {

// Writes every physics event it hears as "kind:other".
class EventLog final : public Behaviour {
    SKY_COMPONENT(EventLog, Behaviour)
public:
    // One list in order of arrival for all four kinds, so a test can compare the whole vector to
    // pin order and absence, or use count() for a single kind.
    std::vector<std::string> events;
    // Filled for collision enters only. These are copies taken inside the callback, so the
    // contact's point, normal and speed can still be checked after later steps have moved the
    // bodies.
    std::vector<Collision> collisions;
    // Optional hook a test sets to act from inside a callback. It gets the same kind word that
    // goes into the log.
    std::function<void(const std::string&, Collider&)> react;

    void onTriggerEnter(Collider& c) override { note("enter", c); }
    void onTriggerStay(Collider& c) override { note("stay", c); }
    void onTriggerExit(Collider& c) override { note("exit", c); }
    // The collision is stored before note() runs, so a react hook would already find it in the
    // list. The name in the log is that of the collider's entity, which need not be the one
    // holding the body.
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        note("collision", *c.collider);
    }
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

private:
    // The other entity's name is copied into the entry, so the log stays readable after that
    // entity is destroyed. The entry goes in before the hook runs, so whatever the hook changes
    // cannot lose the event.
    void note(const std::string& kind, Collider& other) {
        events.push_back(kind + ":" + other.entity().name);
        // Calling an empty std::function throws, and most tests leave the hook unset.
        if (react) react(kind, other);
    }
};
SKY_METHODS(EventLog) {}

class PhysicsEvents : public skytest::PhysicsFixture {
protected:
    // A static trigger box 2 m wide at the origin.
    static Entity& triggerZone(Scene& s) {
        Entity& zone = s.createEntity("Zone");
        // Vec3(2) is the full size, so the zone spans -1 to 1 on each axis. It has no RigidBody:
        // events depend on the other side bringing one.
        zone.addComponent<BoxCollider>(Vec3(2)).setTrigger(true);
        zone.addComponent<EventLog>();
        return zone;
    }
    // A kinematic capsule walker moved by setting its transform.
    static Entity& walker(Scene& s, const Vec3& at, const std::string& name = "Walker") {
        Entity& w = s.createEntity(name);
        w.transform().setPosition(at);
        // Kinematic, so gravity does not pull it away and it stays where the test puts it.
        w.addComponent<RigidBody>().setKinematic(true);
        w.addComponent<CapsuleCollider>(0.4f, 1.8f);
        w.addComponent<EventLog>();
        return w;
    }
};

TEST_F(PhysicsEvents, KinematicBodyMovedByAScriptEntersStaysAndLeavesATrigger) {
    Entity *zone = nullptr, *w = nullptr;
    load([&](Scene& s) {
        zone = &triggerZone(s);
        w = &walker(s, {-5, 0, 0});
    });
    auto& zoneLog = *zone->getComponent<EventLog>();
    auto& walkerLog = *w->getComponent<EventLog>();
    // At x = -5 with a radius of 0.4 the walker ends at -4.6, far from the zone's side at -1, so
    // these steps must stay silent.
    steps(3);
    EXPECT_TRUE(zoneLog.events.empty());
    w->transform().setPosition({0, 0, 0});
    steps(1);
    // The whole list is compared: the step that reports the enter must not add a stay as well.
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter:Walker"}));
    EXPECT_EQ(walkerLog.events, (std::vector<std::string>{"enter:Zone"}));
    steps(4);
    // The count is exactly 4 because the enter step gave no stay; the four steps after it give one
    // each.
    EXPECT_EQ(zoneLog.count("stay:Walker"), 4) << "one stay per physics step";
    w->transform().setPosition({5, 0, 0});
    // The second step would show a repeated exit or a late stay, which the checks on the last
    // entry and on the exit count would catch.
    steps(2);
    EXPECT_EQ(zoneLog.events.back(), "exit:Walker");
    EXPECT_EQ(zoneLog.count("exit:Walker"), 1);
    EXPECT_EQ(zoneLog.count("enter:Walker"), 1);
    EXPECT_EQ(walkerLog.count("exit:Zone"), 1);
}

TEST_F(PhysicsEvents, SwitchingTheOtherSideOffInsideATriggerGivesOneExit) {
    struct Case {
        const char* what;
        // Ends the overlap without moving the walker, so the exit has to come from the change of
        // state and not from the shapes parting.
        std::function<void(Entity&)> leave;
    };
    const Case cases[] = {
        {"entity switched off", [](Entity& e) { e.setActive(false); }},
        {"collider disabled", [](Entity& e) { e.getComponent<Collider>()->setEnabled(false); }},
        {"entity destroyed", [](Entity& e) { e.scene().destroy(e); }},
        {"collider removed", [](Entity& e) { e.removeComponent(*e.getComponent<Collider>()); }},
        {"parent switched off", [](Entity& e) { e.transform().parent()->entity().setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entity *zone = nullptr, *w = nullptr;
        load([&](Scene& s) {
            zone = &triggerZone(s);
            Entity& holder = s.createEntity("Holder");
            w = &walker(s, {0, 0, 0});
            // Every case gets the parent, though only the last one uses it, so that all five start
            // from the same scene.
            w->transform().setParent(&holder.transform());
        });
        auto& zoneLog = *zone->getComponent<EventLog>();
        steps(2);
        // Without a first enter, the exit checks below would say nothing about leaving.
        ASSERT_EQ(zoneLog.count("enter:Walker"), 1);
        c.leave(*w);
        engine().frame(Clock::kFixedStep);   // the destroy lands at the end of this frame
        steps(2);
        EXPECT_EQ(zoneLog.count("exit:Walker"), 1);
        EXPECT_EQ(zoneLog.events.back(), "exit:Walker") << "no stay after the exit";
        // Looks past the events into the physics world: a pair still held there for a gone
        // collider would show up here.
        EXPECT_EQ(zone->scene().system<PhysicsWorld>().contactPairCount(), 0u);
    }
}

TEST_F(PhysicsEvents, SwitchingTheTriggerOffTellsWhatWasInside) {
    Entity *zone = nullptr, *w = nullptr;
    load([&](Scene& s) {
        zone = &triggerZone(s);
        w = &walker(s, {0, 0, 0});
    });
    steps(1);
    zone->setActive(false);
    // No step runs between the switch and this check, so the walker's exit is told within
    // setActive itself.
    EXPECT_EQ(w->getComponent<EventLog>()->events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    EXPECT_EQ(zone->getComponent<EventLog>()->count("exit:Walker"), 0) << "a switched-off object hears nothing";
    zone->setActive(true);
    // Neither object has moved. Switching the zone on makes the old overlap count as new, so the
    // walker gets a second enter and not a stay.
    steps(1);
    EXPECT_EQ(w->getComponent<EventLog>()->count("enter:Zone"), 2) << "back on, it is entered again";
}

TEST_F(PhysicsEvents, EventsReachTheColliderEntityAndTheBodyEntity) {
    Entity *zone = nullptr, *hero = nullptr, *sensor = nullptr;
    load([&](Scene& s) {
        zone = &triggerZone(s);
        hero = &s.createEntity("Hero");
        hero->transform().setPosition({0, 0, -10});
        // The body sits on the parent and the collider on the child, so one contact has two
        // entities on this side that may want to hear of it.
        hero->addComponent<RigidBody>().setKinematic(true);
        hero->addComponent<EventLog>();
        sensor = &s.createEntity("Sensor", &hero->transform());
        sensor->layer = Layers::kSensor;
        sensor->addComponent<SphereCollider>(1.0f).setTrigger(true);
        sensor->addComponent<EventLog>();
    });
    hero->transform().setPosition({0, 0, 0});
    steps(1);
    EXPECT_EQ(sensor->getComponent<EventLog>()->events, (std::vector<std::string>{"enter:Zone"}));
    EXPECT_EQ(hero->getComponent<EventLog>()->events, (std::vector<std::string>{"enter:Zone"}));
    // The zone hears one event, not two, and it names the collider's entity rather than the
    // body's, although both entities on the other side were told.
    EXPECT_EQ(zone->getComponent<EventLog>()->events, (std::vector<std::string>{"enter:Sensor"}));
}

TEST_F(PhysicsEvents, NothingHappensWithoutABodyOrAcrossTheMatrix) {
    Layers::setName(8, "Ghost");
    Layers::setCollision(8, Layers::kDefault, false);
    Entity *zone = nullptr, *ghost = nullptr, *rock = nullptr;
    load([&](Scene& s) {
        zone = &triggerZone(s);
        rock = &s.createEntity("Rock");
        rock->addComponent<BoxCollider>(Vec3(1));   // static: no body on either side
        rock->addComponent<EventLog>();
        ghost = &walker(s, {0, 0, 0}, "Ghost");
        // The layer is set after the walker's components were added and must still count when the
        // first step looks for pairs.
        ghost->layer = 8;
    });
    steps(3);
    // Zone, rock and ghost all overlap from the start. Zone and rock lack a body, and the matrix
    // keeps the ghost from both.
    EXPECT_TRUE(zone->getComponent<EventLog>()->events.empty());
    EXPECT_TRUE(ghost->getComponent<EventLog>()->events.empty());
    // Changing the matrix at run time takes effect at the next step.
    Layers::setCollision(8, Layers::kDefault, true);
    steps(1);
    EXPECT_EQ(zone->getComponent<EventLog>()->events, (std::vector<std::string>{"enter:Ghost"}));
    EXPECT_TRUE(rock->getComponent<EventLog>()->events.empty()) << "a kinematic body and a static collider never touch";
}

TEST_F(PhysicsEvents, FallingBodyCollidesWithTheGroundOnce) {
    Entity *ground = nullptr, *crate = nullptr;
    load([&](Scene& s) {
        ground = &s.createEntity("Ground");
        // The box is 1 m high, so with its centre at -0.5 the top lies at y = 0, the height the
        // contact point is checked against.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>(Vec3(20, 1, 20));
        ground->addComponent<EventLog>();
        crate = &s.createEntity("Crate");
        // Half the crate is 0.5 m, so its underside starts at 1.5 and its centre comes to rest at
        // y = 0.5.
        crate->transform().setPosition({0, 2, 0});
        crate->addComponent<RigidBody>().setMass(5);
        crate->addComponent<BoxCollider>(Vec3(1));
        crate->addComponent<EventLog>();
    });
    // The fall takes roughly half a second; the rest of the steps let the crate settle, which
    // would reveal repeated enters while it rests.
    steps(150);
    auto& log = *crate->getComponent<EventLog>();
    EXPECT_EQ(log.count("collision:Ground"), 1) << "resting on the ground is one contact";
    EXPECT_EQ(ground->getComponent<EventLog>()->count("collision:Crate"), 1);
    ASSERT_EQ(log.collisions.size(), 1u);
    const Collision& c = log.collisions[0];
    EXPECT_EQ(c.entity, ground);
    // The body in a Collision is the other side's, and the ground has none. The ground's own
    // record, checked below, points to the crate's body.
    EXPECT_EQ(c.body, nullptr);
    EXPECT_NEAR(c.point.y, 0, 0.05);
    EXPECT_GT(c.normal.y, 0.99f) << "from the ground toward the crate";
    // A free fall of 1.5 m ends at about 5.4 m/s, so -4 leaves room for step size. The speed must
    // be the one before the hit, since the contact stops the crate.
    EXPECT_LT(c.relativeVelocity.y, -4.0f) << "falling about 1.5 m before the hit";
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    const Collision& back = ground->getComponent<EventLog>()->collisions[0];
    // Each side gets its own view of the same contact, so the ground sees the normal turned round.
    EXPECT_LT(back.normal.y, -0.99f);
    EXPECT_EQ(back.body, crate->getComponent<RigidBody>());
}

TEST_F(PhysicsEvents, ChangesMadeInCallbacksComeAfterTheDispatch) {
    Entity *zone = nullptr, *a = nullptr, *b = nullptr;
    load([&](Scene& s) {
        zone = &triggerZone(s);
        a = &walker(s, {0, 0, 0}, "A");
        b = &walker(s, {0.5f, 0, 0}, "B");
    });
    // The zone switches off whatever enters it; the second walker also destroys the zone, so what
    // the zone hears is kept outside it.
    std::vector<std::string> heard;
    zone->getComponent<EventLog>()->react = [&](const std::string& kind, Collider& other) {
        heard.push_back(kind + ":" + other.entity().name);
        // Only enters cause changes. Exits are recorded and nothing more, so the exits this hook
        // brings about do not set off another round.
        if (kind != "enter") return;
        // The zone is destroyed from within its own callback and yet hears both exits afterwards,
        // so the destroy must not take effect before the dispatch is done.
        if (&other.entity() == b) zone->scene().destroy(*zone);
        other.entity().setActive(false);
    };
    steps(1);
    // The exits the callbacks caused wait until this step's events are out.
    EXPECT_EQ(heard, (std::vector<std::string>{"enter:A", "enter:B", "exit:A", "exit:B"}));
    EXPECT_TRUE(a->getComponent<EventLog>()->events.empty())
        << "switched off by the zone's callback before its own side of the enter was told";
    // Gives the destroy time to land, after which neither the zone nor any pair with it may
    // remain.
    steps(2);
    EXPECT_EQ(engine().scene()->find("Zone"), nullptr);
    EXPECT_EQ(engine().scene()->system<PhysicsWorld>().contactPairCount(), 0u);
}

TEST_F(PhysicsEvents, SameSceneGivesTheSameEventOrder) {
    auto run = [&] {
        std::vector<std::string> all;
        Entity* zone = nullptr;
        load([&](Scene& s) {
            zone = &triggerZone(s);
            // The x positions run from -0.8 to 0.7, all within the zone's width, and z is the same
            // for all. The six therefore reach the zone in the same step, where their order could
            // vary.
            for (int i = 0; i < 6; ++i) walker(s, {i * 0.3f - 0.8f, 0, 3}, "W" + std::to_string(i));
        });
        // Twenty moves of 0.3 m take the walkers from z = 3 to -3, right through the zone, so
        // enters, stays and exits all enter the comparison.
        for (int i = 0; i < 20; ++i) {
            // The walkers carry no tag of their own, so the search can also return other untagged
            // entities such as the zone; the check on the first letter leaves those where they
            // are.
            for (Entity* w : engine().scene()->findAllWithTag("Untagged"))
                if (w->name[0] == 'W') w->transform().translate({0, 0, -0.3f}, Space::World);
            steps(1);
        }
        // Returned by value, because the next run loads a new scene and the log belongs to the old
        // one.
        return zone->getComponent<EventLog>()->events;
    };
    const auto first = run();
    // Two empty logs would also be equal, so this makes sure that something was heard.
    EXPECT_GE(std::count(first.begin(), first.end(), std::string("enter:W0")), 1);
    EXPECT_EQ(run(), first);
}

} // namespace
} // namespace sky
