/*
 * Computes a grey RGBA picture texel by texel from distances to a rounded box. One distance gives
 * the body's coverage and rims, a second, taken from a lowered box, gives the shadow, and the two
 * are blended into a single colour and alpha.
 */
#include "app/gl/UiSkin.h"

#include <algorithm>
#include <cmath>

namespace sky::app {

namespace {

// Signed distance to the box's edge, negative inside. With half sizes 10 and radius 2, the point
// (13, 0) gives 5 - 2 = 3.
float roundBox(float px, float py, float halfW, float halfH, float r) {
    const float qx = std::abs(px) - halfW + r, qy = std::abs(py) - halfH + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

uint8_t byte(float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

std::vector<uint8_t> UiSkin::pixels() {
    std::vector<uint8_t> out(static_cast<size_t>(kSize) * kSize * 4);
    const float half = kSize * 0.5f - kMargin;
    const float shadowDrop = 5.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float px = static_cast<float>(x) + 0.5f - kSize * 0.5f;
            const float py = static_cast<float>(y) + 0.5f - kSize * 0.5f;
            const float body = roundBox(px, py, half, half, kRadius);
            const float shadowDistance = roundBox(px, py + shadowDrop, half, half, kRadius);
            const float fade = std::clamp(1.0f - shadowDistance / (kMargin - 2.0f), 0.0f, 1.0f);
            const float shadow = 0.5f * fade * fade;
            const float coverage = std::clamp(0.5f - body, 0.0f, 1.0f);
            // Lighter at the top, a bright rim just inside the upper edge, a darker rim all round.
            const float height01 = std::clamp((py + half) / (2 * half), 0.0f, 1.0f);
            float shade = 0.84f + 0.16f * height01;
            if (body > -2.5f) shade *= 0.78f;
            else if (body > -5.0f && py > 0) shade = std::min(1.0f, shade * 1.12f);
            const float alpha = coverage + shadow * (1 - coverage);
            // The shadow is black and adds no colour, so dividing by the total alpha yields
            // straight, not premultiplied, colour. Fully transparent texels would divide by zero.
            const float rgb = alpha > 0 ? shade * coverage / alpha : 0;
            uint8_t* p = &out[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = byte(rgb);
            p[3] = byte(alpha);
        }
    return out;
}

} // namespace sky::app
