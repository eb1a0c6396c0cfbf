/*
 * Turns a bot's choices into script commands and plays a headless run around it. Each frame the
 * controller reads the screen and lets the bot act, and the bot's calls land in the ScriptRunner,
 * which is stepped right after. The controls and the result are locals of runBot captured by
 * reference, which holds because runHeadless returns before they go.
 */
#include "app/BotDriver.h"

#include <algorithm>
#include <tuple>

#include "platform/Engine.h"

namespace sky::app {

void BotControls::push(ScriptCommand c) { runner_.push(std::move(c)); }

void BotControls::stick(float x, float y) {
    x = std::clamp(x, -1.0f, 1.0f);
    y = std::clamp(y, -1.0f, 1.0f);
    for (auto [name, value, last] : {std::tuple{"Horizontal", x, &x_}, std::tuple{"Vertical", y, &y_}}) {
        // Compared after clamping, so stick(2, 0) followed by stick(1, 0) pushes one Axis command,
        // and stick(0, 0) on fresh controls pushes none.
        if (value == *last) continue;
        *last = value;
        push(ScriptCommand{.kind = ScriptCommandKind::Axis, .name = name, .axisValue = value});
    }
}

void BotControls::look(float dx, float dy) {
    push(ScriptCommand{.kind = ScriptCommandKind::Look, .axisValue = dx, .lookY = dy});
}

void BotControls::click(const std::string& path) { push(ScriptCommand{.kind = ScriptCommandKind::Click, .name = path}); }
void BotControls::down(const std::string& path) { push(ScriptCommand{.kind = ScriptCommandKind::Down, .name = path}); }
void BotControls::up(const std::string& path) { push(ScriptCommand{.kind = ScriptCommandKind::Up, .name = path}); }
void BotControls::key(const std::string& name) { push(ScriptCommand{.kind = ScriptCommandKind::Key, .name = name}); }
void BotControls::swipe(SwipeDirection direction, const std::string& area) {
    push(ScriptCommand{.kind = ScriptCommandKind::Swipe, .name = area, .direction = direction});
}
void BotControls::watchAd() { push(ScriptCommand{.kind = ScriptCommandKind::WatchAd}); }
void BotControls::closeAd() { push(ScriptCommand{.kind = ScriptCommandKind::CloseAd}); }
void BotControls::quit() { push(ScriptCommand{.kind = ScriptCommandKind::Quit}); }

BotRun runBot(Bot& bot, HeadlessOptions options, HeadlessHooks hooks) {
    BotRun run;
    std::optional<BotControls> controls;
    options.script.reset();
    options.scriptText.reset();
    hooks.controller = [&](ScriptRunner& runner) {
        // Made once and kept for the run: new controls each frame would forget the last stick, so
        // a return from 1 to 0 would equal the fresh 0 and not be sent.
        if (!controls) controls.emplace(runner);
        const PlayerView view = lookAtScreen();
        if (run.startFrame < 0 && view.dialogOpen("ObjectiveDLG")) run.startFrame = view.frame;
        // Once there is an outcome the bot is not asked again; quit goes in behind its last
        // inputs.
        if (run.outcome.empty()) {
            bot.act(view, *controls);
            run.outcome = bot.outcome();
            if (!run.outcome.empty()) {
                run.endFrame = view.frame;
                controls->quit();
            }
        }
    };
    run.exitCode = runHeadless(options, hooks);
    return run;
}

} // namespace sky::app
