/*
 * Reduces the scene to the environment listed for the current level by deactivating the others.
 */
#include "level/EnvironmentManager.h"

#include <string>

#include "platform/Log.h"
#include "state/GameConstants.h"

SKY_METHODS(EnvironmentManager) {}

void EnvironmentManager::start() {
    const int index = GameConstants::LEVELNO;
    if (index < 0 || index >= static_cast<int>(EnvForLevel.size())) {
        sky::log::error("EnvironmentManager: no environment for level index " + std::to_string(index) +
                        "; leaving every environment as it is");
        return;
    }
    sky::Entity* keep = EnvForLevel[static_cast<size_t>(index)].get();
    // Compares objects, not positions, so an environment listed for several levels survives. The
    // kept one is not activated here.
    for (auto& env : EnvForLevel)
        if (sky::Entity* e = env.get(); e && e != keep) e->setActive(false);
}
