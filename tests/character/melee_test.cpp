// Melee: weak-attack requests, attack state hooks, hit boxes and damage delivery.
#include "KitFixture.h"

#include <memory>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/character/DamageDealer.h"
#include "platform/character/HitBox.h"
#include "platform/character/MeleeFighter.h"
#include "platform/physics/SphereCollider.h"

namespace kittest {
namespace {

using sky::Entity;
using sky::Vec3;
using sky::kit::DamageRecord;
using sky::kit::MeleeFighter;

// Counts what it is given.
class CountingReceiver : public sky::Behaviour, public sky::kit::DamageReceiver {
    SKY_COMPONENT(CountingReceiver, sky::Behaviour)
public:
    int hits = 0;
    int total = 0;
    // The flag of each blow in order of arrival, so front() belongs to the first blow and needs at
    // least one hit to be readable.
    std::vector<bool> reactions;
    void takeDamage(const DamageRecord& d, bool hitReaction) override {
        ++hits;
        total += d.damageValue;
        reactions.push_back(hitReaction);
    }
};
SKY_METHODS(CountingReceiver) {}

// Counts the entries of the state it is attached to.
struct EntryCounter : sky::StateHook {
    // Shared, because the hook ends up inside a controller that is handed out as const: the test
    // reads the count through its own pointer. The zero made here is dropped when
    // fighterController() puts the caller's counter in its place.
    std::shared_ptr<int> entries = std::make_shared<int>(0);
    void onStateEnter(sky::Animator&, const sky::StateInfo&) override { ++*entries; }
};

// Idle, and one attack of a second whose blow lands between 0.3 and 0.6 of it.
std::shared_ptr<const sky::AnimatorController> fighterController(std::shared_ptr<int> entries) {
    auto c = std::make_shared<sky::AnimatorController>("Fighter");
    c->addInt("AttackID");
    c->addTrigger("WeakAttack");
    c->addState("Idle", 1, true);
    auto& attack = c->addState("Attack", 1.0f);
    auto& hook = attack.addHook<sky::kit::AttackStateHook>();
    hook.hitStart = 0.3f;
    hook.hitEnd = 0.6f;
    hook.damage = DamageRecord(25);
    attack.addHook<EntryCounter>().entries = std::move(entries);
    c->addTransition("Idle", "Attack").whenTrigger("WeakAttack");
    // An attack runs its whole second before Idle can take another trigger, which is why tests
    // that want separate attacks wait longer than that between requests.
    c->addTransition("Attack", "Idle").atExitTime(1.0f);
    return c;
}

class MeleeTest : public KitTest {
protected:
    // Attacks entered by any fighter() of the test. GoogleTest makes a new fixture for each test,
    // so it starts at zero there, but a test that loads several scenes has to zero it itself.
    std::shared_ptr<int> attacks = std::make_shared<int>(0);

