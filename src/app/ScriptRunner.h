#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Script.h"

namespace sky::app {

// What scripted UI and advert commands do; filled in by the program for the toolkit it runs with.
// Each returns an empty string on success or a message saying what went wrong.
struct ScriptUiActions {
    std::function<std::string(const std::string& path)> click;
    std::function<std::string(const std::string& path)> down;
    std::function<std::string(const std::string& path)> up;
    std::function<std::string(const std::string& from, const std::string& to)> drag;
    std::function<std::string(SwipeDirection, const std::string& area)> swipe;
    std::function<std::string()> watchAd;
    std::function<std::string()> closeAd;
};

// Plays a parsed script against the engine, one frame at a time, from the frame's input phase.
class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, ScriptUiActions ui);

    // Adds a command after the last one (a bot's input of this frame: pushed before step(), it runs
    // in this frame once the commands before it are done).
    void push(ScriptCommand c) { commands_.push_back(std::move(c)); }

    // Runs every command due now; stops at a wait. Returns false on a failed command (see error()).
    bool step();
    // True once the last command is done, its wait included, and every timed release has happened.
    bool finished() const {
        return next_ >= commands_.size() && waitKind_ == WaitUntil::Nothing && pendingReleases_.empty() &&
               axisResets_.empty() && !lookReset_;
    }
    // Script line of the last command started (0 before the first).
    int currentLine() const { return next_ == 0 ? 0 : commands_[next_ - 1].line; }
    bool quitRequested() const { return quit_; }
    const std::optional<std::string>& error() const { return error_; }

    // Told of every input as the game gets it, in order, waits left out: a `tap` as its press and,
    // a frame later, its release; an `axis ... for` as the axis and, when its time is up, the axis
    // at 0. A recording of these replays the run frame for frame (see Recorder).
    std::function<void(const ScriptCommand&)> onInput;

private:
    enum class WaitUntil { Nothing, GameTime, RealTime, Frame };
    bool execute(const ScriptCommand& c);
    bool perform(const ScriptCommand& c);
    void reportInput(const ScriptCommand& c) const;
    void startGameTimeWait(const ScriptCommand& c);
    void warnIfFrozen();
    bool fail(const ScriptCommand& c, const std::string& message);
    void releaseDue();
    void pressKey(std::string_view name);
    void report(const ScriptCommand& c) const {
        if (onInput) onInput(c);
    }

    std::vector<ScriptCommand> commands_;
    ScriptUiActions ui_;
    size_t next_ = 0;
    WaitUntil waitKind_ = WaitUntil::Nothing;
    double waitUntil_ = 0;
    int waitLine_ = 0;
    bool frozenWaitWarned_ = false;
    std::vector<std::pair<int64_t, std::string>> pendingReleases_;
    std::vector<std::pair<double, std::string>> axisResets_;
    std::optional<int64_t> lookReset_; // the frame a `look` ends in
    std::optional<int64_t> shiftReleaseAt_; // the frame a shifted key's shift is let go in
    std::optional<std::string> error_;
    bool quit_ = false;
};

} // namespace sky::app
