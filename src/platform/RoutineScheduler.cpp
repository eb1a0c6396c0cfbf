/*
 * Runs coroutines as timed routines: each is started for an owner, suspends on a wait request and
 * is resumed by a later scan once that wait is over. A co_await arrives through detail::suspendOn,
 * which has suspend record the wait and when it began; scan then asks ready and calls resume.
 * States are held by pointer, so references to them survive new starts, while live_ tells whether
 * an id still runs. Finishing destroys the coroutine frame but leaves its state for sweep, so a
 * loop over states_ is not disturbed.
 */
#include "platform/RoutineScheduler.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sky {

namespace {
// Accumulated float time: without a tolerance a 0.6 s wait resumes one frame late.
constexpr double kTimeTolerance = 1e-4;
} // namespace

// Rethrows the current exception to read its message. Returning normally takes the coroutine to
// its final suspend point, so resume sees it as done and finishes it like a routine that ran to
// its end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        log::error("routine ended by an unknown exception");
    }
}

bool RoutineHandle::running() const { return scheduler_ && scheduler_->running(id_); }

void detail::suspendOn(RoutineState* state, const WaitRequest& request) {
    if (!state || !state->owner) return;
    state->owner->scene().routines().suspend(*state, request);
}

RoutineScheduler::~RoutineScheduler() { stopEverything(); }

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine, std::string name,
                                      std::shared_ptr<void> callable) {
    if (!routine.valid()) return {};
    auto state = std::make_unique<RoutineState>();
    RoutineState& s = *state;
    s.id = nextId_++;
    s.handle = routine.release();
    s.owner = &owner;
    s.name = std::move(name);
    s.callable = std::move(callable);
    // Must be set before the first resume, because a co_await finds its state through the promise.
    s.handle.promise().state = &s;
    s.frame = Engine::get().clock.frameCount();
    s.stamp = serial_;
    live_[s.id] = &s;
    ++*owner.liveRoutines_;
    states_.push_back(std::move(state));
    resume(s);
    return {this, s.id};
}

void RoutineScheduler::suspend(RoutineState& s, const detail::WaitRequest& r) {
    // Measured from the clock as it is now: a routine started in the input phase must not count
    // from the previous frame's scan.
    const Clock& clock = Engine::get().clock;
    s.wait = r;
    s.frame = clock.frameCount();
    s.stamp = serial_;
    if (r.kind == WaitKind::Seconds) s.wakeAt = clock.time() + r.amount;
    if (r.kind == WaitKind::RealSeconds) s.wakeAt = clock.unscaledTime() + r.amount;
}

void RoutineScheduler::resume(RoutineState& s) {
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (s.handle.done() || s.finished) finish(s);
}

// A routine that stops itself passes here twice: the first call only marks it, and resume calls
// again after it has suspended. The bookkeeping comes before h.destroy(), so destructors of the
// routine's locals already see it as ended.
void RoutineScheduler::finish(RoutineState& s) {
    if (!s.handle) return;
    s.finished = true;
    // A routine that stops itself is destroyed once it has suspended.
    if (s.running) return;
    auto h = s.handle;
    s.handle = {};
    live_.erase(s.id);
    if (s.owner) --*s.owner->liveRoutines_;
    s.owner = nullptr;
    needsSweep_ = true;
    h.destroy();
}

void RoutineScheduler::stop(RoutineHandle h) {
    if (h.scheduler() != this) return;
    auto it = live_.find(h.id());
    if (it != live_.end()) finish(*it->second);
}

void RoutineScheduler::stopNamed(const Behaviour& owner, std::string_view name) {
    if (*owner.liveRoutines_ == 0) return;
    for (auto& s : states_)
        if (s->owner == &owner && s->handle && s->name == name) finish(*s);
}

void RoutineScheduler::stopAll(const Behaviour& owner) {
    if (*owner.liveRoutines_ == 0) return;
    for (auto& s : states_)
        if (s->owner == &owner && s->handle) finish(*s);
}

void RoutineScheduler::stopEverything() {
    for (auto& s : states_)
        if (s->handle) finish(*s);
    sweep();
}

// The frame waits need a later frame, so seconds(0) still waits for the next one; an end-of-frame
// wait can end in the frame it began. A default RoutineHandle has id 0, which is never given out,
// so waiting on it ends at the next eligible scan. With the tolerance, a wakeAt of 1.6 is met at
// 1.59995.
bool RoutineScheduler::ready(const RoutineState& s, Phase phase) const {
    switch (s.wait.kind) {
        case WaitKind::FixedStep: return phase == Phase::FixedStep;
        case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame;
        case WaitKind::Routine: return !running(s.wait.routineId);
        case WaitKind::None:
        case WaitKind::NextFrame: return phase == Phase::Frame && frame_ > s.frame;
        case WaitKind::Seconds: return phase == Phase::Frame && frame_ > s.frame && scaledTime_ >= s.wakeAt - kTimeTolerance;
        case WaitKind::RealSeconds: return phase == Phase::Frame && frame_ > s.frame && realTime_ >= s.wakeAt - kTimeTolerance;
        case WaitKind::Until: return phase == Phase::Frame && frame_ > s.frame && s.wait.test(s.wait.predicate);
    }
    return false;
}

void RoutineScheduler::scan(Phase phase, int64_t frame, double scaledTime, double realTime) {
    frame_ = frame;
    scaledTime_ = scaledTime;
    realTime_ = realTime;
    const uint64_t serial = ++serial_;
    // Index loop: routines started during the scan are appended and must not be visited.
    const size_t count = states_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *states_[i];
        // If serial_ was 7, this scan is 8: a wait stamped 7 may end now, while one begun during
        // the scan is stamped 8 and is left for the next.
        if (!s.handle || s.finished || s.running || s.stamp >= serial) continue;
        if (ready(s, phase)) resume(s);
    }
    if (needsSweep_) sweep();
}

void RoutineScheduler::sweep() {
    needsSweep_ = false;
    std::erase_if(states_, [](const std::unique_ptr<RoutineState>& s) { return !s->handle && !s->running; });
}

} // namespace sky
