// "health" trace lines: every change of the hero's and the melee AI's health, and only changes.
#include "KitFixture.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kittest {
namespace {

using sky::Entity;
using sky::Vec3;

class HealthTraceTest : public KitTest {
protected:
    static void openTrace() { sky::engine().trace.openInMemory(); }
    // (object, value) of every health line so far.
    static std::vector<std::pair<std::string, double>> healthLines() {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& line : sky::engine().trace.memoryLines()) {
            auto j = nlohmann::json::parse(line);
            if (j["type"] == "health") out.emplace_back(j["object"], j["value"]);
        }
        return out;
    }
    using Lines = std::vector<std::pair<std::string, double>>;
};

TEST_F(HealthTraceTest, EveryWayTheHerosHealthChangesIsTraced) {
    sky::kit::HeroController* hero = nullptr;
    load([&](sky::Scene& s) {
        ground(s);
        hero = &bareHero(s);
    });
    openTrace();
    hero->takeDamage(sky::kit::DamageRecord(15));
    hero->takeDamage(sky::kit::DamageRecord(0));     // no change, no line
    hero->loseHealth(5);
    hero->currentHealth = 50;                        // a script's own write, seen at the next step
    frames(3);
    hero->takeDamage(sky::kit::DamageRecord(80));    // down to 0, and dead
    hero->loseHealth(5);                             // the dead lose nothing more
    hero->revive(400);
    EXPECT_EQ(healthLines(), (Lines{{"Hero", 85}, {"Hero", 80}, {"Hero", 50}, {"Hero", 0}, {"Hero", 400}}));
}

TEST_F(HealthTraceTest, TheMeleeAisDamageAndRecoveryAreTraced_RecoveryByWholePoints) {
    sky::kit::BrawlerAi* ai = nullptr;
    load([&](sky::Scene& s) {
        Entity& e = s.createEntity("Thug");
        e.tag = "Enemy";
        ai = &e.addComponent<sky::kit::BrawlerAi>();
        ai->tagsToDetect.clear();
        ai->healthRecovery = 2;
        ai->healthRecoveryDelay = 0.5f;
    });
    openTrace();
    ai->takeDamage(sky::kit::DamageRecord(3));
    EXPECT_EQ(healthLines(), (Lines{{"Thug", 97}}));
    seconds(3);
    const Lines lines = healthLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.back(), (std::pair<std::string, double>{"Thug", 100}));
    for (size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_NEAR(lines[i].second, 97.0 + static_cast<double>(i), 0.05);
}

} // namespace
} // namespace kittest
