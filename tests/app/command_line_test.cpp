// The program's command line as a user meets it: the real binary, its output and its exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "content/Scenes.h"
#include "platform/Engine.h"

namespace {

// What one run of the program left behind. The code stays -1 when the shell could not be started
// or did not exit normally; a real exit code lies between 0 and 255, so the two cannot be
// confused.
struct Outcome {
    int code = -1;
    std::string output; // standard output and error together
};

// Makes one shell word of any text by putting it in single quotes, where the shell expands
// nothing. A quote inside closes the word, adds an escaped quote and opens it again, so it's
// becomes 'it'\''s'. An empty text becomes '', which keeps an empty argument in the command
// instead of losing it.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs skyline with no display, so nothing opens a window whatever the arguments say.
Outcome run(const std::vector<std::string>& args) {
    // Unsetting both variables hides X11 and Wayland alike. The change applies to the child only;
    // the environment of the test process stays as it is.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + shellQuoted(SKYLINE_BINARY);
    for (const auto& a : args) {
        command += ' ';
        command += shellQuoted(a);
    }
    // popen captures standard output alone, so the error stream is joined to it here; usage errors
    // and warnings would otherwise be missing from Outcome::output.
    command += " 2>&1";
    Outcome o;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 4096> buffer{};
    // Reads until fread returns 0 and appends just the n bytes received, as the last block is
    // usually short. The pipe has to be drained before pclose: closing it early could end a child
    // that is still writing.
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) o.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // pclose waits for the child and returns an encoded wait status, not the exit code, so the
    // code has to be extracted, and only after a normal exit.
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

// A scratch directory that lives as long as the object. The destructor also runs when a failed
// ASSERT leaves the test early. The process id keeps test processes running side by side apart,
// but two objects in one process would share the path, and the first one destroyed would delete
// the files of the other.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("skyline-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    // Creates or replaces the file and returns its full path. The stream is a temporary that is
    // flushed and closed at the end of its statement, so a program started afterwards sees the
    // whole text.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
};

// Registers the scenes in the test process first, so the engine has names to return. The list is
// therefore taken from the registry, not repeated by hand in the tests.
std::vector<std::string> sceneNames() {
    content::registerScenes();
    return sky::engine().sceneNames();
}

} // namespace

TEST(CommandLine, EveryMistakeExitsWithTheUsageCodeTheUsageLineAndWhatWasWrong) {
    // Also holds the preferences path given to the runs, which keeps them away from the player's
    // own file.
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
        {{"--headless", "--frames", "-1"}, "a number of frames (a whole number from 0 to 1000000000) is expected"},
        {{"--headless", "--frames", "1.5"}, "a number of frames"},
        {{"--headless", "--seconds", "soon"}, "a number of seconds"},
        {{"--headless", "--seed", "x"}, "a seed"},
        {{"--headless", "--frames", "1", "--seconds", "1"}, "--frames and --seconds cannot be given together"},
        {{"--headless", "--screenshot", "shot.png"}, "cannot be used with --headless"},
        {{"--headless", "--scene", "Nowhere"}, "no scene named \"Nowhere\""},
    };
    for (const Case& c : cases) {
        // The arguments of the case go last. The row that ends in "--level" depends on this: with
        // anything after it, the option would find a value.
        std::vector<std::string> args{"--prefs", prefs};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = run(args);
        EXPECT_EQ(o.code, sky::app::kExitUsage) << c.args.back() << "\n" << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
        EXPECT_NE(o.output.find("Usage: skyline [--headless] [--scene NAME]"), std::string::npos) << o.output;
    }
    // Checked once after the loop, because all the runs share this path and any of them could have
    // created the file.
    EXPECT_FALSE(std::filesystem::exists(prefs)) << "a usage error starts nothing";
}

