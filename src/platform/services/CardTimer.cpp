/*
 * Measures from the first start() or update(), with -1 marking a card not yet timed, and reports
 * to its owner each frame and once on destruction.
 */
#include "platform/services/CardTimer.h"

#include "platform/Engine.h"

namespace sky {

SKY_METHODS(CardTimer) {}

double CardTimer::elapsed() const { return *shownAt_ < 0 ? 0.0 : clock().unscaledTime() - *shownAt_; }

void CardTimer::start() {
    if (*shownAt_ < 0) *shownAt_ = clock().unscaledTime();
}

void CardTimer::update() {
    if (*shownAt_ < 0) *shownAt_ = clock().unscaledTime();
    if (*onTick) {
        // Copy: the callback may clear itself.
        auto tick = *onTick;
        tick(elapsed());
    }
}

void CardTimer::onDestroy() {
    *onTick = nullptr;
    // Emptied before the call, so the callback runs at most once.
    if (auto gone = std::move(*onGone)) {
        *onGone = nullptr;
        gone();
    }
}

} // namespace sky
