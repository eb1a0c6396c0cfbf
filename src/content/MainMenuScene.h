#pragma once

namespace sky {
class Scene;
}

namespace content {

// The main menu: PLAY, COMBO SETTINGS, MORE GAMES and PRIVACY over the night skyline; the level
// selection with its carousel and level list; the exit prompt; the consent question again.
void buildMainMenu(sky::Scene& scene);

} // namespace content
