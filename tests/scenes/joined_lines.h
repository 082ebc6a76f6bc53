// The level tests print a scene's error lines as one block.
#pragma once

#include <string>
#include <vector>

namespace level_test {

inline std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

}  // namespace level_test