// Every number is range-checked, and the message stays short whatever was typed.
TEST(CommandLine, NumbersOutOfRangeAreRefusedWithAReadableMessage) {
    // Calls the parser inside the test process, which needs no child process and gives access to
    // the parsed values as well as the message. MainMenu is the only scene it is told about.
    const auto line = [](std::vector<std::string> args) { return sky::app::CommandLine::parse(args, {"MainMenu"}); };
    // The rows sit at or beyond the edges of the number types. 18446744073709551616 is 2^64, one
    // more than a 64-bit seed can hold. 4294967296 is 2^32, which would become the valid level 0
    // if it were cut to 32 bits. A nan fails each comparison, so a test for "too small" or "too
    // large" alone would let it pass. The pair of zeros shows that giving both options is the
    // conflict, whatever their values.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--frames", "-5"}, "a number of frames (a whole number from 0 to 1000000000) is expected, got \"-5\""},
        {{"--frames", "3000000000"}, "got \"3000000000\""},
        {{"--frames", "99999999999999999999999"}, "a number of frames"},
        {{"--seconds", "40000000"}, "a number of seconds from 0 to 16666666 is expected, got \"40000000\""},
        {{"--seconds", "1e300"}, "got \"1e300\""},
        {{"--seconds", "nan"}, "got \"nan\""},
        {{"--seconds", "inf"}, "got \"inf\""},
        {{"--seconds", "-0.5"}, "got \"-0.5\""},
        {{"--seed", "-1"}, "a seed (a whole number from 0 to 18446744073709551615) is expected, got \"-1\""},
        {{"--seed", "18446744073709551616"}, "a seed"},
        {{"--level", "4294967296"}, "a level number from 0 to 4"},
        {{"--frames", "1", "--seconds", "1"}, "--frames and --seconds cannot be given together"},
        {{"--frames", "0", "--seconds", "0"}, "--frames and --seconds cannot be given together"},
        {{"--frames", std::string(1'000'000, '7')}, "... (1000000 bytes)"},
    };
    for (const Case& c : cases) {
        const auto parsed = line(c.args);
        // A refused line has no options at all, so a caller cannot go on with half of them; the
        // exit code and the message take their place.
        EXPECT_FALSE(parsed.options) << c.args.back();
        EXPECT_EQ(parsed.exitCode, sky::app::kExitUsage);
        EXPECT_NE(parsed.err.find(c.says), std::string::npos) << parsed.err.substr(0, 300);
        EXPECT_LT(parsed.err.size(), 600u) << "quoted input is cut";
    }
    // Both upper limits are inclusive. 16666666 is a whole number that a double holds exactly, so
    // the comparison below needs no tolerance.
    const auto biggest = line({"--seconds", "16666666", "--seed", "18446744073709551615"});
    ASSERT_TRUE(biggest.options) << biggest.err;
    EXPECT_EQ(biggest.options->game.seconds, 16666666.0);
    EXPECT_EQ(biggest.options->game.seed, 18446744073709551615u);
}

