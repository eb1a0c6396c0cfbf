/*
 * Turns real frame times into scaled time and a number of fixed physics steps. beginFrame adds the
 * scaled delta to an accumulator, takeFixedSteps spends it in whole steps, and the remainder
 * carries over.
 */
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace sky {

void Clock::setTimeScale(float s) {
    if (!std::isfinite(s) || s < 0) s = 0;
    if (s == timeScale_) return;
    timeScale_ = s;
    if (onTimeScaleChanged) onTimeScaleChanged(s);
}

void Clock::beginFrame(double realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
    frameCount_++;
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    unscaledTime_ += realDelta;
    // The cap comes before the scale, so at scale 2 a long frame can still advance two thirds of a
    // second.
    deltaTime_ = std::min(static_cast<float>(realDelta), kMaxFrameDelta) * timeScale_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
}

int Clock::takeFixedSteps() {
    const double step = kFixedStep;
    // A small tolerance keeps 50 steps per second exact despite float frame deltas.
    int steps = static_cast<int>(std::floor((accumulator_ + 1e-7) / step));
    // A third of a second holds 16.7 steps, rounded up to 17; time beyond that stays in the
    // accumulator.
    const int maxSteps = static_cast<int>(std::ceil(kMaxFrameDelta / kFixedStep));
    steps = std::clamp(steps, 0, maxSteps);
    accumulator_ = std::max(0.0, accumulator_ - steps * step);
    return steps;
}

void Clock::beginFixedStep() {
    inFixedStep_ = true;
    fixedTime_ += kFixedStep;
}

void Clock::reset() {
    // Saved first because the assignment below replaces the whole clock, observer included.
    auto observer = std::move(onTimeScaleChanged);
    *this = Clock{};
    onTimeScaleChanged = std::move(observer);
}

} // namespace sky
