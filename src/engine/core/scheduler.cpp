/*
 * Drives coroutines and delayed calls from the world's clock. start() puts a coroutine in a slot
 * and runs it at once; when it suspends, arm() turns the wait left in its promise into a deadline
 * and a frame number, and runDue() or runEndOfFrame() resumes it when those are met. Slots are
 * reused, so a generation number tells a live id from a stale one. Coroutine code may call back
 * into start(), stop() and schedule() while a pass runs, which is why passes walk by index and
 * order_ is compacted only after them.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/invariant.h"

namespace eng {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    ENG_ASSERT(!e.handle);  // a free slot holds no routine
    e.handle = h;
    e.owner = &owner;
    e.generation = nextGeneration_++;
    ENG_ASSERT(e.generation != 0);  // 0 marks an empty id: a wrap would make ids collide
    e.kind = WaitKind::None;
    order_.push_back(slot);
    ++liveCount_;
    // The id is copied out before the first resume, because that resume may grow entries_ or end
    // the routine. If it ends there, the returned id is already stale: free() has zeroed the
    // generation and stop() ignores it.
    const RoutineId id{slot, e.generation};
    resume(slot);  // runs up to its first wait
    return id;
}

void RoutineScheduler::arm(Entry& e) {
    const RoutineWait w = e.handle.promise().wait;
    e.kind = w.kind;
    e.frame = time_->frameCount();
    switch (w.kind) {
        case WaitKind::Scaled:
            // A 0.5 s wait adds 3,000,000 ticks, so at scale 1 and the fixed step of 100,000 ticks
            // it is over 30 frames later.
            e.deadline = time_->now() + secondsToTicks(w.seconds);
            break;
        case WaitKind::Real:
            e.deadline = time_->realNow() + secondsToTicks(w.seconds);
            break;
        case WaitKind::EndOfFrame:
            if (inEndPhase_) e.frame += 1;  // re-armed at the end: wait for the next end
            break;
        default:
            break;
    }
}

void RoutineScheduler::resume(std::size_t i) {
    Entry& e = entries_[i];
    ENG_ASSERT(e.handle && !e.handle.done());
    e.handle.promise().wait = {};
    // Saved because a routine may start another, which re-enters resume() before this one returns.
    const std::size_t previous = current_;
    const bool previousKill = killCurrent_;
    current_ = i;
    killCurrent_ = false;
    e.handle.resume();  // may start or stop other routines
    const bool killed = killCurrent_;
    current_ = previous;
    killCurrent_ = previousKill;
    Entry& after = entries_[i];  // entries_ may have grown during the resume
    if (killed || after.handle.done()) {
        free(i);
        return;
    }
    arm(after);
}

void RoutineScheduler::free(std::size_t i) {
    Entry& e = entries_[i];
    if (!e.handle) return;
    e.handle.destroy();
    e.handle = {};
    e.owner = nullptr;
    e.generation = 0;
    freeSlots_.push_back(static_cast<std::uint32_t>(i));
    --liveCount_;
    compactPending_ = true;
}

void RoutineScheduler::stop(RoutineId id) {
    if (!id || id.slot >= entries_.size()) return;
    Entry& e = entries_[id.slot];
    // With slot 2 freed as generation 5 and reused as generation 9, the id {2, 5} no longer
    // matches and the new routine is left alone.
    if (e.generation != id.generation || !e.handle) return;
    // A coroutine may be destroyed only while suspended, so the current one is flagged and
    // resume() frees it when control comes back.
    if (id.slot == current_) {
        killCurrent_ = true;  // it is running now: end it at its next wait
        return;
    }
    free(id.slot);
}

void RoutineScheduler::stopOwnedBy(const Component& owner) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].handle && entries_[i].owner == &owner) {
            if (i == current_)
                killCurrent_ = true;
            else
                free(i);
        }
    }
}

void RoutineScheduler::compact() {
    if (!compactPending_) return;
    compactPending_ = false;
    std::erase_if(order_, [&](std::uint32_t s) { return !entries_[s].handle; });
}

void RoutineScheduler::runDue() {
    const std::uint64_t frame = time_->frameCount();
    const std::size_t n = order_.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t slot = order_[k];
        Entry& e = entries_[slot];
        // A wait armed in this frame is skipped even when its time is zero, so a routine resumes
        // at most once per pass.
        if (!e.handle || e.frame >= frame) continue;
        bool due = false;
        switch (e.kind) {
            case WaitKind::Scaled:
                due = time_->now() >= e.deadline;
                break;
            case WaitKind::Real:
                due = time_->realNow() >= e.deadline;
                break;
            case WaitKind::NextFrame:
                due = true;
                break;
            default:
                break;
        }
        if (due) resume(slot);
    }
    compact();
    runCalls();
}

void RoutineScheduler::runEndOfFrame() {
    const std::uint64_t frame = time_->frameCount();
    inEndPhase_ = true;
    const std::size_t n = order_.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t slot = order_[k];
        Entry& e = entries_[slot];
        if (e.handle && e.kind == WaitKind::EndOfFrame && e.frame <= frame) resume(slot);
    }
    inEndPhase_ = false;
    compact();
}

void RoutineScheduler::schedule(const Component& owner, std::string name, double seconds,
                                std::function<void()> fn) {
    // The watch shows whether the owner still lives; the raw pointer is used only to compare
    // identity in cancel() and isScheduled().
    calls_.push_back(Call{owner.lifeWatch(), &owner, std::move(name),
                          time_->now() + secondsToTicks(seconds), time_->frameCount(), callOrder_++,
                          std::move(fn)});
}

void RoutineScheduler::cancel(const Component& owner, std::string_view name) {
    std::erase_if(calls_, [&](const Call& c) { return c.ownerPtr == &owner && c.name == name; });
}

bool RoutineScheduler::isScheduled(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.ownerPtr == &owner && c.name == name && !c.owner.expired();
    });
}

void RoutineScheduler::runCalls() {
    if (calls_.empty()) return;
    const Ticks now = time_->now();
    const std::uint64_t frame = time_->frameCount();
    // Calls run in deadline order, ties in the order they were scheduled.
    for (;;) {
        std::size_t best = calls_.size();
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            const Call& c = calls_[i];
            if (c.owner.expired()) continue;
            // Calls added by fn() carry the current frame and so wait for a later one; a call that
            // schedules itself again with no delay can't keep this loop going.
            if (c.deadline > now || c.frame >= frame) continue;
            if (best == calls_.size() || c.deadline < calls_[best].deadline ||
                (c.deadline == calls_[best].deadline && c.order < calls_[best].order))
                best = i;
        }
        if (best == calls_.size()) break;
        // Moved out and erased before it runs, because fn() may schedule or cancel calls and so
        // shift or reallocate calls_.
        std::function<void()> fn = std::move(calls_[best].fn);
        calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(best));
        fn();
    }
    std::erase_if(calls_, [](const Call& c) { return c.owner.expired(); });
}

}  // namespace eng
