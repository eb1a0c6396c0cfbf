#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Routine.h"

namespace sky {

class Behaviour;

struct RoutineState {
    uint64_t id = 0;
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    std::string name;
    std::shared_ptr<void> callable;   // the lambda a routine was made from, kept alive with it
    detail::WaitRequest wait;
    double wakeAt = 0;
    int64_t frame = 0;                // frame in which the current wait began
    uint64_t stamp = 0;               // scan serial in which the current wait began
    bool running = false;
    bool finished = false;
};

// The timed routines of one scene. A routine resumes only in a scan that began after its wait
// did, so a routine started or re-suspended during a scan never runs twice in it.
class RoutineScheduler {
public:
    enum class Phase { FixedStep, Frame, EndOfFrame };

    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait.
    RoutineHandle start(Behaviour& owner, Routine routine, std::string name = {}, std::shared_ptr<void> callable = {});
    void stop(RoutineHandle h);
    void stopNamed(const Behaviour& owner, std::string_view name);
    void stopAll(const Behaviour& owner);
    void stopEverything();
    bool running(uint64_t id) const { return live_.count(id) != 0; }
    size_t liveCount() const { return live_.size(); }

    // Resumes every routine whose wait is over. Scaled and real time are read from the clock.
    void scan(Phase phase, int64_t frame, double scaledTime, double realTime);

    void suspend(RoutineState& s, const detail::WaitRequest& r);

private:
    bool ready(const RoutineState& s, Phase phase) const;
    void resume(RoutineState& s);
    void finish(RoutineState& s);
    void sweep();

    std::vector<std::unique_ptr<RoutineState>> states_;
    std::unordered_map<uint64_t, RoutineState*> live_;
    uint64_t nextId_ = 1;
    uint64_t serial_ = 0;
    int64_t frame_ = 0;
    double scaledTime_ = 0;
    double realTime_ = 0;
    bool needsSweep_ = false;
};

} // namespace sky
