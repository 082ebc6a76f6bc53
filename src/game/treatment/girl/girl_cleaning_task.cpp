/*
 * Turns a task into its printed name by using the enum's number as the position in a table, so the
 * entries must keep the enum's order: value 5 has to find "Hair_Cutting" sixth.
 */
#include "game/treatment/girl/girl_cleaning_task.h"

#include <array>

#include "game/treatment/shared/task_names.h"

namespace game {

std::string_view girlCleaningTaskName(Girl_Cleaning_Task task) {
    static constexpr std::array<std::string_view, 18> kNames = {
        "Twing_Leaf_Clean", "Web_Clean",         "Shampoo",        "Showering", "Hair_Cleaning",
        "Hair_Cutting",     "Dandruff_Removing", "LiceKilling",    "Drying",    "Comb",
        "Pimple_Exit",      "Pimple_Removing",   "Face_Masking",   "Face_Wash", "Face_Clean",
        "Hair_Styling",     "Hair_Coloring",     "Hair_Selection",
    };
    return treatment::taskName(kNames, task, "Girl_Cleaning_Task(?)");
}

}  // namespace game
