// The seven hair colours of the makeover, in the order of the colour sprite lists and of
// the colour buttons' indexes.
#pragma once

namespace game {

enum class ColorSection : int {
    Black = 0,
    Blue = 1,
    Brown = 2,
    Green = 3,
    Orange = 4,
    Purple = 5,
    Red = 6
};

inline constexpr int kColorCount = 7;

// "Black" ... "Red" for 0 to 6; nullptr for any other index.
const char* colorName(int index);

}  // namespace game
