// Runs timed routines and scheduled calls for one world.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace eng {

class Component;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(&time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine and runs it up to its first wait.
    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopOwnedBy(const Component& owner);
    std::size_t running() const { return liveCount_; }

    void schedule(const Component& owner, std::string name, double seconds,
                  std::function<void()> fn);
    void cancel(const Component& owner, std::string_view name);
    bool isScheduled(const Component& owner, std::string_view name) const;

    // Frame phases: routines whose scaled, real or next-frame wait is over, then due calls.
    void runDue();
    // Routines waiting for the end of the frame.
    void runEndOfFrame();

  private:
    struct Entry {
        Routine::Handle handle;
        const Component* owner = nullptr;
        std::uint32_t generation = 0;
        WaitKind kind = WaitKind::None;
        Ticks deadline = 0;       // scaled or real ticks, by kind
        std::uint64_t frame = 0;  // frame it started waiting in (next-frame waits)
    };
    struct Call {
        LifeWatch owner;
        const Component* ownerPtr = nullptr;
        std::string name;
        Ticks deadline = 0;
        std::uint64_t frame = 0;  // frame it was scheduled in; runs in a later frame
        std::uint64_t order = 0;
        std::function<void()> fn;
    };
    void runCalls();
    void compact();
    // Resumes slot i; arms its next wait or frees the slot when it ends.
    void resume(std::size_t i);
    void arm(Entry& e);
    void free(std::size_t i);

    const Time* time_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> order_;  // live slots in start order
    std::vector<Call> calls_;
    std::uint64_t callOrder_ = 0;
    std::size_t liveCount_ = 0;
    std::uint32_t nextGeneration_ = 1;
    std::size_t current_ = static_cast<std::size_t>(-1);  // slot being resumed
    bool killCurrent_ = false;
    bool inEndPhase_ = false;
    bool compactPending_ = false;
};

}  // namespace eng
