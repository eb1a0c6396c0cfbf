/*
 * Activates at most one entity at scene start; with neither reference set, nothing happens.
 */
#include "frontend/CutScenePlayer.h"

SKY_METHODS(CutScenePlayer) {}

void CutScenePlayer::start() {
    if (sky::Entity* story = StoryCutScene.get()) story->setActive(true);
    else if (sky::Entity* objective = ObjectiveCutScene.get()) objective->setActive(true);
}
