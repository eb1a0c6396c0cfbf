#pragma once

namespace content {

// Registers every scene of the game with the engine, in build order.
void registerScenes();

} // namespace content