    // The body is kinematic, so gravity and contacts leave the fighter where it was put and
    // distances to targets stay as written.
    Entity& fighter(sky::Scene& s, const std::string& name, const Vec3& at) {
        Entity& e = s.createEntity(name);
        e.transform().setPosition(at);
        e.addComponent<sky::RigidBody>().setKinematic(true);
        // The trace is read back by the request test, which counts this animator's parameter
        // lines.
        e.addComponent<sky::Animator>(fighterController(attacks)).traced = true;
        e.addComponent<MeleeFighter>();
        return e;
    }
    // Hangs a trigger sphere below the owner, so it follows the fighter and overlaps targets
    // without pushing them. The part name is what an attack's bodyParts list is matched against.
    static sky::kit::HitBox& hitBox(Entity& owner, const std::string& part, const Vec3& local, float radius) {
        Entity& e = owner.scene().createEntity("HitBox_" + part, &owner.transform());
        e.transform().setLocalPosition(local);
        e.addComponent<sky::SphereCollider>(radius).setTrigger(true);
        auto& h = e.addComponent<sky::kit::HitBox>();
        h.bodyPart = part;
        return h;
    }
    static CountingReceiver& target(sky::Scene& s, const std::string& name, const Vec3& at, const std::string& tag = "Enemy") {
        Entity& e = s.createEntity(name);
        e.tag = tag;
        e.transform().setPosition(at);
        e.addComponent<sky::BoxCollider>(Vec3(0.5f));
        return e.addComponent<CountingReceiver>();
    }
    // Counts matching lines, not matches: a line holding the needle twice adds one. The trace must
    // have been opened in memory first.
    static int traceCount(const std::string& needle) {
        int n = 0;
        for (const std::string& line : sky::engine().trace.memoryLines())
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(MeleeTest, AWeakAttackRequestQueuesExactlyOneAttackAndTestsNoButton) {
    MeleeFighter* m = nullptr;
    load([&](sky::Scene& s) { m = fighter(s, "Fighter", {0, 0, 0}).getComponent<MeleeFighter>(); });
    // Opened after the scene is built, so the counts below cover the request and what follows it.
    sky::engine().trace.openInMemory();
    m->currentAttackId = 3;
    // Nobody holds any attack button: the request alone must do.
    ASSERT_TRUE(m->requestWeakAttack());
    // Three attack lengths: a trigger left set would start a second attack once the first returns
    // to Idle.
    seconds(3);
    EXPECT_EQ(*attacks, 1) << "one request, one attack, and nothing after it";
    EXPECT_EQ(traceCount("\"parameter\":\"WeakAttack\",\"value\":true"), 1);
    EXPECT_EQ(m->entity().getComponent<sky::Animator>()->getInt("AttackID"), 3);

    // Two requests spaced out give two attacks.
    m->requestWeakAttack();
    // Longer than the one-second attack, so the next request finds the fighter idle again. With
    // the first attack above, the total becomes 1 + 1 + 1 = 3.
    seconds(1.5);
    m->requestWeakAttack();
    seconds(1.5);
    EXPECT_EQ(*attacks, 3);
}

TEST_F(MeleeTest, TheCombatInputReadsNoAttackButtonOnceTheGameMakesTheRequests) {
    struct Case {
        const char* what;
        // Empty when the input has no button of its own to read; the third row then expects one
        // attack, not two, from a press plus a request.
        std::string button;   // the input's own attack button
        bool pressButton;
        bool request;
        int expected;
    };
    const Case cases[] = {
        {"button read by the input", "Attack", true, false, 1},
        {"button left to the game, no request", "", true, false, 0},
        {"button left to the game, one request", "", true, true, 1},
        {"request with nothing pressed", "", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *attacks = 0;
        sky::kit::HeroCombatInput* input = nullptr;
        load([&](sky::Scene& s) {
            Entity& e = fighter(s, "Fighter", {0, 0, 0});
            input = &e.addComponent<sky::kit::HeroCombatInput>();
            input->weakAttackButton = c.button;
        });
        frames(1);
        if (c.pressButton) sky::input().pressButton("Attack");
        // A pressed button stays down for this frame and the one after the request, and holding it
        // must still give a single attack.
        frames(1);
        if (c.request) input->weakAttack();
        frames(1);
        // Released in every row, pressed or not, so no held button leaks into the next row's
        // scene.
        sky::input().releaseButton("Attack");
        // Time for one full attack and the start of another, so a doubled request would show in
        // the count.
        seconds(2.5);
        EXPECT_EQ(*attacks, c.expected);
    }
}

TEST_F(MeleeTest, StaminaRefusesRequestsItCannotPayFor) {
    MeleeFighter* m = nullptr;
    load([&](sky::Scene& s) { m = fighter(s, "Fighter", {0, 0, 0}).getComponent<MeleeFighter>(); });
    m->maxStamina = m->stamina = 25;
    m->weakAttackStaminaCost = 10;
    // Stamina is paid at the request, not when the attack starts: two calls in a row take 25 to 15
    // and then to 5, with no frame between them.
    EXPECT_TRUE(m->requestWeakAttack());
    EXPECT_TRUE(m->requestWeakAttack());
    EXPECT_FALSE(m->requestWeakAttack()) << "5 left, 10 needed";
    // The refused third call is not counted.
    EXPECT_EQ(m->requestsAccepted(), 2);
    seconds(1.5);
    // The refill climbs from 5 and stops exactly at maxStamina.
    EXPECT_FLOAT_EQ(m->stamina, 25) << "refilled after the pause";
}

TEST_F(MeleeTest, AHitBoxHurtsEachReceiverOncePerAttack) {
    MeleeFighter* m = nullptr;
    CountingReceiver *a = nullptr, *b = nullptr, *twoColliders = nullptr, *friendly = nullptr;
    load([&](sky::Scene& s) {
        Entity& f = fighter(s, "Fighter", {0, 0, 0});
        m = f.getComponent<MeleeFighter>();
        m->targetTags = {"Enemy"};
        // The sphere is centred at (0, 1, 1) with radius 1.5. A and Friend are 0.5 from its
        // centre, B about 0.71 and Twice 1.0, so all four are in reach and the tag alone decides
        // who is hurt.
        hitBox(f, "RightHand", {0, 1, 1}, 1.5f);
        a = &target(s, "A", {0.5f, 1, 1});
        b = &target(s, "B", {-0.5f, 1, 1.5f});
        twoColliders = &target(s, "Twice", {0, 1, 2});
        // A second collider without a receiver of its own: its overlap has to be answered by the
        // parent, and must not add a second hit there.
        Entity& part = s.createEntity("Arm", &twoColliders->transform());
        part.transform().setLocalPosition({0, 0.3f, 0});
        part.addComponent<sky::BoxCollider>(Vec3(0.3f));
        friendly = &target(s, "Friend", {0, 1.5f, 1}, "Player");
    });
    frames(10);
    EXPECT_EQ(a->hits + b->hits + twoColliders->hits, 0) << "a hit box at rest hurts nobody";

    for (int attack = 1; attack <= 2; ++attack) {
        SCOPED_TRACE(attack);
        // The empty part list still arms the RightHand box, so it means no restriction by body
        // part.
        m->openHitWindow({}, DamageRecord(25));
        // The targets overlap the sphere for the whole window, yet one window may deliver one blow
        // to each. They also never leave it between rounds, so the second round's hit has to come
        // from opening a new window, not from a new contact.
        frames(30);
        m->closeHitWindow();
        frames(5);
        EXPECT_EQ(a->hits, attack);
        EXPECT_EQ(b->hits, attack);
        EXPECT_EQ(twoColliders->hits, attack) << "a receiver with two colliders in reach counts once";
        EXPECT_EQ(friendly->hits, 0) << "only the fighter's target tags are hurt";
    }
    // Two blows of 25.
    EXPECT_EQ(a->total, 50);
    EXPECT_TRUE(a->reactions.front()) << "melee blows ask for a hit reaction";
}

TEST_F(MeleeTest, TheAttackHookArmsOnlyItsBodyPartsDuringItsHitWindow) {
    MeleeFighter* m = nullptr;
    sky::kit::HitBox *hand = nullptr, *foot = nullptr;
    CountingReceiver* dummy = nullptr;
    auto controller = std::make_shared<sky::AnimatorController>("Kicker");
    controller->addTrigger("WeakAttack");
    controller->addState("Idle", 1, true);
    auto& kick = controller->addState("Kick", 1.0f).addHook<sky::kit::AttackStateHook>();
    // Has to equal the name given to hitBox() below, or the kick would arm nothing.
    kick.bodyParts = {"RightFoot"};
    kick.hitStart = 0.3f;
    kick.hitEnd = 0.6f;
    controller->addTransition("Idle", "Kick").whenTrigger("WeakAttack");
    controller->addTransition("Kick", "Idle").atExitTime(1.0f);
    load([&](sky::Scene& s) {
        Entity& f = s.createEntity("Fighter");
        f.addComponent<sky::RigidBody>().setKinematic(true);
        f.addComponent<sky::Animator>(std::shared_ptr<const sky::AnimatorController>(controller));
        m = &f.addComponent<MeleeFighter>();
        hand = &hitBox(f, "RightHand", {0, 1, 1}, 0.5f);
        foot = &hitBox(f, "RightFoot", {0, 0.5f, 1}, 0.5f);
        // Within reach of both boxes: 0.3 from the foot's centre and 0.2 from the hand's, each of
        // radius 0.5. A hand armed by mistake would therefore deliver and be noticed.
        dummy = &target(s, "Dummy", {0, 0.8f, 1});
    });
    frames(2);
    m->requestWeakAttack();
    struct Sample {
        double at;
        bool footArmed;
    };
    // Before, inside and after the window of 0.3 to 0.6 of a one-second state, each at least 0.15
    // from an edge so that the frame spent entering the state does not matter.
    const Sample samples[] = {{0.15, false}, {0.45, true}, {0.8, false}};
    double t = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        // The times are measured from the request, so each step runs the difference: 0.15, then
        // 0.30, then 0.35 seconds.
        seconds(s.at - t);
        t = s.at;
        EXPECT_TRUE(m->isAttacking());
        EXPECT_EQ(foot->armed(), s.footArmed);
        EXPECT_FALSE(hand->armed()) << "the kick leaves the hand alone";
    }
    // Brings the total to 1.3 seconds, past the end of the kick.
    seconds(0.5);
    EXPECT_FALSE(m->isAttacking());
    EXPECT_EQ(dummy->hits, 1);
    EXPECT_EQ(foot->deliveries(), 1);
    EXPECT_EQ(hand->deliveries(), 0);
}

TEST_F(MeleeTest, AttackProgressIsPublishedForTheHeroOnly) {
    for (bool isHero : {false, true}) {
        SCOPED_TRACE(isHero);
        MeleeFighter* m = nullptr;
        load([&](sky::Scene& s) {
            Entity& f = fighter(s, "Fighter", {0, 0, 0});
            // This component is the sole difference between the two rounds, so it is what makes
            // the hook publish.
            if (isHero) f.addComponent<sky::kit::HeroController>();
            m = f.getComponent<MeleeFighter>();
        });
        // Both values are static and outlive a scene, so they are cleared before the request, not
        // left to the load.
        sky::kit::AttackStateHook::attackProgress = 0;
        sky::kit::AttackStateHook::attackInputUsed = false;
        m->requestWeakAttack();
        frames(2);
        EXPECT_EQ(sky::kit::AttackStateHook::attackInputUsed, isHero) << "set from the attack's entry";
        seconds(0.5);
        // Half a second into a one-second attack; the tolerance absorbs the two frames already
        // run.
        if (isHero) EXPECT_NEAR(sky::kit::AttackStateHook::attackProgress, 0.5f, 0.05f);
        else EXPECT_EQ(sky::kit::AttackStateHook::attackProgress, 0.0f) << "a thug's punch must not gate the hero's buttons";
        // More than 1.2 seconds since the request, so the attack has been left.
        seconds(0.7);
        EXPECT_EQ(sky::kit::AttackStateHook::attackProgress, 0.0f);
        EXPECT_FALSE(sky::kit::AttackStateHook::attackInputUsed) << "cleared when the attack is left";
    }
}

TEST_F(MeleeTest, DeliveryReachesEveryReceiverOfTheObjectEvenDisabledOnes) {
    Entity* e = nullptr;
    Entity* limb = nullptr;
    load([&](sky::Scene& s) {
        e = &s.createEntity("Target");
        e->addComponent<CountingReceiver>();
        e->addComponent<CountingReceiver>().setEnabled(false);
        limb = &s.createEntity("Limb", &e->transform());
    });
    // The result is the number of receivers reached, the disabled one included.
    EXPECT_EQ(sky::kit::DamageDealer::deliver(*e, DamageRecord(5), false), 2);
    for (CountingReceiver* r : e->getComponents<CountingReceiver>()) {
        EXPECT_EQ(r->hits, 1);
        EXPECT_FALSE(r->reactions.front());
    }
    EXPECT_EQ(sky::kit::DamageDealer::receiverOwner(*limb), e) << "a hit on a limb answers to its character";
    // Delivery does not climb to the parent: the limb has no receiver, so nothing is reached. A
    // caller holding a limb has to ask receiverOwner() first.
    EXPECT_EQ(sky::kit::DamageDealer::deliver(*limb, DamageRecord(5)), 0);
}

TEST(DamageRecordTest, ARecordFromAnAmountKeepsTheOtherDefaults) {
    const DamageRecord r(42);
    EXPECT_EQ(r.damageValue, 42);
    EXPECT_EQ(r.staminaBlockCost, 5);
    EXPECT_FLOAT_EQ(r.staminaRecoveryDelay, 1);
    EXPECT_FALSE(r.ignoreDefense);
    EXPECT_FALSE(r.activeRagdoll);
    EXPECT_EQ(r.reactionId, 0);
    EXPECT_EQ(r.recoilId, 0);
    // The amount used when none is given; the constructor above replaces this one field.
    EXPECT_EQ(DamageRecord().damageValue, 15);
    DamageRecord copy(r);
    EXPECT_EQ(copy.damageValue, 42);
}

} // namespace
} // namespace kittest
