/*
 * Turns the inputs of a play into script text, kept in body_ and, once open() has been called,
 * copied to a file. input() formats a command, writes the wait that moves cursor_ up to the
 * input's frame, then writes the line. finish() waits up to the last frame and writes quit, after
 * which further inputs are dropped. Waits are differences from cursor_, so begin() has to set it
 * before the first input. open() writes what body_ already holds, so it may come before or during
 * the play; close() comes last.
 */
#include "app/Recorder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "app/HeadlessDriver.h"

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace sky::app {

namespace {

// A bare name is unsafe for the tokenizer when it is empty (it would vanish), starts with '#' (a
// comment) or holds a blank (it would split) or a quote (refused inside a word). A line feed needs
// no test, because token() has replaced it by then.
bool needsQuotes(std::string_view name) {
    if (name.empty() || name.front() == '#') return true;
    return std::any_of(name.begin(), name.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '"' || c == '\\' || c == '\r' || c == '\v' || c == '\f';
    });
}

const char* directionWord(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::Up: return "up";
        case SwipeDirection::Down: return "down";
        case SwipeDirection::Left: return "left";
        case SwipeDirection::Right: return "right";
        case SwipeDirection::None: break;
    }
    // A swipe without a direction still needs a word the parser accepts.
    return "up";
}

// An axis command holds values from -1 to 1 only; a device never goes beyond, so this is a guard.
float axisValue(const ScriptCommand& c) {
    if (std::abs(c.axisValue) <= 1.0f) return c.axisValue;
    log::warn("recording: axis " + c.name + " at " + Recorder::number(c.axisValue) + " is written as " +
              (c.axisValue > 0 ? "1" : "-1"));
    return std::clamp(c.axisValue, -1.0f, 1.0f);
}

std::string argumentText(const ScriptCommand& c) {
    if (!c.argument) return {};
    // The raw spelling wins, so an argument that came from a script goes out exactly as written,
    // quotes included.
    if (!c.argument->raw.empty()) return " " + c.argument->raw;
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return " " + Recorder::token(v);
            else if constexpr (std::is_same_v<T, float>) return " " + Recorder::number(v);
            else return " " + std::to_string(v);
        },
        c.argument->value);
}

} // namespace

