#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "app/Script.h"

namespace sky::app {

struct HeadlessOptions;

// Where a recorded play started: what a replay must be run with to play it again.
struct RecordingStart {
    std::string scene;        // empty: build index 0
    std::optional<int> level;
    uint64_t seed = 1;
    // The preferences file as it was when the play began (JSON), empty when there was none.
    std::string prefsText;
};

// The start of a play run with these options; reads the preferences file as it is now.
RecordingStart recordingStart(const HeadlessOptions& options);

// Writes every input of a play, as the game got it, as a headless script: one line per input and
// `wait N frames` between the frames they came in, ending with `quit` in the play's last frame. A
// header of comments gives the command line that replays it and the preferences it started from
// ("# start-prefs: {...}", one line, for tools that set up a replay).
class Recorder {
public:
    explicit Recorder(RecordingStart start) : start_(std::move(start)) {}

    // The number of the play's first frame (the replay's script starts in it).
    void begin(int64_t firstFrame) { cursor_ = firstFrame; }
    // One input the game got in `frame`, in the order it got them. Wait and quit commands are not
    // inputs and are ignored.
    void input(int64_t frame, const ScriptCommand& command);
    // The play ended after `lastFrame`.
    void finish(int64_t lastFrame);

    // Writes the recording to the file as it goes, from the header on, so a play cut short (a crash,
    // a kill) keeps its inputs up to then. The problem, when the file cannot be written.
    std::optional<std::string> open(const std::filesystem::path& file);
    // After finish(): closes the file; the problem, when it could not be written to the end.
    std::optional<std::string> close();

    // The script so far (with its header).
    std::string text() const;
    int inputs() const { return inputs_; }

    // The script line of one input, without its line break; empty for waits and quit.
    static std::string line(const ScriptCommand& command);
    // A name as a script token: bare when it can be, else double-quoted with \" and \\.
    static std::string token(std::string_view name);
    // The shortest decimal that reads back as the same float.
    static std::string number(float value);
    // The header comments: how to replay, the preferences to start from.
    static std::string header(const RecordingStart& start);

private:
    void waitUntil(int64_t frame);
    void emit(const std::string& line);

    RecordingStart start_;
    std::string body_;
    int64_t cursor_ = 1;
    int inputs_ = 0;
    bool finished_ = false;
    std::ofstream file_;
    std::filesystem::path fileName_;
};

} // namespace sky::app
