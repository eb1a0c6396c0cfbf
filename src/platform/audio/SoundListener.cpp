/*
 * Finds a scene's listener by asking the scene for the component type.
 */
#include "platform/audio/SoundListener.h"

#include "platform/Scene.h"

namespace sky {

SKY_METHODS(SoundListener) {}

SoundListener* SoundListener::find(const Scene& scene) { return scene.findObjectOfType<SoundListener>(); }

} // namespace sky
