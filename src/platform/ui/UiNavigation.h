#pragma once
#include <string_view>
#include <vector>

#include "platform/ui/ScreenDirection.h"

namespace sky {

class UiLayer;
class UiSelectable;

// Where keyboard and gamepad focus may go inside a layer. Tab order is the order the controls
// were built in (the hierarchy, depth first); arrows go to the nearest control whose centre lies
// that way, preferring ones in line over ones off to the side.
class UiNavigation {
public:
    // The engine key names the UI listens to (the device mapping and scripts press them).
    static constexpr std::string_view kNext = "tab";
    static constexpr std::string_view kShift[] = {"left shift", "right shift"};
    static constexpr std::string_view kSubmit[] = {"return", "space", "keypad enter"};
    static constexpr std::string_view kCancel = "escape";

    // Usable controls that belong to the layer itself (not to a layer nested in it), in Tab order.
    static std::vector<UiSelectable*> tabOrder(const UiLayer& layer);
    // The layer's first selected control when usable, else the first in Tab order.
    static UiSelectable* firstFocus(const UiLayer& layer);
    // The control after (or before) `from` in Tab order, wrapping round; the first (last) without one.
    static UiSelectable* next(const UiLayer& layer, const UiSelectable* from, bool backwards);
    // The nearest control from `from` in the direction, or null when none lies that way.
    static UiSelectable* neighbour(const UiLayer& layer, const UiSelectable& from, ScreenDirection direction);
    // The arrow key for a direction, or none.
    static bool arrowKey(std::string_view key, ScreenDirection& direction);
};

} // namespace sky
