// Quick-time events driven by a headless script as a player drives them: `swipe ... on SwipeArea`
// on the HUD prompt that content builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/HeadlessDriver.h"
#include "app/ProgramHooks.h"
#include "combat/QTE.h"
#include "combat/freezeSpellActivator.h"
#include "combat/freezer.h"
#include "content/SwipePrompt.h"
#include "platform/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/character/BrawlerAi.h"
#include "platform/character/DelayedActivator.h"
#include "platform/character/HeroCombatInput.h"
#include "platform/character/HeroController.h"
#include "platform/ui/UiBuilder.h"

using namespace sky;

namespace {

// A developer-console stand-in for the hero's blows: drops the boss below the freeze threshold.
class Wound : public Behaviour {
    SKY_COMPONENT(Wound, Behaviour)
public:
    void Hurt() {
        if (auto* ai = entity().getComponent<kit::BrawlerAi>()) ai->currentHealth = 39;
    }
};
SKY_METHODS(Wound) { m.add("Hurt", &Wound::Hurt); }

// Both QTE components are wired to the same HUD prompt: the boss's takes an upward swipe to break
// the ice, the laser's a swipe to either side. The remaining objects are the ones the freezer
// switches on and off.
void buildArena(Scene& s) {
    auto c = std::make_shared<AnimatorController>("QteHero");
    c->addTrigger("DiveLeft");
    c->addTrigger("DiveRight");
    c->addInt("id");
    c->addState("Idle", 1.0f, true);
    Entity& hero = s.createEntity("Hero");
    hero.tag = "Player";
    // Tracing puts this animator's parameter changes into the trace, where the dive test looks for
    // DiveLeft.
    hero.addComponent<Animator>(c).traced = true;
    hero.addComponent<kit::HeroController>();
    hero.addComponent<kit::HeroCombatInput>();

    Entity& canvas = UiBuilder::canvas(s, "HUD");
    const content::SwipePrompt prompt = content::buildSwipePrompt(canvas);

    auto b = std::make_shared<AnimatorController>("Boss");
    b->addBool("Nothing");
    b->addTrigger("FreezeSpell");
    b->addState("Idle", 1.0f, true);
    Entity& boss = s.createEntity("Boss");
    boss.transform().setPosition({0, 0, 5});
    boss.addComponent<Animator>(b);
    boss.addComponent<kit::BrawlerAi>().tagsToDetect.clear();
    boss.addComponent<Wound>();
    auto& own = boss.addComponent<QTE>();
    content::wireQte(own, prompt, nullptr);
    own.isUpQTE = own.breakIce = true;
    boss.addComponent<freezeSpellActivator>();

    // The laser's prompt, opened by name.
    auto& laser = s.createEntity("LaserPrompt").addComponent<QTE>();
    content::wireQte(laser, prompt, nullptr);
    // Both sides are open at once, so the dive test must also check that DiveRight was not set.
    laser.isLeftQTE = laser.isRightQTE = true;

    Entity& ice = s.createEntity("HeroIce", &hero.transform());
    ice.setActive(false);
    Entity& melted = s.createEntity("Melted", &ice.transform());
    auto& melt = s.createEntity("MeltTimer", &ice.transform()).addComponent<kit::DelayedActivator>();
    melt.target = &melted;
    // Both freeze scripts end with `wait 4`, which outlasts this delay, while the swipe in the
    // breaking one comes well before it, 0.5 s after Hurt.
    melt.delay = 3;
    melt.freeze = true;
    Entity& broken = s.createEntity("IceBreak");
    // Inactive from the start, so a "show" line for it in the trace comes from the ice being
    // broken during the run.
    broken.setActive(false);
    auto& f = s.createEntity("Freezer").addComponent<freezer>();
    f.freezeSpellParticle = &ice;
    f.iceFreezeEffect = &s.createEntity("IceFreeze", &ice.transform());
    f.iceBreakEffect = &broken;
}

// Plays the script in a newly built arena and returns the whole trace. The text is read before the
// directory is deleted, so nothing stays on disk for a later run to pick up.
std::string run(const std::string& name, const std::string& script) {
    const auto dir = std::filesystem::temp_directory_path() / ("skyline-qte-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Engine& e = engine();
    e.resetAll();
    e.registerScene("Arena", 0, buildArena);
    app::HeadlessOptions o;
    o.scene = "Arena";
    o.prefs = dir / (name + ".prefs.json");
    const auto scriptFile = dir / (name + ".script");
    const auto traceFile = dir / (name + ".jsonl");
    // The temporary stream closes the file at the end of the statement, before the driver opens
    // it.
    std::ofstream(scriptFile) << script;
    o.script = scriptFile;
    o.trace = traceFile;
    // A fatal assertion cannot be used in a function that returns a value; with this one a failed
    // run still hands its trace back for the caller's messages.
    EXPECT_EQ(app::runHeadless(o, app::programHooks()), 0) << name;
    std::ifstream in(traceFile);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove_all(dir);
    return text.str();
}

bool has(const std::string& trace, const std::string& part) { return trace.find(part) != std::string::npos; }

} // namespace

TEST(QteScript, TheShownSwipeDivesTheHero) {
    // The prompt is opened by name and given 0.1 s before the swipe; the last wait leaves time for
    // the dive to reach the trace.
    const std::string trace = run("dive", "wait 0.2\nsend LaserPrompt StartQTE\nwait 0.1\nswipe left on SwipeArea\nwait 0.3\n");
    EXPECT_TRUE(has(trace, R"("object":"Hero","parameter":"DiveLeft","value":true)")) << trace;
    EXPECT_FALSE(has(trace, R"("parameter":"DiveRight","value":true)"));
}

TEST(QteScript, SwipeUpBreaksTheFreezeAndOtherwiseItMelts) {
    const std::string broken = run("break", "wait 0.2\nsend Boss Hurt\nwait 0.5\nswipe up on SwipeArea\nwait 4\n");
    EXPECT_TRUE(has(broken, R"("type":"show","object":"IceBreak")")) << broken;
    // The same wound without the swipe: the ice must then melt on its timer and IceBreak must stay
    // hidden, which ties the break above to the swipe.
    const std::string melted = run("melt", "wait 0.2\nsend Boss Hurt\nwait 4\n");
    EXPECT_FALSE(has(melted, R"("type":"show","object":"IceBreak")")) << melted;
    EXPECT_TRUE(has(melted, R"("type":"show","object":"Hero/HeroIce/Melted")")) << melted;
}
