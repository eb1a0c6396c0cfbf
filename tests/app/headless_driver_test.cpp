#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/HeadlessDriver.h"
#include "platform/Engine.h"
#include "platform/Log.h"

using namespace sky;

namespace {

// Moves, draws random numbers, writes preferences and debug lines: everything a trace records.
class Wanderer : public Behaviour {
    SKY_COMPONENT(Wanderer, Behaviour)
public:
    int steps = 0;
    void start() override { startRoutine(Walk()); }
    void update() override {
        float h = input().axis("Horizontal");
        transform().translate({h * sky::clock().deltaTime(), 0, 0}, Space::World);
    }
    Routine Walk() {
        while (true) {
            co_await wait::seconds(engine().random.range(0.1f, 0.3f));
            ++steps;
            log::debug("step " + std::to_string(steps) + " at " + std::to_string(engine().random.range(0, 100)));
            if (steps % 3 == 0) entity().transform().child(0).entity().setActive(steps % 2 == 0);
        }
    }
    void Save(int v) { engine().prefs().setInt("saved", v); }
    void Freeze() { sky::clock().setTimeScale(0); }
};
SKY_METHODS(Wanderer) {
    m.add("Save", &Wanderer::Save);
    m.add("Freeze", &Wanderer::Freeze);
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("skyline-test-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return path / name;
    }
    static inline int counter = 0;
};

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void registerFixture() {
    Engine& e = engine();
    e.resetAll();
    e.registerScene("Walk", 0, [](Scene& s) {
        auto& w = s.createEntity("Walker");
        w.addComponent<Wanderer>();
        s.createEntity("Marker", &w.transform());
    });
}

app::HeadlessOptions options(const TempDir& dir, const std::string& script, const std::string& traceName) {
    app::HeadlessOptions o;
    o.scene = "Walk";
    o.seed = 42;
    o.prefs = dir.path / (traceName + ".prefs.json");
    o.script = dir.write(traceName + ".script", script);
    o.trace = dir.path / traceName;
    return o;
}

const char* kScript = R"(# walk right, save, freeze
axis Horizontal 1 for 0.5
wait 1
send Walker Save 7
wait 10 frames
send Walker Freeze
waitreal 0.5
quit
)";

} // namespace

TEST(HeadlessDriver, SameSeedAndScriptGiveIdenticalTraces) {
    TempDir dir;
    registerFixture();
    ASSERT_EQ(app::runHeadless(options(dir, kScript, "a.jsonl"), {}), 0);
    registerFixture();
    ASSERT_EQ(app::runHeadless(options(dir, kScript, "b.jsonl"), {}), 0);
    std::string a = readFile(dir.path / "a.jsonl"), b = readFile(dir.path / "b.jsonl");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    for (const char* expected : {R"("type":"scene","name":"Walk","index":0)", R"("type":"pref","key":"saved","value":7)",
                                 R"("type":"timescale","value":0.0)", R"("type":"log","message":"step 1 at)",
                                 R"("type":"hide","object":"Walker/Marker")"})
        EXPECT_NE(a.find(expected), std::string::npos) << expected;
}

TEST(HeadlessDriver, BadScriptLinesStopWithTheirLineAndExitCode2) {
    TempDir dir;
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait 1\nfly away\n", "line 2"},
        {"wait 0.1\nsend Nobody Save 1\n", "line 2: no object named \"Nobody\""},
        {"send Walker NoSuchMethod\n", "no active receiver for \"NoSuchMethod\""},
        {"click PauseButton\n", "no user interface"},
    };
    for (const Case& c : cases) {
        registerFixture();
        testing::internal::CaptureStderr();
        int code = app::runHeadless(options(dir, c.script, "bad.jsonl"), {});
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << c.script;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(HeadlessDriver, FrameLimitAndPreferencesPersistAcrossRuns) {
    TempDir dir;
    registerFixture();
    auto o = options(dir, "send Walker Save 3\n", "p.jsonl");
    o.frames = 5;
    ASSERT_EQ(app::runHeadless(o, {}), 0);
    EXPECT_EQ(engine().clock.frameCount(), 5);
    Preferences reread(*o.prefs);
    EXPECT_EQ(reread.getInt("saved"), 3);
}
