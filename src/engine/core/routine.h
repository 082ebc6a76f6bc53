// Timed routines: C++20 coroutines that wait for game time.
//
//   eng::Routine AdDelay() {
//       co_await eng::WaitForSeconds{1.5};
//       ...
//   }
//   StartCoroutine(AdDelay());
//
// A routine belongs to the component that starts it; the world's RoutineScheduler resumes
// it when its wait is over, and destroys it when its owner's object is deactivated or
// destroyed. Capture nothing by reference that may die before the routine does: member
// coroutines of components are safe, since the routine never outlives its owner.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/coroutine.h"
#include "engine/core/time.h"

namespace eng {

enum class WaitKind : std::uint8_t { None, Scaled, Real, EndOfFrame, NextFrame };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

  private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Awaitables. Each suspends the routine and tells the scheduler when to resume it.
struct RoutineAwait {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
// Waits this many seconds of scaled game time (frozen while the time scale is 0).
struct WaitForSeconds : RoutineAwait {
    explicit WaitForSeconds(double s) : RoutineAwait{{WaitKind::Scaled, s}} {}
};
// Waits this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime : RoutineAwait {
    explicit WaitForSecondsRealtime(double s) : RoutineAwait{{WaitKind::Real, s}} {}
};
// Resumes at the end of the current frame, after tweens, before drawing.
struct WaitForEndOfFrame : RoutineAwait {
    WaitForEndOfFrame() : RoutineAwait{{WaitKind::EndOfFrame, 0}} {}
};
// Resumes in the next frame's routine pass.
struct NextFrame : RoutineAwait {
    NextFrame() : RoutineAwait{{WaitKind::NextFrame, 0}} {}
};

// Identifies a started routine; stale ids are ignored.
struct RoutineId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool operator==(const RoutineId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

}  // namespace eng
