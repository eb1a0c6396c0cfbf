#pragma once
#include <string>

#include "platform/ui/UiGraphic.h"

namespace sky {

enum class ImageKind { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A sprite (by name) or a flat colour. A filled image shows the part `fillAmount` of itself, grown
// from `fillOrigin` (0 = left/bottom, 1 = right/top for the straight methods; the corner or edge
// index for the radial ones) in the direction `fillClockwise` for radial fills.
class UiImage final : public UiGraphic {
    SKY_COMPONENT(UiImage, UiGraphic)
public:
    std::string sprite;   // empty: a flat colour
    ImageKind kind = ImageKind::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a non-finite value is refused with a warning.
    void setFillAmount(float amount);
    // Sizes the element to its sprite's size from the sprite atlas (unchanged when unknown).
    void setNativeSize();

private:
    float fillAmount_ = 1.0f;
};

} // namespace sky
