/*
 * Checks when component callbacks run and what the scene and entity lookups return. Recorder
 * components append their label and hook name to one shared list, and the lifecycle tests compare
 * that list with the exact sequence expected after a load, a frame or an on/off switch. The list
 * outlives each test and loading a scene tears down the previous one, so tests that compare it
 * right after a load clear it inside the builder as well. Pointers taken in a builder are used
 * after the load, while Ref handles are used where the target gets destroyed.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "support/TestScene.h"

using namespace sky;
using skytest::loadScene;
using skytest::runFrames;

namespace {

// Shared by every Recorder in every test here, and nothing empties it automatically. Clear it
// right before the step whose calls are to be compared.
std::vector<std::string> calls;

// The label is read when a hook runs, not when the component is created, so an entry also shows
// whether the label had been set by then.
class Recorder : public Behaviour {
    SKY_COMPONENT(Recorder, Behaviour)
public:
    // The default shows up in the log when a hook runs before addRecorder has assigned the real
    // label.
    std::string label = "r";
    void awake() override { calls.push_back(label + ".awake"); }
    void onEnable() override { calls.push_back(label + ".enable"); }
    void start() override { calls.push_back(label + ".start"); }
    void update() override { calls.push_back(label + ".update"); }
    void onDisable() override { calls.push_back(label + ".disable"); }
    void onDestroy() override { calls.push_back(label + ".destroy"); }
};
SKY_METHODS(Recorder) {}

// Counts updates without overriding fixed and late hooks, to check they are dropped.
class UpdateOnly : public Behaviour {
    SKY_COMPONENT(UpdateOnly, Behaviour)
public:
    int updates = 0;
    void update() override { ++updates; }
};
SKY_METHODS(UpdateOnly) {}

// A class without the component macros of its own, and an interface beside the component
// chain: lookups for them cannot use the method tables and must still find them.
class PlainRecorder : public Recorder {};
struct Hittable {
    virtual ~Hittable() = default;
};
// Hittable is no Component, so a lookup by that type has to test the object itself instead of
// walking the component classes.
class HittableBox : public Behaviour, public Hittable {
    SKY_COMPONENT(HittableBox, Behaviour)
};
SKY_METHODS(HittableBox) {}

// The label is set only after addComponent returns. In a scene builder that is early enough,
// because awake waits for the whole scene; on a running scene awake and enable have already logged
// under "r".
Recorder& addRecorder(Entity& e, std::string label) {
    auto& r = e.addComponent<Recorder>();
    r.label = std::move(label);
    return r;
}

} // namespace

TEST(Lifecycle, BuilderWiresFieldsBeforeAwakeAndStartPrecedesUpdate) {
    calls.clear();
    loadScene([](Scene& s) {
        calls.clear();   // the previous scene's teardown
        auto& parent = s.createEntity("Parent");
        addRecorder(parent, "p");
        auto& child = s.createEntity("Child", &parent.transform());
        addRecorder(child, "c");
    });
    // Awake and enable run once the whole scene exists, parent before child.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.awake", "p.enable", "c.awake", "c.enable"}));
    calls.clear();
    runFrames(2);
    // Both starts come before either update, so a start may rely on no update having run yet in
    // its first frame. The second frame adds updates only.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.start", "c.start", "p.update", "c.update", "p.update", "c.update"}));
}

TEST(Lifecycle, DeactivatingAParentCascadesAndReactivationDoesNotAwakeAgain) {
    calls.clear();
    Entity* parent = nullptr;
    Entity* child = nullptr;
    loadScene([&](Scene& s) {
        calls.clear();   // the previous scene's teardown
        parent = &s.createEntity("Parent");
        child = &s.createEntity("Child", &parent->transform());
        addRecorder(*child, "c");
    });
    // Gets start and the first update out of the way, so that the entries below come from the
    // switches alone.
    runFrames(1);
    calls.clear();
    parent->setActive(false);
    // Only the parent's own flag changed. The child keeps its own flag and is inactive through its
    // ancestor, which is why switching the parent back on is enough to enable it.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(calls, (std::vector<std::string>{"c.disable"}));
    runFrames(1);
    EXPECT_EQ(calls.size(), 1u) << "an inactive behaviour gets no update";
    // Setting an active flag it already has does nothing.
    parent->setActive(false);
    EXPECT_EQ(calls.size(), 1u);
    parent->setActive(true);
    // One enable is added and no second awake: awake belongs to the first activation only.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.disable", "c.enable"}));
}

TEST(Lifecycle, InactiveEntityAwakesOnlyWhenFirstActivated) {
    calls.clear();
    Entity* e = nullptr;
    loadScene([&](Scene& s) {
        calls.clear();   // the previous scene's teardown
        e = &s.createEntity("Sleeper");
        addRecorder(*e, "s");
        // Switched off while the scene is still being built, before awake would have run, so the
        // load passes this entity over.
        e->setActive(false);
    });
    runFrames(1);
    EXPECT_TRUE(calls.empty());
    e->setActive(true);
    // Both calls happen inside setActive, without waiting for a frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"s.awake", "s.enable"}));
    runFrames(1);
    EXPECT_EQ(calls.back(), "s.update");
}

TEST(Lifecycle, DisabledBehaviourAwakesButIsNotEnabledOrStarted) {
    calls.clear();
    Recorder* r = nullptr;
    loadScene([&](Scene& s) {
        calls.clear();   // the previous scene's teardown
        r = &addRecorder(s.createEntity("E"), "r");
        r->setEnabled(false);
    });
    runFrames(1);
    // Awake depends on the entity being active, whereas enable, start and update also need the
    // behaviour's own enabled flag.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.awake"}));
    r->setEnabled(true);
    runFrames(1);
    // Start was held back, not skipped: it runs in the first frame after enabling, ahead of that
    // frame's update.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.update"}));
}

TEST(Lifecycle, ComponentAddedAtRunTimeAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    calls.clear();
    Entity* e = nullptr;
    loadScene([&](Scene& s) { e = &s.createEntity("E"); });
    runFrames(1);
    calls.clear();
    addRecorder(*e, "late");
    EXPECT_EQ(calls, (std::vector<std::string>{"r.awake", "r.enable"})) << "awake runs inside addComponent, before the label is set";
    runFrames(1);
    EXPECT_EQ(calls.back(), "late.update");
    // The log now holds r.awake, r.enable, late.start, late.update, so the entry before the last
    // is the start.
    EXPECT_EQ(calls[calls.size() - 2], "late.start");
}

TEST(Lifecycle, DestroyAppliesAtEndOfFrameDestroysChildrenAndRefsReadNone) {
    calls.clear();
    Entity* parent = nullptr;
    loadScene([&](Scene& s) {
        calls.clear();   // the previous scene's teardown
        parent = &s.createEntity("Parent");
        auto& child = s.createEntity("Child", &parent->transform());
        addRecorder(child, "c");
    });
    runFrames(1);
    // A Ref reads as empty once its target is gone. The raw parent pointer would dangle after the
    // frame below and must not be used there.
    Ref<Entity> parentRef(parent);
    // Taken through the parent, to show that destroying the parent also empties references to a
    // component on its child.
    Ref<Recorder> childRec(parent->transform().child(0).entity().getComponent<Recorder>());
    calls.clear();
    engine().scene()->destroy(*parent);
    EXPECT_TRUE(parentRef) << "destroy waits for the end of the frame";
    runFrames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRec);
    // The child still gets its update in the frame in which it goes, because removal comes at the
    // end; disable then precedes destroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.update", "c.disable", "c.destroy"}));
    EXPECT_EQ(engine().scene()->find("Child"), nullptr);
}

TEST(Lifecycle, DelayedDestroyWaitsScaledTime) {
    Entity* e = nullptr;
    loadScene([&](Scene& s) { e = &s.createEntity("E"); });
    Ref<Entity> ref(e);
    // Checked at 0.4 s and again at 0.6 s, either side of the 0.5 s delay, so the result does not
    // hinge on the exact frame in which it runs out.
    engine().scene()->destroy(*e, 0.5f);
    skytest::runSeconds(0.4);
    EXPECT_TRUE(ref);
    skytest::runSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, HooksAClassDoesNotOverrideAreDroppedAfterOneCall) {
    UpdateOnly* u = nullptr;
    loadScene([&](Scene& s) { u = &s.createEntity("E").addComponent<UpdateOnly>(); });
    runFrames(5);
    // Five frames must give five updates: dropping the unused hooks must not drop the one that is
    // overridden.
    EXPECT_EQ(u->updates, 5);
}

TEST(Find, ByTagNameTypeOnlyActiveInCreationOrder) {
    loadScene([](Scene& s) {
        auto& a = s.createEntity("A");
        a.tag = "Enemy";
        auto& b = s.createEntity("B");
        b.tag = "Enemy";
        auto& c = s.createEntity("C");
        c.tag = "Enemy";
        c.setActive(false);
        auto& ui = s.createEntity("Dialog");
        s.createEntity("Button", &ui.transform()).addComponent<UpdateOnly>();
        s.createTemplate("Prefab").tag = "Enemy";
    });
    Scene& s = *engine().scene();
    auto enemies = s.findAllWithTag("Enemy");
    // Four objects carry the tag, but C is inactive and Prefab is a template, which leaves A and
    // B. The assert stops the test before the list is indexed.
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->name, "A");
    EXPECT_EQ(enemies[1]->name, "B");
    EXPECT_EQ(s.findWithTag("Enemy")->name, "A");
    EXPECT_EQ(s.find("C"), nullptr);
    // findAny also sees inactive entities, which find skips.
    EXPECT_NE(s.findAny("C"), nullptr);
    EXPECT_EQ(s.find("Prefab"), nullptr) << "templates are never found";
    // A slash separates parent from child, and the result is the last entity on the path. The next
    // check fails to match because Button's parent is Dialog, not Other.
    EXPECT_EQ(s.find("Dialog/Button")->name, "Button");
    EXPECT_EQ(s.find("Other/Button"), nullptr);
    ASSERT_NE(s.findObjectOfType<UpdateOnly>(), nullptr);
    EXPECT_EQ(s.findObjectOfType<UpdateOnly>()->entity().name, "Button");
}

TEST(Find, ComponentsAreFoundByTheirClassAndEveryBase) {
    Entity* e = nullptr;
    Entity* other = nullptr;
    loadScene([&](Scene& s) {
        // Holds nothing but an UpdateOnly, so the lookups at the end can show that the other
        // classes are not matched by mistake.
        other = &s.createEntity("Other");
        other->addComponent<UpdateOnly>();
        e = &s.createEntity("Thing");
        e->addComponent<UpdateOnly>();
        e->addComponent<PlainRecorder>();
        e->addComponent<HittableBox>();
    });
    auto* plain = e->getComponent<PlainRecorder>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(e->getComponent<Recorder>(), plain);
    EXPECT_EQ(e->getComponent<Behaviour>(), e->getComponent<UpdateOnly>()) << "the first behaviour";
    // UpdateOnly, PlainRecorder and HittableBox make three; the transform is a Component but no
    // Behaviour, so it counts only in the next line.
    EXPECT_EQ(e->getComponents<Behaviour>().size(), 3u);
    EXPECT_EQ(e->getComponents<Component>().size(), 4u) << "the transform too";
    auto* box = e->getComponent<HittableBox>();
    ASSERT_NE(box, nullptr);
    // Hittable is the second base, so its part of the object usually lies at another address than
    // the box. The lookup has to return the adjusted pointer, as static_cast does.
    EXPECT_EQ(e->getComponent<Hittable>(), static_cast<Hittable*>(box));
    EXPECT_EQ(e->getComponent<Transform>(), &e->transform());
    EXPECT_EQ(other->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(other->getComponent<HittableBox>(), nullptr);
    EXPECT_EQ(other->getComponent<Hittable>(), nullptr);
}

TEST(Find, ComponentLookupInParentsAndChildrenRespectsInactive) {
    Entity* root = nullptr;
    Entity* leaf = nullptr;
    loadScene([&](Scene& s) {
        calls.clear();   // the previous scene's teardown
        root = &s.createEntity("Root");
        root->addComponent<UpdateOnly>();
        auto& mid = s.createEntity("Mid", &root->transform());
        leaf = &s.createEntity("Leaf", &mid.transform());
        auto& hidden = s.createEntity("Hidden", &mid.transform());
        hidden.addComponent<Recorder>();
        hidden.setActive(false);
    });
    // Mid has no such component, so the search has to climb past it to Root.
    EXPECT_EQ(leaf->getComponentInParent<UpdateOnly>(), root->getComponent<UpdateOnly>());
    // The only Recorder sits on an inactive entity. It is left out by default and found when true
    // is passed.
    EXPECT_EQ(root->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->getComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(root->getComponentsInChildren<Recorder>(true).size(), 1u);
}
