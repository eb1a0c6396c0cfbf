#pragma once
#include <optional>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"

// Keeps the selected entry of a vertical list in view: when keyboard or gamepad focus moves to an
// entry above or below the viewport, the list glides until it shows, with an entry's height to
// spare.
class AutoScrollVertical : public sky::Behaviour {
    SKY_COMPONENT(AutoScrollVertical, sky::Behaviour)
public:
    sky::Ref<sky::UiScrollView> sr;
    sky::Ref<sky::UiRect> contentRect;

    // The normalised position (0 bottom, 1 top) that brings an entry into view, or none when it is
    // in view already. Heights and positions in canvas units, relative to the content's centre.
    static std::optional<float> TargetFor(float contentHeight, float viewportHeight, float itemCentreY, float itemHeight,
                                          float position);

    void awake() override;
    void update() override;
};
