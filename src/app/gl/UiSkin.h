#pragma once
#include <cstdint>
#include <vector>

#include "platform/ui/UiTheme.h"

namespace sky::app {

// The interface's one nine-slice picture, painted in code: a rounded body with a soft shadow
// below it and a gentle top-to-bottom gradient, white so that each panel, button and plate tints
// it. The body fills the middle of the picture; the shadow lives in a margin round it, so a
// sliced image is drawn that margin larger than its rect.
class UiSkin {
public:
    // Texels per canvas unit: sharp on windows up to twice the reference size.
    static constexpr float kDensity = 2.0f;
    static constexpr int kSize = static_cast<int>(UiTheme::kSkinSize * kDensity);
    static constexpr float kMargin = UiTheme::kSkinMargin * kDensity;
    static constexpr float kRadius = UiTheme::kSkinRadius * kDensity;

    // RGBA8, bottom row first.
    static std::vector<uint8_t> pixels();
};

} // namespace sky::app
