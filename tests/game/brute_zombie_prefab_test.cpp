// The brute and zombie prefabs on a fixture street: the fighter turns into the hidden brute which the
// lock-on then holds; a zombie walks up, bites, and falls to three of the hero's blows.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "combat/LockOn_Target.h"
#include "content/BruteAnimator.h"
#include "content/BrutePrefab.h"
#include "content/ZombiePrefab.h"
#include "content/ZombieSounds.h"
#include "enemies/Enemy.h"
#include "enemies/SlowZombieBehaviour.h"
#include "enemies/VadoJumpAttack.h"
#include "platform/character/BrawlerAi.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/character/HealthPool.h"

#include <cmath>
#include <set>
#include <string>

namespace {

using namespace sky;
using combattest::CombatTest;

// Adds nothing to CombatTest; the separate suite name groups the tests that take their brute and
// zombie from the content builders.
class SpecialPrefabTest : public CombatTest {};

TEST_F(SpecialPrefabTest, TheFighterTurnsIntoTheHiddenBruteWhichTheLockOnHoldsUntilItDies) {
    Entity *brute = nullptr, *fighter = nullptr;
    kit::BrawlerAi* ai = nullptr;
    LockOn_Target* lock = nullptr;
    load([&](Scene& s) {
        ground(s);
        lock = &hero(s).entity().addComponent<LockOn_Target>();
        brute = &content::buildBrute(s, "Brute", {0, 0, 30});
        fighter = &s.createEntity("Fighter");
        fighter->tag = "Enemy";
        fighter->transform().setPosition({2, 0, 6});
        ai = &fighter->addComponent<kit::BrawlerAi>();
        ai->tagsToDetect.clear();
        // Unlike the hand-wired transformer test, nothing here binds the lock-on to the awakening,
        // so the checks below also cover that link.
        content::makeTransformer(*fighter, *brute);
    });
    EXPECT_FALSE(brute->activeSelf());
    EXPECT_EQ(brute->tag, "Vado");
    ai->currentHealth = 29;
    frames(2);
    // Fatal on failure, because everything after it reads from a brute that is awake.
    ASSERT_TRUE(brute->activeSelf());
    EXPECT_EQ(sky::engine().scene()->find("Fighter"), nullptr);
    EXPECT_NE(sky::engine().scene()->findWithTag("rockHoldpoint"), nullptr) << "the brute's hand";
    // Waking must register this brute's own jump component as the shared instance.
    EXPECT_EQ(VadoJumpAttack::instance, brute->getComponent<VadoJumpAttack>());
    frames(2);
    EXPECT_EQ(lock->target.get(), &brute->transform());
    // Far more damage than the brute is expected to survive, dealt through its Enemy component.
    // The lock-on has to learn of the death by itself within the next frames.
    brute->getComponent<Enemy>()->takeDamage(kit::DamageRecord(1000));
    frames(3);
    EXPECT_FALSE(lock->isVadoAlive) << "the brute's death ends the lock-on's preference";
}

TEST_F(SpecialPrefabTest, TheBrutesJumpStateCarriesTheLanding) {
    const AnimatorState* jump = content::bruteAnimator()->findState("JumpAttack");
    // Stops the test before a missing state is dereferenced.
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->hookFactories().size(), 2u) << "its blow and its landing";
}

TEST_F(SpecialPrefabTest, AZombieWalksUpBitesAndFallsToThreeBlows) {
    kit::HeroController* heroCtl = nullptr;
    SlowZombieBehaviour* zombie = nullptr;
    int deaths = 0;
    load([&](Scene& s) {
        ground(s);
        heroCtl = &hero(s);
        // Raised far above the usual 100 so that the hero outlives the bites and each one still
        // shows as a drop in health.
        heroCtl->maxHealth = heroCtl->currentHealth = 1000;
        zombie = content::buildZombie(s, "Zombie", {0, 0, 8}).getComponent<SlowZombieBehaviour>();
        zombie->OnDeath.bindFunction([&] { ++deaths; });
    });
    seconds(5);
    // It started at z = 8, so it has covered more than 5 units towards the hero.
    EXPECT_LT(zombie->transform().position().z, 3.0f) << "it walked up to the hero";
    EXPECT_LT(heroCtl->currentHealth, 1000) << "and bit him";

    // The blows enter through the health pool, while death is read from the behaviour, so the link
    // between the two components is tested as well.
    auto* intake = zombie->entity().getComponent<kit::HealthPool>();
    for (int blow = 0; blow < 3; ++blow) {
        intake->takeDamage(kit::DamageRecord(15));
        frames(1);
    }
    EXPECT_TRUE(*zombie->isDead);
    // The death event must fire once, not once per blow.
    EXPECT_EQ(deaths, 1);
    // Sampled after the death, so bites from before it do not count against the check.
    const float after = heroCtl->currentHealth;
    seconds(2);
    EXPECT_EQ(heroCtl->currentHealth, after) << "a dead zombie bites no more";
}

// What the zombie's source sounds this frame, by clip name: looping or not, and each voice once.
struct Heard {
    // Holds the state of the latest frame only, whereas the sets below keep growing over the whole
    // test.
    bool groanLoops = false;
    // Keyed by voice id: a clip sounding for many frames counts once, and a second bite counts
    // again because it plays as a new voice.
    std::set<uint64_t> bites, deaths;
    void listen(const SoundSource& source) {
        groanLoops = false;
        for (const Voice& v : source.voices()) {
            const std::string& name = v.clip->name();
            if (name == "ZombieGroan" && v.loop) groanLoops = true;
            if (name == "ZombieBite") bites.insert(v.id);
            if (name == "ZombieDeath") deaths.insert(v.id);
        }
    }
};

