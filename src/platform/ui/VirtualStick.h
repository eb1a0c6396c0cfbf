#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace sky {

class UiRect;

// An on-screen movement stick: while a pointer holds it, writes the pointer's offset from the
// stick's centre, divided by `radius` and limited to length 1, to two virtual axes; 0 on release.
class VirtualStick final : public Behaviour, public PointerDownHandler, public DragHandler, public PointerUpHandler {
    SKY_COMPONENT(VirtualStick, Behaviour)
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    // Canvas units from the centre to full deflection.
    float radius = 100;
    // Moved with the pointer, limited to the radius.
    Ref<UiRect> handle;
    // The stick's centre jumps to where it was pressed (a floating stick).
    bool centreOnPress = false;

    Vec2 value() const { return *value_; }
    bool held() const { return *pointer_ >= 0; }

    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

private:
    void follow(Vec2 pixel);
    void letGo();

    // The owning pointer and where it holds the stick.
    Fresh<int> pointer_{-1};
    Fresh<Vec2> centre_{Vec2(0)};
    Fresh<Vec2> value_{Vec2(0)};
};

} // namespace sky
