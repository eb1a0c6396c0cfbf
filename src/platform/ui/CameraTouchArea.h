#pragma once
#include <cstdint>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/ui/PointerEvents.h"

namespace sky {

// A screen area that turns the camera: while a pointer drags on it, each frame's movement in
// canvas units times `sensitivity` is written to two virtual axes; frames without movement, and the
// release, write 0. With sensitivity 0.1 a drag across the 1280-unit canvas adds up to 128, about
// what a mouse gives over the same distance.
class CameraTouchArea final : public Behaviour, public PointerDownHandler, public DragHandler, public PointerUpHandler {
    SKY_COMPONENT(CameraTouchArea, Behaviour)
public:
    std::string xAxis = "Mouse X";
    std::string yAxis = "Mouse Y";
    float sensitivity = 0.1f;

    bool held() const { return *pointer_ >= 0; }

    void update() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

private:
    void write(Vec2 v);

    Fresh<int> pointer_{-1};
    Fresh<Vec2> frameDelta_{Vec2(0)};
    Fresh<int64_t> movedFrame_{-1};
};

} // namespace sky
