/*
 * Plays a list of script commands into the engine's input, the UI callbacks and the scene's
 * objects, spread over frames by waits. Each step first ends the inputs whose time is up, then
 * checks the current wait, then runs commands until one starts a new wait, one fails or quit is
 * asked for. Taps, looks, shifted keys and timed axes leave a deadline behind that a later step
 * acts on, so step must keep being called after the last command until those are done. The first
 * failure stores an error that stops all further steps.
 */
#include "app/ScriptRunner.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Quoted.h"

namespace sky::app {

namespace {
// Waits on accumulated float time resume within this of their target.
constexpr double kTolerance = 1e-6;
// The camera axes a `look` drives, as the camera touch area does.
constexpr const char* kLookX = "Mouse X";
constexpr const char* kLookY = "Mouse Y";

MessageArg toMessageArg(const std::optional<ScriptArgument>& a) {
    if (!a) return {};
    return std::visit([](auto& v) -> MessageArg { return v; }, a->value);
}
// A quoted argument already carries its quotes.
std::string asWritten(const std::optional<ScriptArgument>& a) {
    // A missing argument takes the same path as empty text: it is too short to count as quoted, so
    // it goes through sky::quoted.
    const std::string raw = a ? a->raw : std::string();
    const bool quotedAlready = raw.size() >= 2 && raw.front() == '"' && raw.size() <= 82;
    return quotedAlready ? raw : sky::quoted(raw);
}
} // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptUiActions ui)
    : commands_(std::move(commands)), ui_(std::move(ui)) {}

// Returns false so that callers can record the error and pass the failure up in one return
// statement.
bool ScriptRunner::fail(const ScriptCommand& c, const std::string& message) {
    error_ = "line " + std::to_string(c.line) + ": " + message;
    return false;
}

// A shifted key holds shift through the frame it is pressed in, as a hand on the keyboard would.
void ScriptRunner::pressKey(std::string_view name) {
    Engine& e = engine();
    if (name.starts_with(kShiftPrefix)) {
        name.remove_prefix(kShiftPrefix.size());
        // Shift goes down before the key itself. With "shift+tab" in frame 10, "left shift" and
        // then "tab" are pressed, and shift is let go in frame 11.
        e.input.pressKey(kScriptShiftKey);
        shiftReleaseAt_ = e.clock.frameCount() + 1;
    }
    e.input.pressKey(name);
}

void ScriptRunner::releaseDue() {
    Engine& e = engine();
    // This release is not reported: the reported Key command keeps its "shift+" prefix, so
    // replaying it schedules the same release again.
    if (shiftReleaseAt_ && *shiftReleaseAt_ <= e.clock.frameCount()) {
        shiftReleaseAt_.reset();
        e.input.releaseKey(kScriptShiftKey);
    }
    std::erase_if(pendingReleases_, [&](auto& p) {
        if (p.first > e.clock.frameCount()) return false;
        e.input.releaseButton(p.second);
        report(ScriptCommand{.kind = ScriptCommandKind::Release, .name = p.second});
        return true;
    });
    std::erase_if(axisResets_, [&](auto& p) {
        // Measured in game time, so a timed axis stays held for as long as that clock stands
        // still.
        if (p.first > e.clock.time() + kTolerance) return false;
        e.input.setAxis(p.second, 0);
        report(ScriptCommand{.kind = ScriptCommandKind::Axis, .name = p.second});
        return true;
    });
    // Part of the look itself, so never reported.
    if (lookReset_ && *lookReset_ <= e.clock.frameCount()) {
        lookReset_.reset();
        e.input.setAxis(kLookX, 0);
        e.input.setAxis(kLookY, 0);
    }
}

bool ScriptRunner::step() {
    if (error_) return false;
    // Runs even during a wait, and before new commands: a button tapped in two successive frames
    // must get the first tap's release before the second press, or that release would undo the
    // press.
    releaseDue();
    Engine& e = engine();
    switch (waitKind_) {
        case WaitUntil::GameTime:
            // A 1.5 second wait begun at 2.0 ends at 3.5; a clock reading 3.4999995 already counts
            // as there.
            if (e.clock.time() + kTolerance < waitUntil_) {
                warnIfFrozen();
                return true;
            }
            break;
        case WaitUntil::RealTime:
            if (e.clock.unscaledTime() + kTolerance < waitUntil_) return true;
            break;
        case WaitUntil::Frame:
            if (static_cast<double>(e.clock.frameCount()) < waitUntil_) return true;
            break;
        case WaitUntil::Nothing: break;
    }
    // The loop below runs only while no wait is set, so the finished one has to be cleared first.
    waitKind_ = WaitUntil::Nothing;
    while (next_ < commands_.size() && waitKind_ == WaitUntil::Nothing && !quit_) {
        // The index moves on before the command runs, so currentLine() names the failing command
        // after an error.
        if (!execute(commands_[next_++])) return false;
    }
    return true;
}

void ScriptRunner::startGameTimeWait(const ScriptCommand& c) {
    waitKind_ = WaitUntil::GameTime;
    waitUntil_ = engine().clock.time() + c.seconds;
    waitLine_ = c.line;
    frozenWaitWarned_ = false;
    // A zero-length wait is met at the next step even with the clock frozen, so it needs no
    // warning.
    if (c.seconds > 0) warnIfFrozen();
}

// Game time stands still behind a dialog, pause or revive offer, and a script cannot press on while
// it waits: such a wait goes on until the frame cap. Said once per wait, when it starts frozen or
// when the game freezes under it.
void ScriptRunner::warnIfFrozen() {
    if (frozenWaitWarned_ || engine().clock.timeScale() != 0.0f) return;
    frozenWaitWarned_ = true;
    log::warn("script line " + std::to_string(waitLine_) +
              ": a game-time wait while the game is frozen (time scale 0) lasts until play resumes; use "
              "waitreal to wait through a dialog or pause");
}

bool ScriptRunner::execute(const ScriptCommand& c) {
    const bool ok = perform(c);
    // Only successful commands are reported, and after they have taken effect.
    if (ok && c.kind != ScriptCommandKind::Wait && c.kind != ScriptCommandKind::WaitReal &&
        c.kind != ScriptCommandKind::WaitFrames && c.kind != ScriptCommandKind::Quit)
        reportInput(c);
    return ok;
}

// A tap and a timed axis are reported as what the game got now; their ends follow in releaseDue.
void ScriptRunner::reportInput(const ScriptCommand& c) const {
    ScriptCommand now = c;
    if (c.kind == ScriptCommandKind::Tap) now.kind = ScriptCommandKind::Press;
    // The axis going back to 0 is reported separately when it happens; keeping the hold time here
    // would make a replay reset it twice.
    now.holdSeconds.reset();
    report(now);
}

bool ScriptRunner::perform(const ScriptCommand& c) {
    Engine& e = engine();
    // Turns both a missing callback and a non-empty problem text into a script error carrying the
    // command's line.
    auto uiCall = [&](const std::function<std::string()>& call) {
        if (!call) return fail(c, "this build has no user interface to drive");
        std::string problem = call();
        return problem.empty() ? true : fail(c, problem);
    };
    switch (c.kind) {
        case ScriptCommandKind::Wait: startGameTimeWait(c); return true;
        case ScriptCommandKind::WaitReal:
            waitKind_ = WaitUntil::RealTime;
            waitUntil_ = e.clock.unscaledTime() + c.seconds;
            return true;
        case ScriptCommandKind::WaitFrames:
            waitKind_ = WaitUntil::Frame;
            // Three frames asked for in frame 10 resume in frame 13. Even a count of 0 ends this
            // step's run of commands.
            waitUntil_ = static_cast<double>(e.clock.frameCount() + c.frames);
            return true;
        case ScriptCommandKind::Axis:
            e.input.setAxis(c.name, c.axisValue);
            if (c.holdSeconds) axisResets_.emplace_back(e.clock.time() + *c.holdSeconds, c.name);
            return true;
        case ScriptCommandKind::Look:
            e.input.setAxis(kLookX, c.axisValue);
            e.input.setAxis(kLookY, c.lookY);
            lookReset_ = e.clock.frameCount() + 1;
            return true;
        case ScriptCommandKind::Press: e.input.pressButton(c.name); return true;
        case ScriptCommandKind::Release: e.input.releaseButton(c.name); return true;
        case ScriptCommandKind::Tap:
            e.input.pressButton(c.name);
            pendingReleases_.emplace_back(e.clock.frameCount() + 1, c.name);
            return true;
        case ScriptCommandKind::Key: pressKey(c.name); return true;
        // An empty callback is passed on as an empty function, because a lambda wrapped around it
        // would look callable and get past the check in uiCall.
        case ScriptCommandKind::Click: return uiCall(ui_.click ? [&] { return ui_.click(c.name); } : std::function<std::string()>{});
        case ScriptCommandKind::Down: return uiCall(ui_.down ? [&] { return ui_.down(c.name); } : std::function<std::string()>{});
        case ScriptCommandKind::Up: return uiCall(ui_.up ? [&] { return ui_.up(c.name); } : std::function<std::string()>{});
        case ScriptCommandKind::Drag:
            return uiCall(ui_.drag ? [&] { return ui_.drag(c.name, c.target); } : std::function<std::string()>{});
        case ScriptCommandKind::Swipe:
            return uiCall(ui_.swipe ? [&] { return ui_.swipe(c.direction, c.name); } : std::function<std::string()>{});
        case ScriptCommandKind::WatchAd: return uiCall(ui_.watchAd);
        case ScriptCommandKind::CloseAd: return uiCall(ui_.closeAd);
        case ScriptCommandKind::Send: {
            Scene* scene = e.scene();
            // Having no scene and having no such object end in the same error.
            Entity* target = scene ? scene->findAny(c.name) : nullptr;
            if (!target) return fail(c, "no object named " + sky::quoted(c.name) + " in scene " + sky::quoted(e.activeSceneName()));
            const MessageArg argument = toMessageArg(c.argument);
            // The argument is checked before sending, so a wrong argument gets its own message,
            // distinct from that of a missing receiver.
            if (const std::string problem = target->messageArgumentProblem(c.target, argument); !problem.empty())
                return fail(c, sky::quoted(c.name) + " " + sky::quoted(c.target) + " " + problem + ", got " +
                                   asWritten(c.argument));
            if (!target->sendMessage(c.target, argument))
                return fail(c, sky::quoted(c.name) + " has no active receiver for " + sky::quoted(c.target));
            return true;
        }
        // Ends the command loop for good: later steps still do due releases but start no more
        // commands.
        case ScriptCommandKind::Quit: quit_ = true; return true;
    }
    return true;
}

} // namespace sky::app
