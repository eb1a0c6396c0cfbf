#pragma once

namespace sky {
class Scene;
}

namespace content {

// The gameplay scene: the hero with camera and controls, the five levels, the objective arrow and
// the game manager with its dialogs.
void buildGamePlay(sky::Scene& scene);

} // namespace content
