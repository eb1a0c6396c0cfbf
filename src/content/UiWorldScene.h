#pragma once

namespace sky {
class Scene;
}

namespace content {

// "UiWorld": the world-space interface on bright backgrounds, for its picture in docs/ui-style.md:
// two enemy health bars (at 60 % and 25 %), one over the sky and one over a pale glass wall, and a
// damage number popping up beside each. Nothing moves but the numbers.
void buildUiWorldScene(sky::Scene& scene);

} // namespace content
