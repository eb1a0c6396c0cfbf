#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "platform/Fresh.h"
#include "platform/SceneEvent.h"
#include "platform/ui/PointerEvents.h"

namespace sky {

// An on-screen button held by pointers: presses the named virtual button (when a name is set) and
// raises `onPressed` at the first pointer down, releases and raises `onReleased` when the last
// pointer lets go or the button is switched off.
class VirtualButton final : public Behaviour, public PointerDownHandler, public PointerUpHandler {
    SKY_COMPONENT(VirtualButton, Behaviour)
public:
    std::string buttonName;
    SceneEvent onPressed;
    SceneEvent onReleased;

    bool held() const { return *holders_ > 0; }

    void onDisable() override;
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;

private:
    void letGo();

    Fresh<int> holders_;
};

} // namespace sky
