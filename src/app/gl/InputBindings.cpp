#include "app/gl/InputBindings.h"

#include <algorithm>

namespace sky::app {

std::vector<InputBinding> InputBindings::defaults() {
    using K = InputBinding::Kind;
    return {
        {"w", K::Axis, "Vertical", 1, ""},
        {"up", K::Axis, "Vertical", 1, ""},
        {"s", K::Axis, "Vertical", -1, ""},
        {"down", K::Axis, "Vertical", -1, ""},
        {"d", K::Axis, "Horizontal", 1, ""},
        {"right", K::Axis, "Horizontal", 1, ""},
        {"a", K::Axis, "Horizontal", -1, ""},
        {"left", K::Axis, "Horizontal", -1, ""},
        // The camera keys turn it as the right stick at full deflection (a rate, not a step).
        {"z", K::Axis, "Mouse X", -1, ""},
        {"x", K::Axis, "Mouse X", 1, ""},
        {"y", K::Axis, "Mouse Y", 1, ""},
        {"h", K::Axis, "Mouse Y", -1, ""},
        {"space", K::Control, "Jump", 1, "Jump"},
        // The combo's action press; the attack buttons and the rage button beside it.
        {"j", K::Control, "ActionButton", 1, "Attack"},
        {"u", K::Control, "Attack1", 1, ""},
        {"i", K::Control, "Attack2", 1, ""},
        {"k", K::Control, "Combat2", 1, "HeavyAttack"},
        {"l", K::Control, "WebShoot", 1, "WebShoot"},
        {"q", K::Control, "Swing", 1, "Swing"},
        {"c", K::Control, "Climb", 1, "Climb"},
        {"f", K::Control, "Dash", 1, "Dash"},
        {"r", K::Control, "RageButton", 1, "Rage"},
        // Shooter mode's controls; each shows only in its mode, so keys shared with the melee
        // controls reach whichever is shown.
        {"m", K::Control, "ModeToggle", 1, ""},
        {"t", K::Control, "Reload", 1, ""},
        {"n", K::Control, "NextWeapon", 1, ""},
        {"mouse:right", K::Control, "Shoot", 1, ""},
        {"mouse:right", K::Control, "ActionButton", 1, "Attack"},
        {"mouse:middle", K::Control, "WebShoot", 1, "WebShoot"},
        // The face buttons and the d-pad also drive dialogs and menus, as Return, Escape and the
        // arrows do.
        {"pad:a", K::Control, "Jump", 1, "Jump"},
        {"pad:a", K::Key, "return", 1, ""},
        {"pad:x", K::Control, "ActionButton", 1, "Attack"},
        {"pad:lefttrigger", K::Control, "Attack1", 1, ""},
        {"pad:lefttrigger", K::Control, "Aim", 1, ""},
        {"pad:righttrigger", K::Control, "Attack2", 1, ""},
        {"pad:righttrigger", K::Control, "Shoot", 1, ""},
        {"pad:rightstick", K::Control, "RageButton", 1, "Rage"},
        {"pad:b", K::Control, "Combat2", 1, "HeavyAttack"},
        {"pad:b", K::Key, "escape", 1, ""},
        {"pad:y", K::Control, "WebShoot", 1, "WebShoot"},
        {"pad:leftshoulder", K::Control, "Swing", 1, "Swing"},
        {"pad:rightshoulder", K::Control, "Climb", 1, "Climb"},
        {"pad:start", K::Key, "p", 1, ""},
        // The combo screen's button in a level (its shortcut is O).
        {"pad:leftstick", K::Key, "o", 1, ""},
        {"pad:back", K::Key, "escape", 1, ""},
        {"pad:dpup", K::Control, "ModeToggle", 1, ""},
        {"pad:dpdown", K::Control, "Reload", 1, ""},
        {"pad:dpright", K::Control, "NextWeapon", 1, ""},
        {"pad:dpup", K::Axis, "Vertical", 1, ""},
        {"pad:dpup", K::Key, "up", 1, ""},
        {"pad:dpdown", K::Axis, "Vertical", -1, ""},
        {"pad:dpdown", K::Key, "down", 1, ""},
        {"pad:dpleft", K::Axis, "Horizontal", -1, ""},
        {"pad:dpleft", K::Key, "left", 1, ""},
        {"pad:dpright", K::Axis, "Horizontal", 1, ""},
        {"pad:dpright", K::Key, "right", 1, ""},
    };
}

void InputBindings::bind(InputBinding b) {
    unbind(b.input);
    entries_.push_back(std::move(b));
}

void InputBindings::unbind(const std::string& input) {
    std::erase_if(entries_, [&](const InputBinding& e) { return e.input == input; });
}

std::vector<const InputBinding*> InputBindings::find(const std::string& input) const {
    std::vector<const InputBinding*> out;
    for (const InputBinding& e : entries_)
        if (e.input == input) out.push_back(&e);
    return out;
}

} // namespace sky::app
