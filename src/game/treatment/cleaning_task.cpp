/*
 * Gives a care task's name as text for messages.
 */
#include "game/treatment/cleaning_task.h"

#include <array>

#include "game/treatment/shared/task_names.h"

namespace game {

std::string_view cleaningTaskName(CleaningTask task) {
    // The position in the list is the enum's value, so 1 gives "Web_Clean"; a new task needs its
    // name at the same position and a larger array size.
    static constexpr std::array<std::string_view, 19> kNames = {
        "Twing_Leaf_Clean",  "Web_Clean",   "Shampoo",   "Showering",     "Hair_Cleaning",
        "Dandruff_Removing", "LiceKilling", "Drying",    "Comb",          "Pimple_Exit",
        "Pimple_Removing",   "Face_Cream",  "Face_Wash", "Face_Clean",    "Trimming",
        "Shaving_Cream",     "Shaving",     "Injury",    "Hair_Coloring",
    };
    return treatment::taskName(kNames, task, "CleaningTask(?)");
}

}  // namespace game
