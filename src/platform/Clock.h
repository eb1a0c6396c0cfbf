#pragma once
#include <cstdint>
#include <functional>

namespace sky {

// Frame and physics-step time, scaled and real.
class Clock {
public:
    static constexpr float kFixedStep = 0.02f;
    // Longest scaled frame the loop accepts; also caps the physics steps per frame.
    static constexpr float kMaxFrameDelta = 1.0f / 3.0f;

    // Scaled delta of this frame; inside a physics step it reads as the step.
    float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    float unscaledDeltaTime() const { return inFixedStep_ ? kFixedStep : unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedStep; }
    // Scaled seconds since start; inside a physics step, the step's time.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double fixedTime() const { return fixedTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s);
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Told about every change of the time scale (the trace records them).
    std::function<void(float)> onTimeScaleChanged;

    // Frame loop use.
    void beginFrame(double realDelta);
    // Number of physics steps due this frame.
    int takeFixedSteps();
    void beginFixedStep();
    void endFixedStep() { inFixedStep_ = false; }
    void reset();

private:
    float timeScale_ = 1.0f;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double fixedTime_ = 0;
    double unscaledTime_ = 0;
    double accumulator_ = 0;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace sky
