/*
 * Checks copying entities with instantiate, from templates and from live objects. Linker carries
 * each kind of field a copy has to handle: a plain value, references into and out of the copied
 * hierarchy, a list of references and an event binding. References to something inside the source
 * must point at its counterpart in the copy, and those to anything else must stay as they were.
 * The awake counter shows when a copy comes to life.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/SceneEvent.h"
#include "support/TestScene.h"

using namespace sky;
using skytest::loadScene;
using skytest::runFrames;

namespace {

class Linker : public Behaviour {
    SKY_COMPONENT(Linker, Behaviour)
public:
    int speed = 1;
    Ref<Entity> inside;          // points into the copied hierarchy
    Ref<Transform> outside;      // points at a scene object outside it
    std::vector<Ref<Linker>> peers;
    SceneEvent onPing;
    int pings = 0;
    // Counts awakes so a test can tell none from one, and one from a repeat.
    int awakes = 0;
    void awake() override { ++awakes; }
    void Ping() { ++pings; }
};
SKY_METHODS(Linker) { m.add("Ping", &Linker::Ping); }

} // namespace

TEST(Templates, CopiesFieldsAndRedirectsInternalReferences) {
    Entity* tpl = nullptr;
    Entity* world = nullptr;
    Linker* rootLinker = nullptr;
    Linker* childLinker = nullptr;
    loadScene([&](Scene& s) {
        world = &s.createEntity("World");
        tpl = &s.createTemplate("Thug");
        tpl->tag = "Enemy";
        // Created under the template's transform, so it is part of what gets copied.
        Entity& hand = s.createTemplate("Hand", &tpl->transform());
        hand.transform().setLocalPosition({0.5f, 1, 0});
        rootLinker = &tpl->addComponent<Linker>();
        childLinker = &hand.addComponent<Linker>();
        rootLinker->speed = 7;
        rootLinker->inside = &hand;
        rootLinker->outside = &world->transform();
        rootLinker->peers = {Ref<Linker>(childLinker)};
        // The bound target is the template's own child, so the copied event has to be redirected
        // like the other inner references.
        rootLinker->onPing.bind(*childLinker, &Linker::Ping);
    });
    EXPECT_EQ(rootLinker->awakes, 0) << "templates get no callbacks";

    Scene& s = *engine().scene();
    Entity& copy = s.instantiate(*tpl, Vec3(10, 0, 0), math::identity());
    auto* cl = copy.getComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    Entity& copiedHand = copy.transform().child(0).entity();
    EXPECT_EQ(cl->speed, 7);
    EXPECT_EQ(copy.tag, "Enemy");
    EXPECT_EQ(cl->inside.get(), &copiedHand);
    // World lies outside the template, so the copy refers to the very same transform.
    EXPECT_EQ(cl->outside.get(), &world->transform());
    ASSERT_EQ(cl->peers.size(), 1u);
    // References inside a vector are redirected too, not only those held directly in a field.
    EXPECT_EQ(cl->peers[0].get(), copiedHand.getComponent<Linker>());
    EXPECT_EQ(cl->awakes, 1);
    // The copy stands at x = 10 and the hand keeps its local offset of 0.5, which gives 10.5.
    EXPECT_FLOAT_EQ(copiedHand.transform().position().x, 10.5f);

    cl->onPing.raise();
    EXPECT_EQ(copiedHand.getComponent<Linker>()->pings, 1);
    EXPECT_EQ(childLinker->pings, 0) << "the copy's event calls the copy, not the template";
}

TEST(Templates, LiveObjectCopyAndInactiveTemplateGivesInactiveCopy) {
    Entity* live = nullptr;
    Entity* tpl = nullptr;
    loadScene([&](Scene& s) {
        live = &s.createEntity("Live");
        live->addComponent<Linker>().speed = 3;
        tpl = &s.createTemplate("Off");
        tpl->addComponent<Linker>();
        tpl->setActive(false);
    });
    Scene& s = *engine().scene();
    // Changed after the scene was built: the copy must take the current 9, not the 3 set in the
    // builder.
    live->getComponent<Linker>()->speed = 9;
    Entity& c1 = s.instantiate(*live);
    EXPECT_EQ(c1.getComponent<Linker>()->speed, 9);
    EXPECT_TRUE(c1.activeInHierarchy());
    // The parent is active, so the copy is inactive through its own flag, taken from the template.
    Entity& c2 = s.instantiate(*tpl, &live->transform());
    EXPECT_FALSE(c2.activeInHierarchy());
    EXPECT_EQ(c2.getComponent<Linker>()->awakes, 0);
    // Awake was put off until this first activation, just as for an entity that was created
    // inactive.
    c2.setActive(true);
    EXPECT_EQ(c2.getComponent<Linker>()->awakes, 1);
    EXPECT_EQ(c2.transform().parent(), &live->transform());
}
