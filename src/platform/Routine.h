#pragma once
// Timed routines: C++20 coroutines owned by a behaviour and resumed by the frame loop.
//
//   sky::Routine Blink() {
//       while (true) { flip(); co_await sky::wait::seconds(0.5f); }
//   }
//   startRoutine(Blink());
//
// Every awaitable here is trivially destructible: g++ 12 may destroy temporaries of a co_await
// expression twice, which is harmless only for types that own nothing. Predicates of wait::until
// must be named locals for the same reason (a temporary lambda does not compile).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <type_traits>

namespace sky {

class RoutineScheduler;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until, Routine };

// A started routine, by value. Reads as not running once the routine has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* s, uint64_t id) : scheduler_(s), id_(id) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    uint64_t id() const { return id_; }
    RoutineScheduler* scheduler() const { return scheduler_; }

private:
    RoutineScheduler* scheduler_ = nullptr;
    uint64_t id_ = 0;
};

namespace detail {
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double amount = 0;
    const void* predicate = nullptr;
    bool (*test)(const void*) = nullptr;
    uint64_t routineId = 0;
};
void suspendOn(RoutineState* state, const WaitRequest& request);
} // namespace detail

class Awaitable {
public:
    explicit Awaitable(detail::WaitRequest r) : request_(r) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendOn(h.promise().state, request_); }
    void await_resume() const noexcept {}

private:
    detail::WaitRequest request_;
};
static_assert(std::is_trivially_destructible_v<Awaitable>);
static_assert(std::is_trivially_destructible_v<RoutineHandle>);

namespace wait {
inline Awaitable nextFrame() { return Awaitable(detail::WaitRequest{WaitKind::NextFrame}); }
inline Awaitable endOfFrame() { return Awaitable(detail::WaitRequest{WaitKind::EndOfFrame}); }
inline Awaitable fixedStep() { return Awaitable(detail::WaitRequest{WaitKind::FixedStep}); }
// Seconds of scaled game time; stalls while the time scale is 0.
inline Awaitable seconds(double s) { return Awaitable(detail::WaitRequest{WaitKind::Seconds, s}); }
// Seconds of real time; runs on while the game is frozen.
inline Awaitable realSeconds(double s) { return Awaitable(detail::WaitRequest{WaitKind::RealSeconds, s}); }
// Until the predicate holds, tested once a frame. Only named predicates (lvalues) are accepted.
template <class F>
Awaitable until(F& predicate) {
    detail::WaitRequest r{WaitKind::Until};
    r.predicate = &predicate;
    r.test = [](const void* p) -> bool { return (*static_cast<F*>(const_cast<void*>(p)))(); };
    return Awaitable(r);
}
template <class F>
Awaitable until(F&&) = delete;
// Until another routine has ended.
inline Awaitable routine(RoutineHandle h) {
    detail::WaitRequest r{WaitKind::Routine};
    r.routineId = h.id();
    return Awaitable(r);
}
} // namespace wait

} // namespace sky
