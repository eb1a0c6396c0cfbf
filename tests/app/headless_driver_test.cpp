/*
 * Runs small scenes through app::runHeadless and checks the exit code, the trace, standard error,
 * the engine's clock and the preferences file. A test registers its scene on the global engine,
 * writes a script into a temporary directory, runs it, then reads the files back or looks at the
 * state the run left in the engine. The engine is shared by the whole process, so it is reset and
 * the scene registered again before each run, and results held in it must be read before that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/HeadlessDriver.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/ExternalLink.h"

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
        // A full axis moves one unit per second of game time. The scaled delta is zero once Freeze
        // has set the time scale to 0, so the walker then stands still.
        transform().translate({h * sky::clock().deltaTime(), 0, 0}, Space::World);
    }
    // Each pass takes two draws from the engine's random stream, the delay and the number in the
    // log line, so a change in seed or draw order shows up in the trace.
    Routine Walk() {
        while (true) {
            co_await wait::seconds(engine().random.range(0.1f, 0.3f));
            ++steps;
            log::debug("step " + std::to_string(steps) + " at " + std::to_string(engine().random.range(0, 100)));
            // Acts on every third step and hides on the odd ones: step 3 hides the child, step 6
            // shows it, step 9 hides it again. It needs a first child to exist.
            if (steps % 3 == 0) entity().transform().child(0).entity().setActive(steps % 2 == 0);
        }
    }
    void Save(int v) { engine().prefs().setInt("saved", v); }
    void Freeze() { sky::clock().setTimeScale(0); }
    void Link() { ExternalLink::open("https://skyline.example/?a=1&b=2"); }
};
// A script's `send` reaches a method by the name added here; NoSuchMethod is not added, which is
// what the "no active receiver" cases rely on.
SKY_METHODS(Wanderer) {
    m.add("Save", &Wanderer::Save);
    m.add("Freeze", &Wanderer::Freeze);
    m.add("Link", &Wanderer::Link);
}

// The process id keeps test processes running side by side apart, and the counter does the same
// for directories within one process. The destructor deletes everything, so files must be read
// while the object lives.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("skyline-test-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed to a run.
        std::ofstream(path / name) << text;
        return path / name;
    }
    static inline int counter = 0;
};

// A file that cannot be opened gives an empty string, not an error.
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
        // Parented to the walker so that it is child(0) in Walk and has the path Walker/Marker in
        // the trace.
        s.createEntity("Marker", &w.transform());
    });
}

// The file names all derive from traceName, so two runs in one directory do not share preferences:
// a.jsonl gets a.jsonl.prefs.json, and the second run does not start with the value the first one
// saved. The frame limit is left unset for the caller.
app::HeadlessOptions options(const TempDir& dir, const std::string& script, const std::string& traceName) {
    app::HeadlessOptions o;
    o.scene = "Walk";
    o.seed = 42;
    o.prefs = dir.path / (traceName + ".prefs.json");
    o.script = dir.write(traceName + ".script", script);
    o.trace = dir.path / traceName;
    return o;
}

// The last wait is in real time because game time stands still after Freeze.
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
    // Two missing or empty traces would also compare equal, so this has to hold before the
    // comparison means anything.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // The walker waits at most 0.3 s a step, so step 3, which hides the marker, falls at about 0.9
    // s at the latest. That is within the script's `wait 1`, whatever the seed draws.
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
        // A number an int parameter cannot hold is refused, never converted (undefined behaviour).
        {"wait 1 frames\nsend Walker Save 1e30\n", "line 2: \"Walker\" \"Save\" needs a whole number from -2147483648 to 2147483647, got \"1e30\""},
        {"send Walker Save 3e9\n", "got \"3e9\""},
        {"send Walker Save -3e9\n", "got \"-3e9\""},
        {"send Walker Save \"nan\"\n", "needs a number, got \"nan\""},
        {"send Walker Save \"3e9\"\n", "needs a whole number"},
        {"send Walker Save 1.5\n", "needs a whole number, got \"1.5\""},
        {"send Walker Save \"seven\"\n", "needs a number"},
        {"send Walker NoSuchMethod \"x\"\n", "no active receiver"},
    };
    for (const Case& c : cases) {
        registerFixture();
        testing::internal::CaptureStderr();
        int code = app::runHeadless(options(dir, c.script, "bad.jsonl"), {});
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << c.script;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Save is the only writer of this key, so its absence shows that the refused command never
        // reached the method.
        EXPECT_EQ(readFile(dir.path / "bad.jsonl").find(R"("key":"saved")"), std::string::npos) << c.script;
    }
}

TEST(HeadlessDriver, FrameLimitAndPreferencesPersistAcrossRuns) {
    TempDir dir;
    registerFixture();
    auto o = options(dir, "send Walker Save 3\n", "p.jsonl");
    o.frames = 5;
    ASSERT_EQ(app::runHeadless(o, {}), 0);
    EXPECT_EQ(engine().clock.frameCount(), 5);
    // A new object loads the file itself, so this proves the value was on disk when the run
    // returned, not just in the engine's memory.
    Preferences reread(*o.prefs);
    EXPECT_EQ(reread.getInt("saved"), 3);
}

namespace {

// Counts matches that do not overlap: "aa" occurs twice in "aaaa". The part must not be empty, or
// the search would resume at the same place for ever.
size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

} // namespace

// With no limit the run lasts until the script's last command is over, whatever kind of wait it is.
TEST(HeadlessDriver, RunWithNoLimitEndsAfterTheLastWait) {
    TempDir dir;
    // The expected values follow from 60 frames a second: 2 s is 120 frames and 45 frames are 0.75
    // s. In the frozen case game time stays at 0 while 0.5 s of real time takes 30 frames.
    struct Case {
        const char* script;
        double gameTime, realTime;
        int64_t frames;
    } cases[] = {
        {"axis Horizontal 1\nwait 2\n", 2.0, 2.0, 120},
        {"axis Horizontal 1\nwait 45 frames\n", 0.75, 0.75, 45},
        {"axis Horizontal 1\nsend Walker Freeze\nwaitreal 0.5\n", 0.0, 0.5, 30},
    };
    for (const Case& c : cases) {
        registerFixture();
        ASSERT_EQ(app::runHeadless(options(dir, c.script, "last.jsonl"), {}), app::kExitDone) << c.script;
        const Clock& clock = engine().clock;
        EXPECT_GE(clock.frameCount(), c.frames) << c.script;
        EXPECT_LE(clock.frameCount(), c.frames + 2) << c.script;
        // The small margin absorbs rounding from adding up many frame steps.
        EXPECT_GE(clock.time() + 1e-6, c.gameTime) << c.script;
        EXPECT_GE(clock.unscaledTime() + 1e-6, c.realTime) << c.script;
        // The hero-like walker kept walking through the wait: one metre per second of game time.
        const float x = engine().scene()->findAny("Walker")->transform().position().x;
        // The tolerance equals three frames of walking at 1/60 each, enough for the two extra
        // frames allowed above.
        EXPECT_NEAR(x, c.gameTime, 0.05) << c.script;
    }
}

// A game-time wait begun in a frozen game would never end: the run warns once, with the line,
// and stops at the frame cap with its own exit code and a message on standard error.
TEST(HeadlessDriver, GameTimeWaitInAFrozenGameWarnsAndStopsAtTheFrameCap) {
    TempDir dir;
    registerFixture();
    testing::internal::CaptureStderr();
    const int code = app::runHeadless(options(dir, "send Walker Freeze\nwait 0\nwait 1\n", "frozen.jsonl"), {});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, app::kExitFrameCap);
    EXPECT_EQ(engine().clock.frameCount(), app::kDefaultFrameCap);
    EXPECT_NE(err.find("stopped after " + std::to_string(app::kDefaultFrameCap) + " frames"), std::string::npos) << err;
    EXPECT_NE(err.find("still at line 3"), std::string::npos) << err;

    const std::string trace = readFile(dir.path / "frozen.jsonl");
    EXPECT_EQ(countOf(trace, R"("level":"warn")"), 1u) << trace;
    EXPECT_EQ(countOf(trace, "script line 3: a game-time wait while the game is frozen"), 1u) << trace;
    EXPECT_EQ(countOf(trace, "run stopped at the frame cap"), 1u);
}

// A frozen wait under a frame limit warns and ends at the limit; a wait in a running game is silent.
TEST(HeadlessDriver, OnlyFrozenWaitsWarnAndALimitStillEndsThem) {
    TempDir dir;
    registerFixture();
    auto limited = options(dir, "wait 0.5\nsend Walker Freeze\nwait 1\n", "limited.jsonl");
    // Ninety frames are 1.5 s: about 30 go to the first wait and the rest to the frozen one.
    // Reaching a limit that was asked for is a normal end, hence kExitDone and not kExitFrameCap.
    limited.frames = 90;
    EXPECT_EQ(app::runHeadless(limited, {}), app::kExitDone);
    EXPECT_EQ(countOf(readFile(dir.path / "limited.jsonl"), "script line 3: a game-time wait"), 1u);

    registerFixture();
    EXPECT_EQ(app::runHeadless(options(dir, "wait 0.5\nwait 1\n", "running.jsonl"), {}), app::kExitDone);
    EXPECT_EQ(countOf(readFile(dir.path / "running.jsonl"), R"("level":"warn")"), 0u);
}

TEST(HeadlessDriver, ALinkIsTracedAsNotOpenedSinceNoBrowserStarts) {
    TempDir dir;
    registerFixture();
    ASSERT_EQ(app::runHeadless(options(dir, "send Walker Link\n", "link.jsonl"), {}), 0);
    EXPECT_NE(readFile(dir.path / "link.jsonl").find(R"("type":"link","url":"https://skyline.example/?a=1&b=2","opened":false)"),
              std::string::npos)
        << readFile(dir.path / "link.jsonl");
}

namespace {
// Notes, each frame, the keys pressed in it and whether shift is held.
class KeyProbe : public Behaviour {
    SKY_COMPONENT(KeyProbe, Behaviour)
public:
    std::vector<std::string> frames;
    void update() override {
        // Held state comes first and the frame's presses after it, so shift+tab reads "shift left
        // shift tab": shift is held, and both keys went down in this frame.
        std::string f = input().key("left shift") ? "shift" : "-";
        for (const std::string& k : input().keysDown()) f += " " + k;
        frames.push_back(f);
    }
};
SKY_METHODS(KeyProbe) {}
} // namespace

// `key shift+tab` is Shift+Tab: shift held through the frame the key is pressed in, let go after.
TEST(HeadlessDriver, AShiftedKeyHoldsShiftForItsFrameOnly) {
    TempDir dir;
    Engine& e = engine();
    e.resetAll();
    KeyProbe* probe = nullptr;
    // The builder runs inside runHeadless, so the pointer is null until then. The scene outlives
    // the run, which lets the test read the probe afterwards.
    e.registerScene("Keys", 0, [&](Scene& s) { probe = &s.createEntity("Probe").addComponent<KeyProbe>(); });
    app::HeadlessOptions o;
    o.scene = "Keys";
    o.prefs = dir.path / "keys.prefs.json";
    // The frame waits give each key a frame of its own; the plain tabs on either side show that
    // shift was neither down early nor left down.
    o.script = dir.write("keys.script", "key tab\nwait 1 frames\nkey shift+tab\nwait 1 frames\nkey tab\nwait 1 frames\n");
    ASSERT_EQ(app::runHeadless(o, {}), app::kExitDone);
    ASSERT_NE(probe, nullptr);
    const std::vector<std::string> expected = {"- tab", "shift left shift tab", "- tab"};
    // The run may last longer than the three frames of interest, so only the first three are
    // compared.
    ASSERT_GE(probe->frames.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(probe->frames.begin(), probe->frames.begin() + 3), expected);
}
