// The tasks of a played level: the boys' task orders, and the finished tasks in the debug log.
#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace testsupport {

// Customer1's order of tasks.
inline const std::vector<std::string> kDefaultOrder{"Twing_Leaf_Clean", "Web_Clean",
                                                    "Shampoo",          "Showering",
                                                    "Hair_Cleaning",    "Dandruff_Removing",
                                                    "LiceKilling",      "Showering",
                                                    "Drying",           "Comb",
                                                    "Pimple_Exit",      "Pimple_Removing",
                                                    "Trimming",         "Shaving_Cream",
                                                    "Shaving",          "Injury",
                                                    "Face_Cream",       "Face_Wash",
                                                    "Face_Clean"};
// Customer4's order: the pimples first.
inline const std::vector<std::string> kMarkerOrder{
    "Pimple_Exit", "Pimple_Removing", "Twing_Leaf_Clean", "Web_Clean",
    "Shampoo",     "Showering",       "Hair_Cleaning",    "Dandruff_Removing",
    "LiceKilling", "Showering",       "Drying",           "Comb",
    "Trimming",    "Shaving_Cream",   "Shaving",          "Injury",
    "Face_Cream",  "Face_Wash",       "Face_Clean"};

// The finished tasks as the debug log has them, in order.
inline std::vector<std::string> completions(eng::World& w) {
    std::vector<std::string> out;
    const std::string suffix = " is Complete!";
    for (const auto& m : w.log().messages())
        if (m.size() > suffix.size() && m.ends_with(suffix))
            out.push_back(m.substr(0, m.size() - suffix.size()));
    return out;
}

}  // namespace testsupport
