// The level benchmark: the real "GamePlay" scene on each of the five levels, started past the
// objective dialog, with every enemy the level holds awake (the rooftops' zombies woken, the
// docks' runner let out at once) and a hero who cannot die, so that nothing ends the fight.
// Headless, no window: what is measured is the game's frame (behaviours, animation, navigation,
// physics), not drawing.
//
//   level_frame [FRAMES] [LEVEL]     (every level, or only LEVEL 0..4)
//
// Prints one line per level:
//   level=<i> frames=<f> ms_per_frame=<mean ms> median_ms=<ms> worst_ms=<ms> enemies=<n at start>
//   alive=<n at end> game_over=<0|1>
// The median is the figure to compare on a shared machine: other work there lands on a few frames
// and moves the mean.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "enemies/runnerSpawner.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/Entity.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/character/HeroController.h"
#include "platform/physics/Layers.h"
#include "platform/services/LocalAdService.h"
#include "state/GameConstants.h"

namespace {

using Steady = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 60;

int enemiesOn(const sky::Scene& scene) {
    int n = 0;
    for (const sky::Entity* e : scene.findAllWithTag("Enemy")) n += e->activeInHierarchy();
    for (const sky::Entity* e : scene.findAllWithTag("Vado")) n += e->activeInHierarchy();
    return n;
}

void wakeEveryone(sky::Scene& scene) {
    // The rooftops' zombies wait hidden for the hero to come down into their street.
    if (sky::Entity* roofs = scene.findAny("GameLevels/Level4"))
        for (const char* name : {"Zombie1", "Zombie2"})
            if (sky::Transform* z = roofs->transform().find(name)) z->entity().setActive(true);
    for (runnerSpawner* r : scene.findObjectsOfType<runnerSpawner>()) r->spawnAfterKill = 0;
    if (auto* hero = sky::kit::HeroController::instance) hero->maxHealth = hero->currentHealth = 1e9f;
}

void runLevel(int level, int frames) {
    sky::Engine& engine = sky::engine();
    engine.resetAll();
    sky::Layers::reset();
    content::registerScenes();
    for (const char* key : {"Cutscene", "TUTDone", "TermsShown", "userConsent"}) engine.prefs().setInt(key, 1);
    GameConstants::LEVELNO = level;
    engine.loadScene("GamePlay");
    engine.frame(kFrame);
    if (GameManager::instance) GameManager::instance->StartGame();
    wakeEveryone(*engine.scene());
    for (int i = 0; i < kWarmUpFrames; ++i) engine.frame(kFrame);
    const int atStart = enemiesOn(*engine.scene());
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const Steady::time_point t0 = Steady::now();
        engine.frame(kFrame);
        times.push_back(std::chrono::duration<double, std::milli>(Steady::now() - t0).count());
    }
    double total = 0;
    for (double t : times) total += t;
    std::sort(times.begin(), times.end());
    std::printf("level=%d frames=%d ms_per_frame=%.3f median_ms=%.3f worst_ms=%.3f enemies=%d alive=%d game_over=%d\n", level,
                frames, total / frames, times[times.size() / 2], times.back(), atStart, enemiesOn(*engine.scene()),
                GameConstants::isGameOver ? 1 : 0);
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1800;
    sky::AdService::setCurrent(std::make_shared<sky::LocalAdService>());
    const int only = argc > 2 ? std::atoi(argv[2]) : -1;
    for (int level = 0; level < 5; ++level)
        if (only < 0 || only == level) runLevel(level, frames);
    return 0;
}
