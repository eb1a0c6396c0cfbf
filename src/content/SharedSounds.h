#pragma once

namespace sky {
class Scene;
}

namespace content {

// The scene's shared sound sources (`SoundManager`): the web's sound, played when a swing web is cast.
void addSharedSounds(sky::Scene& scene);

} // namespace content
