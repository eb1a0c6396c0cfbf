#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sky::app {

// What one line of a headless input script asks for.
enum class ScriptCommandKind {
    Wait,       // wait <seconds> — scaled game time
    WaitFrames, // wait <n> frames | frames <n>
    WaitReal,   // waitreal <seconds> — real time, runs while the game is paused
    Axis,       // axis <name> <value> [for <seconds>]
    Look,       // look <dx> <dy> — one frame of camera drag on "Mouse X" and "Mouse Y"
    Press,      // press <button>
    Release,    // release <button>
    Tap,        // tap <button> — press now, release next frame
    Key,        // key <keyname>
    Click,      // click <ObjectPath>
    Down,       // down <ObjectPath>
    Up,         // up <ObjectPath>
    Drag,       // drag <FromObject> <ToObject>
    Swipe,      // swipe <direction> [on <AreaObject>]
    Send,       // send <ObjectName> <Method> [arg]
    WatchAd,    // watchad — watch the current rewarded video to the end
    CloseAd,    // closead — close it early
    Quit,
};

enum class SwipeDirection { None, Up, Down, Left, Right };

// The optional argument of "send": its text as written and its parsed value.
struct ScriptArgument {
    std::string raw;
    std::variant<int, float, std::string> value;

    friend bool operator==(const ScriptArgument&, const ScriptArgument&) = default;
};

// Fields that a kind does not use keep their defaults.
struct ScriptCommand {
    ScriptCommandKind kind = ScriptCommandKind::Quit;
    int line = 0; // 1-based line in the script
    float seconds = 0.0f; // Wait, WaitReal
    int frames = 0;       // WaitFrames
    // Axis or button name, key name (lower case), UI object path, drag source,
    // swipe area (empty: anywhere) or message receiver.
    std::string name;
    std::string target; // Drag: object dropped onto. Send: method name.
    float axisValue = 0.0f;  // Axis; Look: the "Mouse X" amount
    float lookY = 0.0f;      // Look: the "Mouse Y" amount
    std::optional<float> holdSeconds; // Axis "for": back to 0 after this long
    SwipeDirection direction = SwipeDirection::None;
    std::optional<ScriptArgument> argument; // Send

    friend bool operator==(const ScriptCommand&, const ScriptCommand&) = default;
};

struct ScriptError {
    int line = 0;
    std::string message; // starts with "line N: "

    friend bool operator==(const ScriptError&, const ScriptError&) = default;
};

// Parsing stops at the first bad line: `commands` then holds the lines before it.
struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;
};

// One command per line; '#' at the start of a token begins a comment; blank
// lines are ignored; tokens split on whitespace; a token may be double-quoted
// to hold spaces, with \" and \\ as the only escapes.
ScriptParseResult parseScript(std::string_view text);

// Whether `key NAME` takes this key name: escape, space, return, tab, the arrows, a..z, 0..9,
// each also with shift held ("shift+tab").
bool isScriptKeyName(std::string_view name);
inline constexpr std::string_view kShiftPrefix = "shift+";
// The key held while a "shift+" key is pressed.
inline constexpr std::string_view kScriptShiftKey = "left shift";

} // namespace sky::app
