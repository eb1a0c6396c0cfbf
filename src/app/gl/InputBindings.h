#pragma once
#include <string>
#include <vector>

namespace sky::app {

// What a key, mouse button or gamepad button does. Kinds:
// - Axis: holds the named virtual axis at `value` while down ("Horizontal" -1 for A). On the
//   camera axes ("Mouse X", "Mouse Y") `value` is a stick deflection: the key turns the camera
//   at `value` times the right stick's full speed.
// - Button: presses the named virtual button while down ("Jump").
// - Control: presses the on-screen control named `name` (an object name, or the end of its path
//   such as "PauseDLG/ResumeButton") while down, as a finger on it would; when no such control is
//   visible, `fallback` (a virtual button name, may be empty) is pressed instead.
// - Key: presses the named engine key ("escape", "e"). Dialogs and menus read engine keys: Tab and
//   the arrows move the focus, Return and Space press it, Escape goes back, and buttons may have
//   shortcut keys ("p" pauses and resumes).
// While a dialog, menu or card is open, axes, virtual buttons and fallbacks are left alone: only
// the on-screen controls (through the pointer, so only the top layer's) and engine keys act.
struct InputBinding {
    enum class Kind { Axis, Button, Control, Key };
    // SDL key name in lower case ("w", "space", "left", "escape"), "mouse:right", "mouse:middle",
    // or "pad:a", "pad:b", "pad:x", "pad:y", "pad:leftshoulder", "pad:rightshoulder",
    // "pad:start", "pad:back", "pad:dpup", ... (SDL's game controller button names).
    std::string input;
    Kind kind = Kind::Button;
    std::string name;
    float value = 1;
    std::string fallback;
};

// The table of device bindings. The program starts with defaults() and the game may add or replace
// entries: rebinding an input replaces every entry for it.
class InputBindings {
public:
    static std::vector<InputBinding> defaults();

    InputBindings() : entries_(defaults()) {}
    explicit InputBindings(std::vector<InputBinding> entries) : entries_(std::move(entries)) {}

    void bind(InputBinding b);
    void unbind(const std::string& input);
    std::vector<const InputBinding*> find(const std::string& input) const;
    const std::vector<InputBinding>& entries() const { return entries_; }

private:
    std::vector<InputBinding> entries_;
};

} // namespace sky::app
