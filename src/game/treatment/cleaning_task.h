// The boy's care tasks, in the numbering the tool scripts compare against. The order in
// which they are played is the transition table's, not this numbering.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class CleaningTask : std::int32_t {
    Twing_Leaf_Clean = 0,
    Web_Clean = 1,
    Shampoo = 2,
    Showering = 3,
    Hair_Cleaning = 4,
    Dandruff_Removing = 5,
    LiceKilling = 6,
    Drying = 7,
    Comb = 8,
    Pimple_Exit = 9,
    Pimple_Removing = 10,
    Face_Cream = 11,
    Face_Wash = 12,
    Face_Clean = 13,
    Trimming = 14,
    Shaving_Cream = 15,
    Shaving = 16,
    Injury = 17,
    Hair_Coloring = 18,
};

// The member's name as written above ("Web_Clean"); "CleaningTask(?)" for a value outside the list.
std::string_view cleaningTaskName(CleaningTask task);

}  // namespace game
