/*
 * Puts the web's sound source on a child of the "SoundManager" entity and gives the manager
 * component a raw pointer to it, so the child must live as long as the manager uses it.
 */
#include "content/SharedSounds.h"

#include "effects/SoundManager.h"
#include "platform/Entity.h"
#include "platform/Scene.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"

namespace content {

void addSharedSounds(sky::Scene& scene) {
    sky::Entity& sounds = scene.createEntity("SoundManager");
    sky::Entity& web = scene.createEntity("Web", &sounds.transform());
    auto& source = web.addComponent<sky::SoundSource>();
    source.clip = sky::SoundClip::make("WebCast", 0.4f);
    sounds.addComponent<SoundManager>().Web = &source;
}

} // namespace content