RecordingStart recordingStart(const HeadlessOptions& o) {
    RecordingStart s{.scene = o.scene, .level = o.level, .seed = o.seed, .prefsText = {}};
    {
        // The inner block closes the file before returning. A missing or empty file both leave
        // prefsText empty, which header() writes as {}.
        std::ifstream in(o.prefs ? *o.prefs : Preferences::defaultPath(), std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        s.prefsText = text.str();
    }
    return s;
}

std::string Recorder::token(std::string_view name) {
    std::string clean;
    bool replaced = false;
    // The cast to unsigned keeps the bytes of UTF-8 letters, which are negative where char is
    // signed, from counting as control characters.
    for (char c : name) {
        // A line break cannot live in a script token: such a name could not be replayed anyway.
        const bool control = static_cast<unsigned char>(c) < 0x20 && c != ' ' && c != '\t';
        replaced |= control;
        clean += control ? '?' : c;
    }
    if (replaced) log::warn("recording: a name with control characters is written with '?' in their place");
    if (!needsQuotes(clean)) return clean;
    // Only the quote and the backslash are escaped, the two escapes readQuoted() knows: a"b c
    // becomes "a\"b c".
    std::string out = "\"";
    for (char c : clean) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string Recorder::number(float value) {
    // The script parser refuses inf and nan, so writing them would make the whole recording
    // unreadable.
    if (!std::isfinite(value)) return "0";
    if (value == 0.0f) return "0"; // also -0
    std::array<char, 32> buffer{};
    // Without a format or precision, to_chars picks the shortest text that round-trips, so 0.1f
    // gives 0.1. That is far below 32 characters for a float, hence no check of the error code.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string Recorder::line(const ScriptCommand& c) {
    using K = ScriptCommandKind;
    switch (c.kind) {
        case K::Axis: return "axis " + token(c.name) + " " + number(axisValue(c));
        case K::Look: return "look " + number(c.axisValue) + " " + number(c.lookY);
        case K::Press:
        case K::Tap: return "press " + token(c.name);
        case K::Release: return "release " + token(c.name);
        // Key names stay bare because parseKey() refuses a quoted one.
        case K::Key: return "key " + c.name;
        case K::Click: return "click " + token(c.name);
        case K::Down: return "down " + token(c.name);
        case K::Up: return "up " + token(c.name);
        case K::Drag: return "drag " + token(c.name) + " " + token(c.target);
        case K::Swipe:
            // An empty name means the swipe has no area, so the "on" part is left out.
            return std::string("swipe ") + directionWord(c.direction) + (c.name.empty() ? "" : " on " + token(c.name));
        case K::Send: return "send " + token(c.name) + " " + token(c.target) + argumentText(c);
        case K::WatchAd: return "watchad";
        case K::CloseAd: return "closead";
        // These fall through to the empty string, which input() takes as nothing to record.
        case K::Wait:
        case K::WaitFrames:
        case K::WaitReal:
        case K::Quit: break;
    }
    return {};
}

std::string Recorder::header(const RecordingStart& s) {
    std::string command = "skyline --headless";
    if (!s.scene.empty()) command += " --scene " + s.scene;
    if (s.level) command += " --level " + std::to_string(*s.level);
    command += " --seed " + std::to_string(s.seed) + " --prefs START-PREFS.json --script THIS-FILE --trace TRACE";
    // Trailing white space goes first, so a file of blanks only also becomes {}. A line break left
    // inside would end the comment, and the rest of the JSON would be parsed as commands.
    std::string prefs = s.prefsText;
    while (!prefs.empty() && std::isspace(static_cast<unsigned char>(prefs.back()))) prefs.pop_back();
    // JSON's line breaks are only spacing (inside strings they are escaped), so one line holds it.
    std::replace(prefs.begin(), prefs.end(), '\n', ' ');
    std::replace(prefs.begin(), prefs.end(), '\r', ' ');
    return "# A play recorded by skyline --record: every input, in the frame the game got it.\n"
           "# Replay: " + command + "\n"
           "# where START-PREFS.json holds the preferences the play started from:\n"
           "# start-prefs: " + (prefs.empty() ? std::string("{}") : prefs) + "\n";
}

void Recorder::emit(const std::string& line) {
    // body_ grows even with no file open, so text() and a later open() still have the full script.
    // The file is flushed after each piece instead of waiting for its buffer to fill.
    body_ += line;
    if (!file_.is_open()) return;
    file_ << line;
    file_.flush();
}

void Recorder::waitUntil(int64_t frame) {
    // With cursor_ at 10, an input in frame 13 writes "wait 3 frames" and moves cursor_ to 13; a
    // second input in frame 13 adds no wait. An earlier frame never moves the cursor back.
    if (frame <= cursor_) return;
    emit("wait " + std::to_string(frame - cursor_) + " frames\n");
    cursor_ = frame;
}

void Recorder::input(int64_t frame, const ScriptCommand& command) {
    if (finished_) return;
    // The line is made before waiting, so an ignored command leaves no wait behind and does not
    // move the cursor.
    const std::string text = line(command);
    if (text.empty()) return;
    waitUntil(frame);
    emit(text + "\n");
    ++inputs_;
}

void Recorder::finish(int64_t lastFrame) {
    if (finished_) return;
    waitUntil(lastFrame);
    // The note that may follow is a comment line, so it parses to nothing even though it stands
    // after quit.
    emit("quit\n");
    // Beyond the cap of a run with no limit the replay needs its length given.
    if (lastFrame >= kDefaultFrameCap)
        emit("# The play lasted " + std::to_string(lastFrame) + " frames: replay it with --frames " +
             std::to_string(lastFrame) + ".\n");
    finished_ = true;
}

std::string Recorder::text() const { return header(start_) + body_; }

std::optional<std::string> Recorder::open(const std::filesystem::path& file) {
    fileName_ = file;
    file_.open(file, std::ios::binary | std::ios::trunc);
    if (!file_) return "cannot write the recording " + file.string();
    file_ << header(start_) << body_;
    file_.flush();
    // The first check catches a file that cannot be opened, this one a header that cannot be
    // written, such as on a full disk.
    if (!file_) return "cannot write the recording " + file.string();
    return std::nullopt;
}

std::optional<std::string> Recorder::close() {
    // A recording that was never given a file has nothing to fail.
    if (!file_.is_open()) return std::nullopt;
    file_.flush();
    // A failed write in emit() is not reported there, but the stream keeps its error state, so it
    // shows up here. The state is tested again after close(), which can fail by itself.
    const bool ok = static_cast<bool>(file_);
    file_.close();
    if (!ok || file_.fail()) return "could not write the recording " + fileName_.string() + " to the end";
    return std::nullopt;
}

} // namespace sky::app