TEST_F(SpecialPrefabTest, AZombieGroansFromWakingSnapsAtEachBiteAndCriesOutOnceAtDeath) {
    kit::HeroController* heroCtl = nullptr;
    SlowZombieBehaviour* zombie = nullptr;
    load([&](Scene& s) {
        ground(s);
        heroCtl = &hero(s);
        heroCtl->maxHealth = heroCtl->currentHealth = 1000;
        zombie = content::buildZombie(s, "Zombie", {0, 0, 8}).getComponent<SlowZombieBehaviour>();
    });
    // Read again for two seconds after the death, so the zombie's entity must stay in the scene
    // that long.
    const SoundSource& voice = *zombie->entity().getComponent<SoundSource>();
    Heard heard;
    frames(1);
    heard.listen(voice);
    EXPECT_TRUE(heard.groanLoops) << "it groans as soon as it wakes and hunts";
    EXPECT_TRUE(heard.bites.empty());

    // Every bite that lands is heard, and nothing is heard as a bite that did not land.
    int bitesLanded = 0;
    float health = heroCtl->currentHealth;
    // Six seconds at 60 frames each, listening after every single frame so that even a short bite
    // is caught while it sounds.
    for (int i = 0; i < 60 * 6; ++i) {
        frames(1);
        heard.listen(voice);
        // A drop in health is the independent evidence of a bite, to be matched against the voices
        // heard.
        if (heroCtl->currentHealth < health) ++bitesLanded;
        health = heroCtl->currentHealth;
        EXPECT_TRUE(heard.groanLoops) << "the groan goes on while it lives";
        // Leaves at the first silence rather than repeating the same failure for the remaining
        // frames.
        if (!heard.groanLoops) break;
    }
    // Without this the equality below could hold trivially with no bites on either side.
    ASSERT_GE(bitesLanded, 2);
    EXPECT_EQ(static_cast<int>(heard.bites.size()), bitesLanded);

    auto* intake = zombie->entity().getComponent<kit::HealthPool>();
    for (int blow = 0; blow < 3; ++blow) {
        intake->takeDamage(kit::DamageRecord(15));
        frames(1);
    }
    ASSERT_TRUE(*zombie->isDead);
    heard.listen(voice);
    EXPECT_FALSE(heard.groanLoops) << "the groan ends with it";
    EXPECT_EQ(heard.deaths.size(), 1u);
    // Taken after the listen above, so a bite still sounding from before the death is already
    // included.
    const size_t bites = heard.bites.size();
    for (int i = 0; i < 120; ++i) {
        frames(1);
        heard.listen(voice);
    }
    EXPECT_EQ(heard.deaths.size(), 1u) << "one cry";
    EXPECT_EQ(heard.bites.size(), bites);
    EXPECT_FALSE(heard.groanLoops);
}

// Needs no fixture, since the clips can be examined without a scene.
TEST(ZombieSounds, EachClipCarriesItsOwnSoundWithinRangeAndTheGroanBreathesBeforeItLoops) {
    struct Case {
        std::shared_ptr<const SoundClip> clip;
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {content::zombieGroan(), "ZombieGroan", 2, 3},
        {content::zombieBite(), "ZombieBite", 0.15f, 0.5f},
        {content::zombieDeath(), "ZombieDeath", 1, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.clip);
        EXPECT_EQ(c.clip->name(), c.name);
        EXPECT_EQ(c.clip->channels, 1);
        ASSERT_FALSE(c.clip->samples.empty()) << "the window plays these samples, not a stand-in";
        // Samples divided by rate gives the length only because the clip has one channel, as
        // checked above.
        EXPECT_NEAR(c.clip->length(), static_cast<float>(c.clip->samples.size()) / c.clip->sampleRate, 1e-3f);
        EXPECT_GE(c.clip->length(), c.minSeconds);
        EXPECT_LE(c.clip->length(), c.maxSeconds);
        float peak = 0;
        double energy = 0;
        for (float v : c.clip->samples) {
            // Checked first because std::max(peak, NaN) returns peak, so a NaN would slip past the
            // peak limits.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
            energy += static_cast<double>(v) * v;
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f) << "audible";
        // The mean square must exceed 0.001, an RMS of about 0.03. This rejects a clip that passes
        // the peak check on one spike but is otherwise near silence.
        EXPECT_GT(energy / static_cast<double>(c.clip->samples.size()), 1e-3);
    }
    // The last half second of the groan is quiet, so the loop is a groan now and then.
    const auto& g = content::zombieGroan()->samples;
    // The groan lasts at least 2 seconds, so the half-second tail fits and the unsigned
    // subtraction below does not wrap.
    const size_t tail = static_cast<size_t>(0.5f * content::zombieGroan()->sampleRate);
    for (size_t i = g.size() - tail; i < g.size(); ++i) ASSERT_EQ(g[i], 0.0f);
    // Compares pointers, not contents: both calls must return the same clip.
    EXPECT_EQ(content::zombieGroan(), content::zombieGroan()) << "built once";
}

} // namespace
