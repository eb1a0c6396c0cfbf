/*
 * Rebuilds the scene's navigation mesh at start and logs a warning if the rebuild reports failure.
 */
#include "content/NavMeshOnStart.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/navigation/Navigation.h"

SKY_METHODS(NavMeshOnStart) {}

void NavMeshOnStart::start() {
    if (!scene().system<sky::Navigation>().rebuild())
        sky::log::warn("NavMeshOnStart: the current environment gave no navigation mesh");
}
