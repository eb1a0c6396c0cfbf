#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "app/HeadlessDriver.h"
#include "app/PlayerView.h"

namespace sky::app {

// What a bot may do in a frame: only what a player can, through the same inputs a script gives
// (the virtual stick, camera drags, HUD buttons and clicks, keys, the advert card), never the
// console. Each call becomes a script command of this frame, so a recorded bot play is a script.
class BotControls {
public:
    explicit BotControls(ScriptRunner& runner) : runner_(runner) {}

    // The movement stick, each axis -1..1 (only a change is sent).
    void stick(float x, float y);
    // Turns the camera this frame, as a drag on the camera area does ("Mouse X", "Mouse Y").
    void look(float dx, float dy);
    // HUD buttons and dialog buttons by name or path.
    void click(const std::string& path);
    void down(const std::string& path);
    void up(const std::string& path);
    void key(const std::string& name);
    void swipe(SwipeDirection direction, const std::string& area = {});
    void watchAd();
    void closeAd();
    // Ends the run after this frame.
    void quit();

private:
    void push(ScriptCommand c);

    ScriptRunner& runner_;
    float x_ = 0, y_ = 0;
};

// A player program: each frame it looks at the screen and acts.
class Bot {
public:
    virtual ~Bot() = default;
    virtual void act(const PlayerView& view, BotControls& controls) = 0;
    // What the bot reached, for its report ("complete", "revived and complete", ...); empty: not yet.
    virtual std::string outcome() const = 0;
};

struct BotRun {
    int exitCode = kExitDone;
    std::string outcome;     // the bot's, empty when it never got there
    int64_t startFrame = -1; // the first frame the objective dialog was seen
    int64_t endFrame = -1;   // the frame the bot reached its outcome
};

// Plays the options' scene headless with the bot at the controls (no script: options.script is
// ignored) until it quits or the frame limit.
BotRun runBot(Bot& bot, HeadlessOptions options, HeadlessHooks hooks);

} // namespace sky::app
