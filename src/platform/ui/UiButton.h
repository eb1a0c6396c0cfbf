#pragma once
#include "platform/SceneEvent.h"
#include "platform/ui/UiSelectable.h"

namespace sky {

// A clickable control: a click (press and release on it) raises `onClick` while interactable.
class UiButton final : public UiSelectable, public PointerClickHandler {
    SKY_COMPONENT(UiButton, UiSelectable)
public:
    SceneEvent onClick;

    void onPointerClick(const PointerEvent&) override;
};

} // namespace sky
