// A play recorded in the window replays headless into the same trace: the window steps 1/60 s
// while it records, as a headless run does, and needs nothing a headless run lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "support/XvfbRun.h"

namespace {

// A file that is missing or cannot be opened comes back as an empty string, with no error raised.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the file is complete on disk before
// a program is started on it.
void returningPlayer(const std::filesystem::path& file) {
    std::ofstream(file) << R"({"values": {"Cutscene": {"int": 1}, "TUTDone": {"int": 1}, "TermsShown": {"int": 1}, "userConsent": {"int": 1}}, "version": 1})";
}

TEST(WindowRecord, AWindowedPlayReplaysHeadlessIntoTheSameTrace) {
#ifndef SKYLINE_WINDOW_BUILD
    GTEST_SKIP() << "this build has no window (SKYLINE_WINDOW=OFF)";
#endif
    if (!skytest::haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb)";
    skytest::TempDir dir("skyline-record");
    // Each run gets its own copy of the same preferences, so nothing the first run saves can
    // change how the second starts.
    returningPlayer(dir.path / "window.json");
    returningPlayer(dir.path / "replay.json");
    const std::string start = "--scene GamePlay --level 0 --seed 1";
    std::stringstream window;
    window << "xvfb-run -a \"" << SKYLINE_BINARY << "\" " << start << " --prefs \"" << (dir.path / "window.json").string()
           << "\" --script \"" << SKYLINE_SOURCE_DIR << "/tests/scripts/combat_combo.script\" --trace \""
           << (dir.path / "window.jsonl").string() << "\" --record \"" << (dir.path / "play.replay").string()
           << "\" > \"" << (dir.path / "window.log").string() << "\" 2>&1";
    int status = std::system(window.str().c_str());
    // std::system returns a wait status, not an exit code, hence the two macros. A failure ends
    // the test here, since the replay needs the recording.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << contents(dir.path / "window.log");

    std::stringstream replay;
    // The script is now the recording just made, not combat_combo.script, and no virtual display
    // is started.
    replay << "\"" << SKYLINE_BINARY << "\" --headless " << start << " --prefs \"" << (dir.path / "replay.json").string()
           << "\" --script \"" << (dir.path / "play.replay").string() << "\" --trace \""
           << (dir.path / "replay.jsonl").string() << "\" > \"" << (dir.path / "replay.log").string() << "\" 2>&1";
    status = std::system(replay.str().c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << contents(dir.path / "replay.log");

    const std::string played = contents(dir.path / "window.jsonl");
    // Two missing traces would both read as empty and compare equal below; this line rules that
    // out.
    EXPECT_NE(played.find("\"type\":\"show\",\"object\":\"PlayerControls\""), std::string::npos) << "the level started";
    EXPECT_EQ(played, contents(dir.path / "replay.jsonl"));
    // The newlines on both sides make the click match as a whole line.
    EXPECT_NE(contents(dir.path / "play.replay").find("\nclick ActionButton\n"), std::string::npos);
}

} // namespace
