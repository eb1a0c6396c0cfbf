// The recorder's script encoding: every input line it writes must parse back to the same input,
// names with spaces and quotes included, and idle stretches become one frame wait.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/Recorder.h"
#include "app/Script.h"

namespace {

using sky::app::Recorder;
using sky::app::ScriptCommand;
using K = sky::app::ScriptCommandKind;

ScriptCommand parsedOne(const std::string& line) {
    auto parsed = sky::app::parseScript(line);
    EXPECT_FALSE(parsed.error) << line << ": " << (parsed.error ? parsed.error->message : "");
    EXPECT_EQ(parsed.commands.size(), 1u) << line;
    return parsed.commands.empty() ? ScriptCommand{} : parsed.commands.front();
}

TEST(RecorderEncoding, NamesAreQuotedOnlyWhenTheyMustBe) {
    const std::pair<std::string, std::string> cases[] = {
        {"Jump", "Jump"},
        {"ObjectiveDLG/StartButton", "ObjectiveDLG/StartButton"},
        {"Mouse X", R"("Mouse X")"},
        {"", R"("")"},
        {"#hash", R"("#hash")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(back\slash)", R"("back\\slash")"},
        {"tab\tinside", "\"tab\tinside\""},
    };
    for (const auto& [name, token] : cases) {
        EXPECT_EQ(Recorder::token(name), token) << name;
        // It reads back as the same name (a command refuses an empty one, so that stops there).
        if (!name.empty()) EXPECT_EQ(parsedOne("click " + token).name, name) << token;
    }
    // A line break cannot be held by a token: it is replaced, so the script stays one line each.
    EXPECT_EQ(Recorder::token("two\nlines"), "two?lines");
}

TEST(RecorderEncoding, InputsReadBackExactly) {
    const float values[] = {0.0f, 1.0f, -1.0f, 0.9027f, 1.0f / 3.0f, -0.70710677f, 1e-6f, 0.1f};
    for (float v : values) {
        ScriptCommand axis{.kind = K::Axis, .name = "Mouse Y", .axisValue = v};
        const ScriptCommand back = parsedOne(Recorder::line(axis));
        EXPECT_EQ(back.kind, K::Axis);
        EXPECT_EQ(back.name, "Mouse Y");
        EXPECT_EQ(back.axisValue, v) << Recorder::line(axis); // bit for bit, not nearly

        ScriptCommand look{.kind = K::Look, .axisValue = v * 250.0f, .lookY = -v};
        const ScriptCommand turned = parsedOne(Recorder::line(look));
        EXPECT_EQ(turned.kind, K::Look);
        EXPECT_EQ(turned.axisValue, v * 250.0f);
        EXPECT_EQ(turned.lookY, -v);
    }
    EXPECT_EQ(Recorder::number(-0.0f), "0");
    // Beyond an axis's range (no device gives it): held at the end of the range, still a valid line.
    EXPECT_EQ(Recorder::line(ScriptCommand{.kind = K::Axis, .name = "Horizontal", .axisValue = 1.5f}), "axis Horizontal 1");

    const std::pair<ScriptCommand, std::string> lines[] = {
        {ScriptCommand{.kind = K::Tap, .name = "Jump"}, "press Jump"},
        {ScriptCommand{.kind = K::Release, .name = "Shoot"}, "release Shoot"},
        {ScriptCommand{.kind = K::Key, .name = "escape"}, "key escape"},
        {ScriptCommand{.kind = K::Down, .name = "PlayerControls/HUD/AimPad"}, "down PlayerControls/HUD/AimPad"},
        {ScriptCommand{.kind = K::Drag, .name = "Slot 1", .target = "Move4"}, R"(drag "Slot 1" Move4)"},
        {ScriptCommand{.kind = K::Swipe, .name = "SwipeArea", .direction = sky::app::SwipeDirection::Left},
         "swipe left on SwipeArea"},
        {ScriptCommand{.kind = K::Swipe, .direction = sky::app::SwipeDirection::Down}, "swipe down"},
        {ScriptCommand{.kind = K::WatchAd}, "watchad"},
        {ScriptCommand{.kind = K::CloseAd}, "closead"},
        {ScriptCommand{.kind = K::Wait}, ""},
        {ScriptCommand{.kind = K::Quit}, ""},
    };
    for (const auto& [command, text] : lines) {
        EXPECT_EQ(Recorder::line(command), text);
        if (!text.empty()) EXPECT_EQ(parsedOne(text).kind, command.kind == K::Tap ? K::Press : command.kind) << text;
    }
    // A console report keeps its argument as it was written.
    auto send = parsedOne(R"(send GameManager SetObjectiveString "Go \"now\"")");
    EXPECT_EQ(Recorder::line(send), R"(send GameManager SetObjectiveString "Go \"now\"")");
}

TEST(RecorderScript, WaitsByFramesAndEndsInTheLastFrame) {
    Recorder r({.scene = "GamePlay", .level = 3, .seed = 42, .prefsText = "{\n  \"version\": 1\n}\n"});
    r.begin(1);
    r.input(1, ScriptCommand{.kind = K::Click, .name = "ObjectiveDLG/StartButton"});
    r.input(1, ScriptCommand{.kind = K::Axis, .name = "Vertical", .axisValue = 1});
    r.input(2, ScriptCommand{.kind = K::WaitFrames, .frames = 5}); // not an input
    r.input(100001, ScriptCommand{.kind = K::Axis, .name = "Vertical", .axisValue = 0});
    r.finish(100031);
    r.input(100040, ScriptCommand{.kind = K::Key, .name = "p"}); // after the end: dropped
    const std::string text = r.text();
    EXPECT_NE(text.find("# Replay: skyline --headless --scene GamePlay --level 3 --seed 42 "), std::string::npos) << text;
    EXPECT_NE(text.find("# start-prefs: {   \"version\": 1 }\n"), std::string::npos) << text;
    // Longer than a run with no limit may go: the last line tells the replay its length.
    const std::string body = text.substr(text.find("\nclick"));
    EXPECT_EQ(body, "\nclick ObjectiveDLG/StartButton\naxis Vertical 1\nwait 100000 frames\naxis Vertical 0\n"
                    "wait 30 frames\nquit\n# The play lasted 100031 frames: replay it with --frames 100031.\n");
    EXPECT_EQ(r.inputs(), 3);
    // The whole file is a valid script that ends in its last frame.
    const auto parsed = sky::app::parseScript(text);
    ASSERT_FALSE(parsed.error);
    int frames = 0;
    for (const auto& c : parsed.commands) frames += c.kind == K::WaitFrames ? c.frames : 0;
    EXPECT_EQ(frames, 100030);
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RecorderFile, InputsReachTheFileAsTheyComeSoACutPlayKeepsThem) {
    const auto file = std::filesystem::temp_directory_path() / ("recorder_test_" + std::to_string(::getpid()) + ".replay");
    Recorder r({.scene = {}, .level = std::nullopt, .seed = 7, .prefsText = {}});
    r.begin(1);
    ASSERT_FALSE(r.open(file));
    r.input(3, ScriptCommand{.kind = K::Key, .name = "p"});
    // Before the end of the play: a crash here leaves the header and the inputs so far.
    EXPECT_EQ(contents(file), Recorder::header({.scene = {}, .level = std::nullopt, .seed = 7, .prefsText = {}}) +
                                  "wait 2 frames\nkey p\n");
    r.finish(10);
    EXPECT_FALSE(r.close());
    EXPECT_EQ(contents(file), r.text());
    EXPECT_NE(r.text().find("# Replay: skyline --headless --seed 7 "), std::string::npos) << r.text();
    std::filesystem::remove(file);

    Recorder nowhere({});
    const auto problem = nowhere.open("/nonexistent-folder/play.replay");
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("cannot write the recording /nonexistent-folder/play.replay"), std::string::npos);
}

} // namespace
