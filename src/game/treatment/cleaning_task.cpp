#include "game/treatment/cleaning_task.h"

#include <array>

namespace game {

std::string_view cleaningTaskName(CleaningTask task) {
    static constexpr std::array<std::string_view, 19> kNames = {
        "Twing_Leaf_Clean",  "Web_Clean",   "Shampoo",   "Showering",     "Hair_Cleaning",
        "Dandruff_Removing", "LiceKilling", "Drying",    "Comb",          "Pimple_Exit",
        "Pimple_Removing",   "Face_Cream",  "Face_Wash", "Face_Clean",    "Trimming",
        "Shaving_Cream",     "Shaving",     "Injury",    "Hair_Coloring",
    };
    const auto i = static_cast<std::int32_t>(task);
    if (i < 0 || i >= static_cast<std::int32_t>(kNames.size())) return "CleaningTask(?)";
    return kNames[static_cast<std::size_t>(i)];
}

}  // namespace game
