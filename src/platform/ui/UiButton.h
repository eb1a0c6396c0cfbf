#pragma once
#include <string>
#include <vector>

#include "platform/SceneEvent.h"
#include "platform/ui/UiSelectable.h"

namespace sky {

// A clickable control: a click (press and release on it) raises `onClick` while interactable.
class UiButton final : public UiSelectable, public PointerClickHandler {
    SKY_COMPONENT(UiButton, UiSelectable)
public:
    SceneEvent onClick;
    // Engine key names ("p", "escape") that click the button while it can take input: when no
    // layer is open, or when it is in the top one.
    std::vector<std::string> shortcutKeys;

    void onPointerClick(const PointerEvent&) override;
};

} // namespace sky
