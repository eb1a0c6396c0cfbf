/*
 * Keeps the registered scenes and the current one, and fixes the order of work in a frame. A load
 * request puts a name in pendingLoad_; swapScene acts on it at once outside a frame, or at the end
 * of the running frame. Each frame takes input first, then physics steps, updates, routines and
 * timers, animation, late updates, rendering and destroys. The clock feeds the steps their time
 * and also stamps the trace.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/Log.h"

namespace sky {

Engine& Engine::get() {
    static Engine engine;
    return engine;
}

Engine::Engine() : prefs_(std::make_unique<Preferences>(Preferences::inMemory())) {
    trace.stamp = [this] { return std::pair<int64_t, double>{clock.frameCount(), clock.time()}; };
    clock.onTimeScaleChanged = [this](float s) {
        if (trace.enabled()) trace.write("timescale", {{"value", s}});
    };
}

void Engine::setPreferences(std::unique_ptr<Preferences> p) {
    prefs_ = std::move(p);
    // Set on each store passed in, so writes are still traced after the preferences are replaced.
    prefs_->onWrite = [this](const std::string& key, const PrefValue& value) {
        if (!trace.enabled()) return;
        nlohmann::ordered_json v;
        std::visit([&](auto& x) {
            using T = std::decay_t<decltype(x)>;
            // An empty preference is traced as JSON null, the others with their own type.
            if constexpr (std::is_same_v<T, std::monostate>) v = nullptr;
            else v = x;
        }, value);
        trace.write("pref", {{"key", key}, {"value", v}});
    };
}

void Engine::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
    // A clash on either name or index removes the old entry. With A at 1 and B at 2, registering B
    // at 1 removes both.
    std::erase_if(scenes_, [&](const Registered& r) { return r.name == name || r.buildIndex == buildIndex; });
    scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
    std::sort(scenes_.begin(), scenes_.end(), [](auto& a, auto& b) { return a.buildIndex < b.buildIndex; });
}

const Engine::Registered* Engine::findScene(std::string_view name) const {
    for (auto& r : scenes_)
        if (r.name == name) return &r;
    return nullptr;
}

bool Engine::hasScene(std::string_view name) const { return findScene(name) != nullptr; }

std::optional<std::string> Engine::sceneNameAt(int buildIndex) const {
    for (auto& r : scenes_)
        if (r.buildIndex == buildIndex) return r.name;
    return std::nullopt;
}

std::vector<std::string> Engine::sceneNames() const {
    std::vector<const Registered*> byIndex;
    for (auto& r : scenes_) byIndex.push_back(&r);
    std::stable_sort(byIndex.begin(), byIndex.end(), [](auto* a, auto* b) { return a->buildIndex < b->buildIndex; });
    std::vector<std::string> names;
    for (auto* r : byIndex) names.push_back(r->name);
    return names;
}

const std::string& Engine::activeSceneName() const {
    // Gives the returned reference something lasting to refer to when there is no scene.
    static const std::string none;
    return scene_ ? scene_->name() : none;
}

int Engine::activeSceneIndex() const { return scene_ ? scene_->buildIndex() : -1; }

bool Engine::loadScene(std::string_view name) {
    if (!findScene(name)) {
        log::error("no scene named \"" + std::string(name) + "\" is registered");
        return false;
    }
    // There is one slot, so a second request before the swap replaces the first.
    pendingLoad_ = std::string(name);
    if (!inFrame_ && loadHolds_ == 0) swapScene();
    return true;
}

Engine::LoadHold::LoadHold() { ++engine().loadHolds_; }

Engine::LoadHold::~LoadHold() {
    Engine& e = engine();
    // Holds can nest: the last one to end runs the delayed swap, unless a frame is running, whose
    // end will do it.
    if (--e.loadHolds_ == 0 && !e.inFrame_ && e.pendingLoad_) e.swapScene();
}

bool Engine::loadScene(int buildIndex) {
    auto name = sceneNameAt(buildIndex);
    if (!name) {
        log::error("no scene has build index " + std::to_string(buildIndex));
        return false;
    }
    return loadScene(*name);
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoad>();
    if (!findScene(name)) {
        log::error("no scene named \"" + std::string(name) + "\" is registered");
        op->isDone = true;
        return op;
    }
    op->progress = 0.9f;
    // Queued before the swap because, outside a frame, swapScene runs right here and marks the
    // operation done before it is returned.
    pendingAsync_.push_back(op);
    pendingLoad_ = std::string(name);
    if (!inFrame_) swapScene();
    return op;
}

void Engine::onSceneBuilt(std::weak_ptr<const void> owner, SceneBuilder handler) {
    builtHandlers_.push_back({std::move(owner), std::move(handler)});
}

void Engine::runBuiltHandlers(Scene& scene) {
    // A handler lives as long as its owner, so those whose owner has gone are dropped first.
    std::erase_if(builtHandlers_, [](const BuiltHandler& h) { return h.owner.expired(); });
    const auto handlers = builtHandlers_;   // a handler may add another
    for (const BuiltHandler& h : handlers)
        if (auto alive = h.owner.lock()) h.call(scene);
}

void Engine::swapScene() {
    // Copied because the next line empties the slot while the name is still needed for the lookup.
    std::string name = *pendingLoad_;
    pendingLoad_.reset();
    const Registered* r = findScene(name);
    if (!r) return;
    swapping_ = true;
    if (scene_) {
        // Unloaded while still held in scene_, so code run by the unload can reach it as the
        // active scene; it is gone before the new one is made.
        scene_->unload();
        scene_.reset();
    }
    scene_ = std::make_unique<Scene>(r->name, r->buildIndex);
    if (trace.enabled()) trace.write("scene", {{"name", r->name}, {"index", r->buildIndex}});
    SceneBuilder builder = r->builder;   // the builder may register scenes
    builder(*scene_);
    // Handlers run once the builder has filled the scene but before building is finished.
    runBuiltHandlers(*scene_);
    scene_->finishBuilding();
    swapping_ = false;
    // One swap completes all waiting operations, including those whose request was replaced by a
    // later one.
    for (auto& op : pendingAsync_) {
        op->progress = 1;
        op->isDone = true;
    }
    pendingAsync_.clear();
}

void Engine::frame(double realDelta) {
    if (!scene_) {
        // With no scene yet, a pending load is carried out first and the frame goes on with the
        // new scene; otherwise the frame ends before the clock moves.
        if (pendingLoad_) swapScene();
        if (!scene_) return;
    }
    using Steady = std::chrono::steady_clock;
    auto mark = Steady::now();
    const auto frameStart = mark;
    // Returns the milliseconds since the last mark and moves the mark, so no stretch is counted
    // twice. Script time is spread over the frame and summed from four laps.
    auto lap = [&mark] {
        auto now = Steady::now();
        double ms = std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
        return ms;
    };
    inFrame_ = true;
    // The clock goes first because input takes the new frame number from it.
    clock.beginFrame(realDelta);
    input.beginFrame(clock.frameCount());
    if (pollInput) pollInput();
    scene_->afterInput();
    input.endInputPhase();
    double scripts = lap();
    // A frame of 0.05 scaled seconds with nothing carried over gives two steps and leaves 0.01 for
    // the next; a short frame may give none.
    const int steps = clock.takeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        // Between these two calls the clock reports the step's time and delta instead of the
        // frame's.
        clock.beginFixedStep();
        scene_->fixedStep(Clock::kFixedStep);
        clock.endFixedStep();
    }
    timings_.physics = lap();
    // Read after the steps, so it is the frame's scaled delta.
    const float dt = clock.deltaTime();
    scene_->startAndUpdate(dt);
    scene_->routinesAndTimers();
    scripts += lap();
    scene_->animate(dt);
    timings_.animation = lap();
    scene_->lateUpdate(dt);
    scripts += lap();
    if (render) render(*scene_);
    timings_.render = lap();
    scene_->endOfFrame();
    // Comes after rendering and the end-of-frame work, which may still use what is to be
    // destroyed.
    scene_->applyDestroys();
    timings_.scripts = scripts + lap();
    timings_.total = std::chrono::duration<double, std::milli>(Steady::now() - frameStart).count();
    inFrame_ = false;
    // The swap waits until no step of this frame needs the old scene.
    if (pendingLoad_) swapScene();
}

void Engine::reset() {
    if (scene_) {
        scene_->unload();
        scene_.reset();
    }
    pendingLoad_.reset();
    pendingAsync_.clear();
    // The clock keeps its observer through a reset, so changes of time scale can still be traced.
    clock.reset();
    input.reset();
    random.reseed(1);
    trace.close();
    // Goes through setPreferences so that the new store gets its trace hook.
    setPreferences(std::make_unique<Preferences>(Preferences::inMemory()));
    render = nullptr;
    pollInput = nullptr;
    quitRequested_ = false;
    inFrame_ = false;
    swapping_ = false;
}

void Engine::resetAll() {
    reset();
    // reset keeps the registrations; after this, scenes must be registered again before one can
    // load.
    scenes_.clear();
}

} // namespace sky
