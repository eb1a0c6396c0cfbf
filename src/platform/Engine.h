#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Trace.h"
#include "platform/VirtualInput.h"

namespace sky {

using SceneBuilder = std::function<void(Scene&)>;

// Progress of a background scene load; done once the new scene is in place.
struct SceneLoad {
    bool isDone = false;
    float progress = 0;
};

// Wall-clock milliseconds spent in each part of the last frame (the debug overlay shows them).
struct FrameTimings {
    double physics = 0;     // fixed updates, physics steps, their routines
    double scripts = 0;     // start, update, routines, delayed calls, late update
    double animation = 0;
    double render = 0;
    double total = 0;
};

// The running game: clock, input, store, random numbers, trace, the scene list and the frame loop.
class Engine {
public:
    static Engine& get();

    Clock clock;
    VirtualInput input;
    Random random{1};
    Trace trace;

    Preferences& prefs() { return *prefs_; }
    void setPreferences(std::unique_ptr<Preferences> p);

    // Scenes by name and build index.
    void registerScene(std::string name, int buildIndex, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    std::optional<std::string> sceneNameAt(int buildIndex) const;
    // Every registered name, by build index.
    std::vector<std::string> sceneNames() const;
    int sceneCount() const { return static_cast<int>(scenes_.size()); }

    Scene* scene() { return scene_.get(); }
    const std::string& activeSceneName() const;
    int activeSceneIndex() const;
    // Replaces the scene at the end of the frame (at once when no frame is running and no
    // LoadHold is alive).
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    void reloadScene() { loadScene(activeSceneName()); }
    // Runs for every scene loaded from now on, after its builder and before its objects wake, for
    // as long as `owner` lives: services whose overlays stay above the scenes rebuild them there.
    void onSceneBuilt(std::weak_ptr<const void> owner, SceneBuilder handler);
    // True while a load replaces one scene by another: the old one's teardown and the new build.
    bool swappingScene() const { return swapping_; }

    // Holds back a load asked for outside a frame until the outermost hold ends, so code that
    // calls handlers outside the loop (a test's click, the console) never has its scene
    // destroyed under it.
    class LoadHold {
    public:
        LoadHold();
        ~LoadHold();
        LoadHold(const LoadHold&) = delete;
        LoadHold& operator=(const LoadHold&) = delete;
    };

    // One frame of the loop; `render` runs in the render phase when set.
    void frame(double realDelta);
    std::function<void(Scene&)> render;
    // Device input into the virtual input, at the start of each frame.
    std::function<void()> pollInput;

    const FrameTimings& lastFrameTimings() const { return timings_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Back to a clean state with no scene (tests, and between headless runs). Keeps registrations.
    void reset();
    // Also forgets every registered scene.
    void resetAll();

private:
    Engine();
    struct Registered {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    const Registered* findScene(std::string_view name) const;
    void swapScene();

    struct BuiltHandler {
        std::weak_ptr<const void> owner;
        SceneBuilder call;
    };
    void runBuiltHandlers(Scene& scene);

    std::vector<Registered> scenes_;
    std::vector<BuiltHandler> builtHandlers_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Preferences> prefs_;
    std::optional<std::string> pendingLoad_;
    std::vector<std::shared_ptr<SceneLoad>> pendingAsync_;
    FrameTimings timings_;
    bool inFrame_ = false;
    int loadHolds_ = 0;
    bool swapping_ = false;
    bool quitRequested_ = false;
};

inline Engine& engine() { return Engine::get(); }
inline Clock& clock() { return Engine::get().clock; }
inline VirtualInput& input() { return Engine::get().input; }

} // namespace sky
