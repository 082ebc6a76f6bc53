// The girl's care tasks, in the numbering the tool scripts compare against. The order in
// which they are played is her transition table's, not this numbering.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class Girl_Cleaning_Task : std::int32_t {
    Twing_Leaf_Clean = 0,
    Web_Clean = 1,
    Shampoo = 2,
    Showering = 3,
    Hair_Cleaning = 4,
    Hair_Cutting = 5,
    Dandruff_Removing = 6,
    LiceKilling = 7,
    Drying = 8,
    Comb = 9,
    Pimple_Exit = 10,
    Pimple_Removing = 11,
    Face_Masking = 12,
    Face_Wash = 13,
    Face_Clean = 14,
    Hair_Styling = 15,
    Hair_Coloring = 16,
    Hair_Selection = 17,
};

// The member's name as written above ("Hair_Cutting"); "Girl_Cleaning_Task(?)" for a value
// outside the list.
std::string_view girlCleaningTaskName(Girl_Cleaning_Task task);

}  // namespace game
