/*
 * Checks calls made indirectly: messages sent by method name, delayed calls and scene events.
 * Receiver and Named put their methods in a name table through SKY_METHODS, and the tests count or
 * store what arrives. Delayed calls run as frames advance, so those tests run the clock for some
 * seconds and then read the counter. Targets are also destroyed while a call or binding is
 * pending, which must leave nothing that calls them.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/SceneEvent.h"
#include "support/TestScene.h"

using namespace sky;
using skytest::loadScene;
using skytest::runFrames;

namespace {

class Receiver : public Behaviour {
    SKY_COMPONENT(Receiver, Behaviour)
public:
    int hits = 0;
    int lastValue = 0;
    void OnEnemyDeath() { ++hits; }
    void Add(int v) {
        lastValue = v;
        hits += v;
    }
    void Tick() { ++hits; }
};
// The string is what senders use to find a method, so it has to match the name passed to
// sendMessage, invoke or bindByName.
SKY_METHODS(Receiver) {
    m.add("OnEnemyDeath", &Receiver::OnEnemyDeath);
    m.add("Add", &Receiver::Add);
    m.add("Tick", &Receiver::Tick);
}

struct Chain {
    std::vector<Entity*> links;
    std::vector<Receiver*> receivers;
};

// Builds one line of entities, each the child of the one before: links[0] is the root and
// links[depth - 1] the deepest. The pointers hold until that scene is replaced or an entity is
// destroyed.
Chain makeChain(int depth) {
    Chain c;
    loadScene([&](Scene& s) {
        Transform* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            Entity& e = s.createEntity("L" + std::to_string(i), parent);
            c.links.push_back(&e);
            c.receivers.push_back(&e.addComponent<Receiver>());
            parent = &e.transform();
        }
    });
    return c;
}

} // namespace

TEST(Messages, UpwardsReachesEveryAncestorEnabledOrNotButNotInactive) {
    Chain c = makeChain(4);
    // A disabled behaviour still receives messages, so its count below must be 1 like the others.
    c.receivers[1]->setEnabled(false);
    EXPECT_TRUE(c.links[3]->sendMessageUpwards("OnEnemyDeath"));
    for (Receiver* r : c.receivers) EXPECT_EQ(r->hits, 1);
    // Only the target and its ancestors.
    c.links[1]->sendMessageUpwards("OnEnemyDeath");
    EXPECT_EQ(c.receivers[0]->hits, 2);
    EXPECT_EQ(c.receivers[3]->hits, 1);
    EXPECT_FALSE(c.links[3]->sendMessageUpwards("NobodyHasThis")) << "no receiver is not an error";
    c.links[0]->setActive(false);
    // On an inactive entity even a registered method is not called, and the result is false.
    EXPECT_FALSE(c.links[0]->sendMessage("OnEnemyDeath"));
}

TEST(Messages, ArgumentIsConvertedToTheMethodsParameter) {
    Chain c = makeChain(1);
    c.links[0]->sendMessage("Add", 3);
    c.links[0]->sendMessage("Add", std::string("4"));
    EXPECT_EQ(c.receivers[0]->lastValue, 4);
    // 3 + 4 = 7 shows that both calls arrived, the second converted from text to int.
    EXPECT_EQ(c.receivers[0]->hits, 7);
}

TEST(DelayedCalls, OnceRepeatingCancelAndSurvivingDeactivation) {
    Chain c = makeChain(1);
    Receiver& r = *c.receivers[0];
    r.invoke("Tick", 0.5f);
    EXPECT_TRUE(r.isInvoking("Tick"));
    skytest::runSeconds(0.45);
    EXPECT_EQ(r.hits, 0);
    skytest::runSeconds(0.1);
    EXPECT_EQ(r.hits, 1);
    EXPECT_FALSE(r.isInvoking("Tick"));

    r.invokeRepeating("Tick", 0.1f, 0.25f);
    r.entity().setActive(false);   // delayed calls survive deactivation
    skytest::runSeconds(0.62);
    // The repeats fall at 0.1, 0.35 and 0.6 s, so 0.62 s holds three of them, and with the earlier
    // single call that makes 4.
    EXPECT_EQ(r.hits, 4);
    r.cancelInvoke("Tick");
    skytest::runSeconds(1);
    EXPECT_EQ(r.hits, 4);
}

TEST(DelayedCalls, DestroyingTheBehaviourCancelsThem) {
    Chain c = makeChain(1);
    c.receivers[0]->invoke("Tick", 0.2f);
    // Destroys the component alone. Its entity stays, so it can still be asked for the component
    // below.
    engine().scene()->destroy(*c.receivers[0]);
    skytest::runSeconds(0.5);   // must not call into freed memory (checked by the sanitizer build)
    EXPECT_EQ(c.links[0]->getComponent<Receiver>(), nullptr);
}

TEST(SceneEvents, EmptyRaiseDoesNothingAndDeadTargetsAreSkipped) {
    Chain c = makeChain(2);
    SceneEvent ev;
    ev.raise();
    ev.bind(*c.receivers[0], &Receiver::OnEnemyDeath);
    ev.bindByName(*c.receivers[1], "Tick");
    ev.raise();
    EXPECT_EQ(c.receivers[0]->hits, 1);
    EXPECT_EQ(c.receivers[1]->hits, 1);
    engine().scene()->destroy(*c.links[1]);
    // Destruction waits for the end of the frame, so the target is gone only after this.
    runFrames(1);
    ev.raise();
    EXPECT_EQ(c.receivers[0]->hits, 2);

    SceneEvent1<int> withArg;
    withArg.bind(*c.receivers[0], &Receiver::Add);
    withArg.raise(5);
    EXPECT_EQ(c.receivers[0]->lastValue, 5);
}

namespace {
class Named : public Behaviour {
    SKY_COMPONENT(Named, Behaviour)
public:
    std::string got;
    void SetText(const std::string& s) { got = s; }
    void SetView(std::string_view s) { got = std::string(s) + "!"; }
};
SKY_METHODS(Named) {
    m.add("SetText", &Named::SetText);
    m.add("SetView", &Named::SetView);
}
} // namespace

TEST(Messages, StringParametersByReferenceAndView) {
    Named* n = nullptr;
    loadScene([&](Scene& s) { n = &s.createEntity("N").addComponent<Named>(); });
    n->entity().sendMessage("SetText", std::string("a long enough string to live on the heap"));
    EXPECT_EQ(n->got, "a long enough string to live on the heap");
    n->entity().sendMessage("SetView", std::string("v"));
    EXPECT_EQ(n->got, "v!");
    // A number is turned into text when the method takes a string.
    n->entity().sendMessage("SetText", 5);
    EXPECT_EQ(n->got, "5");
}