// Files the game would read or write that are not what they seem: refused before anything opens.
TEST(CommandLine, FilesThatWouldBeDamagedAreRefused) {
    TempDir dir;
    const std::string script = dir.write("s.script", "wait 1 frames\n");
    const std::string prefs = dir.write("p.json", R"({"version":1,"values":{"gamecash":{"int":77}}})");
    const std::string link = (dir.path / "link.json").string();
    // A second name for the preferences file. Comparing the two paths as text would miss that a
    // write through the link lands in the same file.
    std::filesystem::create_symlink(prefs, link);
    const std::string folder = (dir.path / "Documents").string();
    std::filesystem::create_directories(folder);
    const std::string fifo = (dir.path / "pipe").string();
    // Opening a named pipe normally blocks until the other end is opened too, so a program that
    // tried to read this one could hang rather than fail.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The clash has to be found by what a path leads to: link.json is a symlink to p.json, and the
    // row with "." spells the same path differently. The last row names a file that does not exist
    // yet, so equal paths must be caught without a file on disk to compare.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--prefs", ""}, "--prefs: a file name is expected, got an empty one"},
        {{"--trace", ""}, "--trace: a file name is expected, got an empty one"},
        {{"--script", ""}, "--script: a file name is expected"},
        {{"--prefs", "/dev/null"}, "\"/dev/null\" is not a regular file"},
        {{"--prefs", folder}, "is not a regular file"},
        {{"--prefs", fifo}, "is not a regular file"},
        {{"--script", "/dev/zero"}, "\"/dev/zero\" is not a regular file"},
        {{"--script", script, "--trace", script}, "--trace would overwrite the --script file"},
        {{"--prefs", prefs, "--trace", link}, "--trace would overwrite the --prefs file"},
        {{"--prefs", prefs, "--trace", (dir.path / "." / "p.json").string()}, "--trace would overwrite the --prefs file"},
        {{"--record", ""}, "--record: a file name is expected, got an empty one"},
        {{"--script", script, "--record", script}, "--record would overwrite the --script file"},
        {{"--prefs", prefs, "--record", link}, "--record would overwrite the --prefs file"},
        {{"--trace", (dir.path / "t.jsonl").string(), "--record", (dir.path / "t.jsonl").string()},
         "--record would overwrite the --trace file"},
    };
    for (const Case& c : cases) {
        // The lambda is called on the spot to put the common arguments before those of the case.
        // One headless frame keeps the run short should a row be accepted by mistake.
        const Outcome o = run([&] {
            std::vector<std::string> args{"--headless", "--frames", "1"};
            args.insert(args.end(), c.args.begin(), c.args.end());
            return args;
        }());
        EXPECT_EQ(o.code, sky::app::kExitUsage) << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
    }
    // The directory, the pipe and the device must still be what they were; a program that replaced
    // its target with a new file would change their type.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    // "wait 1 frames" and its newline are 14 bytes, so a truncated or overwritten script shows up
    // here.
    EXPECT_EQ(std::filesystem::file_size(script), 14u);
    EXPECT_NE(std::filesystem::file_size(prefs), 0u);
    // A default-constructed iterator marks the end, so this expects the directory not to be empty.
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path) == std::filesystem::directory_iterator(), false);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    // Exactly the entries made above: a leftover temporary file or a t.jsonl from the last row
    // would add a name.
    EXPECT_EQ(names, (std::vector<std::string>{"Documents", "link.json", "p.json", "pipe", "s.script"}));
}

TEST(CommandLine, AnOversizedScriptIsRefusedWithoutReadingItAll) {
    TempDir dir;
    // 5u << 20 is 5242880 newlines, above the limit of 4194304 bytes. Blank lines are valid
    // script, so only the size can make this run fail.
    const std::string script = dir.write("big.script", std::string(5u << 20, '\n'));
    const Outcome o = run({"--headless", "--scene", "MainMenu", "--prefs", (dir.path / "p.json").string(), "--script", script});
    EXPECT_EQ(o.code, sky::app::kExitScriptFailed) << o.output;
    EXPECT_NE(o.output.find("is larger than 4 MiB"), std::string::npos) << o.output;
}

TEST(CommandLine, AFailingTraceWriteIsReportedWithExitCode1) {
    // On Linux this device opens normally and then fails each write with "no space left", so the
    // error arises while writing and not while opening. Other systems may lack it.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    TempDir dir;
    const Outcome o = run({"--headless", "--scene", "MainMenu", "--prefs", (dir.path / "p.json").string(), "--trace",
                           "/dev/full", "--frames", "5"});
    EXPECT_EQ(o.code, sky::app::kExitSetupFailed) << o.output;
    EXPECT_NE(o.output.find("could not write trace /dev/full (write: No space left on device)"), std::string::npos)
        << o.output;
}

// Warnings are diagnostics: standard output holds only what was asked for.
TEST(CommandLine, WarningsGoToStandardError) {
    TempDir dir;
    // The entry is declared as an int but holds a string, which the program reports and skips
    // while the rest of the run goes on.
    const std::string prefs = dir.write("p.json", R"({"version":1,"values":{"bad":{"int":"x"}}})");
    // Built by hand because run() merges the two streams, and this test has to tell them apart.
    // The error stream is discarded, so whatever is read below came from standard output.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + shellQuoted(SKYLINE_BINARY) +
                                " --headless --scene MainMenu --frames 1 --prefs " + shellQuoted(prefs) + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    // A status of 0 means a normal exit with code 0: the warning does not turn the run into a
    // failure.
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(out, "");
    // A second run with both streams joined proves that the warning is really issued; without it,
    // the empty output above would also fit a program that stays silent. It needs the bad entry to
    // be still in the file after the first run.
    EXPECT_NE(run({"--headless", "--scene", "MainMenu", "--frames", "1", "--prefs", prefs}).output.find("skipped an entry"),
              std::string::npos);
}

