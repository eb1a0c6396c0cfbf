#pragma once

namespace sky {
class Scene;
}

namespace content {

// A stand-in main menu: the title and a play button that loads "GamePlay".
void buildMainMenu(sky::Scene& scene);

} // namespace content
