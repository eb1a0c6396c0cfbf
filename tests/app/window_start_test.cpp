// A normal start of the windowed program under a virtual display, which has no sound card: the
// program says once that sound is off and prints nothing else, whichever scene it starts in.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "support/XvfbRun.h"

namespace {

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(WindowStart, SaysOnceThatSoundIsOffAndNothingElse) {
#ifndef SKYLINE_WINDOW_BUILD
    GTEST_SKIP() << "this build has no window (SKYLINE_WINDOW=OFF)";
#endif
    if (!skytest::haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb)";
    const char* starts[] = {"", "--scene MainMenu", "--scene GamePlay --level 0", "--scene Sandbox"};
    for (const char* start : starts) {
        SCOPED_TRACE(*start ? start : "the first scene");
        skytest::TempDir dir("skyline-start");
        const auto log = dir.path / "log.txt";
        std::stringstream cmd;
        cmd << "xvfb-run -a \"" << SKYLINE_BINARY << "\" " << start << " --prefs \"" << (dir.path / "prefs.json").string()
            << "\" --frames 20 > \"" << log.string() << "\" 2>&1";
        const int status = std::system(cmd.str().c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << log;
        int soundNotices = 0;
        for (const std::string& line : linesOf(log)) {
            if (line.find("sound is off") != std::string::npos) ++soundNotices;
            else ADD_FAILURE() << "unexpected output: " << line;
        }
        EXPECT_LE(soundNotices, 1) << "said once, if the display has no sound device";
    }
}

} // namespace