TEST(CommandLine, HelpAndAnUnknownSceneListEveryScene) {
    const Outcome help = run({"--help"});
    const Outcome unknown = run({"--headless", "--scene", "Nowhere"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("Exit codes:"), std::string::npos) << help.output;
    // Looks for each registered name in both outputs, so a newly registered scene is covered
    // without a change here.
    for (const std::string& name : sceneNames()) {
        EXPECT_NE(help.output.find(name), std::string::npos) << help.output;
        EXPECT_NE(unknown.output.find(name), std::string::npos) << unknown.output;
    }
}

// Each way a run ends has its own code: the table of docs/headless.md.
TEST(CommandLine, ExitCodesOfHeadlessRuns) {
    TempDir dir;
    // No frame limit is passed to these runs: they end when the script finishes or fails, or when
    // the program's own cap stops a script that cannot proceed.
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
        // Gives each run its own script and preferences file, so nothing saved by one run can
        // change the next.
        const std::string name = "run" + std::to_string(n++);
        // A returning player, past the level's play-once opening cut scene.
        const std::string prefs = c.scene == "GamePlay" ? dir.write(name + ".json", R"({"values": {"Cutscene": {"int": 1}}, "version": 1})")
                                                        : (dir.path / (name + ".json")).string();
        const Outcome o = run({"--headless", "--scene", c.scene, "--prefs", prefs, "--script", dir.write(name + ".script", c.script)});
        EXPECT_EQ(o.code, c.code) << c.script << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
    }
}

TEST(CommandLine, OptionsReachTheRun) {
    TempDir dir;
    // The file has to exist, since a missing script is itself a usage error and the line would be
    // refused.
    const std::string script = dir.write("s.script", "wait 1\n");
    const auto line = sky::app::CommandLine::parse(
        {"--headless", "--scene", "GamePlay", "--level", "3", "--seed", "7", "--script", script, "--frames", "0"},
        {"MainMenu", "GamePlay"});
    ASSERT_TRUE(line.options) << line.err;
    // Refers into line, which must outlive it; the ASSERT above guarantees that there are options
    // to refer to.
    const sky::app::HeadlessOptions& g = line.options->game;
    EXPECT_TRUE(line.options->headless);
    EXPECT_EQ(g.scene, "GamePlay");
    EXPECT_EQ(g.level, 3);
    EXPECT_EQ(g.seed, 7u);
    EXPECT_EQ(g.script, script);
    // A limit of 0 given on the command line must arrive as 0. The two checks below cover the
    // opposite case, options that were not given and must stay unset.
    EXPECT_EQ(g.frames, 0);
    EXPECT_FALSE(g.seconds);
    EXPECT_FALSE(g.prefs);
}

namespace {

// With no scene named, a headless run starts where the player does: the splash at build index 0.
TEST(CommandLine, WithoutASceneAHeadlessRunStartsAtTheSplash) {
    TempDir dir;
    const std::string trace = (dir.path / "t.jsonl").string();
    const Outcome o = run({"--headless", "--prefs", (dir.path / "p.json").string(), "--trace", trace, "--frames", "3"});
    // Stops here on a failed run, whose trace could be absent or cut short. run() returns only
    // after the program has ended, so the file is complete when it is opened below.
    ASSERT_EQ(o.code, sky::app::kExitDone) << o.output;
    std::ifstream in(trace);
    std::string first;
    std::getline(in, first);
    // Only the first record is read: the splash has to be the scene the run starts with, not one
    // it reaches later.
    EXPECT_NE(first.find(R"("type":"scene","name":"Splash","index":0)"), std::string::npos) << first;
}

} // namespace
