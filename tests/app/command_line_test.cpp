// The program's command line as a user meets it: the real binary, its output and its exit code.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "content/Scenes.h"
#include "platform/Engine.h"

namespace {

struct Outcome {
    int code = -1;
    std::string output; // standard output and error together
};

std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs skyline with no display, so nothing opens a window whatever the arguments say.
Outcome run(const std::vector<std::string>& args) {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + shellQuoted(SKYLINE_BINARY);
    for (const auto& a : args) {
        command += ' ';
        command += shellQuoted(a);
    }
    command += " 2>&1";
    Outcome o;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) o.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("skyline-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
};

std::vector<std::string> sceneNames() {
    content::registerScenes();
    return sky::engine().sceneNames();
}

} // namespace

TEST(CommandLine, EveryMistakeExitsWithTheUsageCodeTheUsageLineAndWhatWasWrong) {
    TempDir dir;
    const std::string prefs = (dir.path / "prefs.json").string();
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"extra"}, "extra"},
        {{"--headless", "--level"}, "--level needs a value"},
        {{"--headless", "--level", "abc"}, "a level number from 0 to 4 is expected, got \"abc\""},
        {{"--headless", "--level", "9"}, "there is no level 9"},
        {{"--headless", "--level", "-1"}, "there is no level -1"},
        {{"--headless", "--script", (dir.path / "missing.script").string()}, "no script file"},
        {{"--headless", "--frames", "-1"}, "a number of frames (a whole number, 0 or more) is expected"},
        {{"--headless", "--frames", "1.5"}, "a number of frames"},
        {{"--headless", "--seconds", "soon"}, "a number of seconds"},
        {{"--headless", "--seed", "x"}, "a seed"},
        {{"--headless", "--frames", "1", "--seconds", "1"}, "--frames and --seconds cannot be given together"},
        {{"--headless", "--screenshot", "shot.png"}, "cannot be used with --headless"},
        {{"--headless", "--scene", "Nowhere"}, "no scene named \"Nowhere\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--prefs", prefs};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = run(args);
        EXPECT_EQ(o.code, sky::app::kExitUsage) << c.args.back() << "\n" << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
        EXPECT_NE(o.output.find("Usage: skyline [--headless] [--scene NAME]"), std::string::npos) << o.output;
    }
    EXPECT_FALSE(std::filesystem::exists(prefs)) << "a usage error starts nothing";
}

TEST(CommandLine, HelpAndAnUnknownSceneListEveryScene) {
    const Outcome help = run({"--help"});
    const Outcome unknown = run({"--headless", "--scene", "Nowhere"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("Exit codes:"), std::string::npos) << help.output;
    for (const std::string& name : sceneNames()) {
        EXPECT_NE(help.output.find(name), std::string::npos) << help.output;
        EXPECT_NE(unknown.output.find(name), std::string::npos) << unknown.output;
    }
}

// Each way a run ends has its own code: the table of docs/headless.md.
TEST(CommandLine, ExitCodesOfHeadlessRuns) {
    TempDir dir;
    struct Case {
        std::string scene, script;
        int code;
        std::string says;
    } cases[] = {
        {"MainMenu", "wait 3 frames\n", sky::app::kExitDone, ""},
        {"MainMenu", "wait 1\nfly away\n", sky::app::kExitScriptFailed, "line 2: unknown command \"fly\""},
        {"MainMenu", "click NoSuchButton\n", sky::app::kExitScriptFailed, "line 1: no UI object named \"NoSuchButton\""},
        // The level waits frozen behind its objective dialog: game time never reaches 1 s.
        {"GamePlay", "# the level starts frozen\nwait 1\n", sky::app::kExitFrameCap, "still at line 2"},
        {"GamePlay", "wait 1\n", sky::app::kExitFrameCap, "script line 1: a game-time wait while the game is frozen"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "run" + std::to_string(n++);
        const Outcome o = run({"--headless", "--scene", c.scene, "--prefs", (dir.path / (name + ".json")).string(),
                               "--script", dir.write(name + ".script", c.script)});
        EXPECT_EQ(o.code, c.code) << c.script << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
    }
}

TEST(CommandLine, OptionsReachTheRun) {
    TempDir dir;
    const std::string script = dir.write("s.script", "wait 1\n");
    const auto line = sky::app::CommandLine::parse(
        {"--headless", "--scene", "GamePlay", "--level", "3", "--seed", "7", "--script", script, "--frames", "0"},
        {"MainMenu", "GamePlay"});
    ASSERT_TRUE(line.options) << line.err;
    const sky::app::HeadlessOptions& g = line.options->game;
    EXPECT_TRUE(line.options->headless);
    EXPECT_EQ(g.scene, "GamePlay");
    EXPECT_EQ(g.level, 3);
    EXPECT_EQ(g.seed, 7u);
    EXPECT_EQ(g.script, script);
    EXPECT_EQ(g.frames, 0);
    EXPECT_FALSE(g.seconds);
    EXPECT_FALSE(g.prefs);
}
