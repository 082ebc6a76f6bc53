// A task completion that comes late: after a closing delay, at the end of a tween chain or a
// wait. It carries the task it finishes, taken when the work that leads to it began, and
// when its time comes it finishes that task only if the task is still in progress.
//
// This is what keeps a rewarded skip and a task's own completion from both finishing it:
// whichever comes first calls Next_Tool_Active, which moves select_Task on; the other finds
// its task gone and is dropped with a line in the debug log. For example the dandruff bin's
// closing delay (1.76 s) and the skip's (1.06 s) may both be under way: the first to end
// finishes dandruff removal, the second would otherwise turn the lice task into a shower.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace game {

template <class M>
class PendingCompletion {
  public:
    using Task = decltype(M::select_Task);

    PendingCompletion() = default;
    // Carries the task in progress now.
    explicit PendingCompletion(const M& manager) : task_(manager.select_Task), set_(true) {}
    PendingCompletion(Task task) : task_(task), set_(true) {}

    Task task() const { return task_; }

    // Whether the carried task is still the one in progress; logs and says no otherwise.
    bool stillDue(const M& manager, std::string_view who) const {
        if (set_ && manager.select_Task == task_) return true;
        manager.log().write(std::string(who) + ": task " + std::to_string(static_cast<int>(task_)) +
                            " is already finished, late completion dropped");
        return false;
    }

    // Next_Tool_Active, when the carried task is still in progress. Returns whether it ran.
    bool finish(M& manager, std::string_view who) const {
        if (!stillDue(manager, who)) return false;
        manager.Next_Tool_Active();
        return true;
    }

  private:
    Task task_{};
    bool set_ = false;
};

}  // namespace game
