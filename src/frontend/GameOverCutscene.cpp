#include "frontend/GameOverCutscene.h"

#include "state/GameConstants.h"

SKY_METHODS(GameOverCutscene) {}

namespace {
void setShown(const sky::Ref<sky::Entity>& e, bool on) {
    if (sky::Entity* figure = e.get()) figure->setActive(on);
}
} // namespace

void GameOverCutscene::onEnable() {
    // Indexed by LEVELNO; levels 1 and 3 share a figure. Any other index leaves the figures be.
    static constexpr int kFigureOfLevel[] = {1, 0, 2, 0, 3};
    const int level = GameConstants::LEVELNO;
    if (level < 0 || level > 4) return;
    const int figure = kFigureOfLevel[level];
    setShown(superman, figure == 0);
    setShown(wolverine, figure == 1);
    setShown(voveruVazov, figure == 2);
    setShown(captAmerica, figure == 3);
}
