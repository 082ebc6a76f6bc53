// Where things sit on the 1920x1080 salon screen, the same for every customer (anchored
// positions in reference pixels, centre origin, y up).
#pragma once

#include <array>

#include "engine/core/math.h"

namespace scenes {

inline constexpr eng::Vec2 kCustomerAt{0, -40};
inline constexpr eng::Vec2 kCustomerSize{900, 1000};
inline constexpr eng::Vec2 kPanelIn{740, 0};
inline constexpr eng::Vec2 kPanelOut{1320, 0};
inline constexpr std::array<eng::Vec2, 3> kSlots{{{0, 300}, {0, 0}, {0, -310}}};
inline constexpr eng::Vec2 kBinIn{-560, -370};
inline constexpr eng::Vec2 kBinOut{-560, -820};
inline constexpr eng::Vec2 kOffLeft{-1200, 0};
// The brush every scratch surface rubs with.
inline constexpr const char* kBrush = "scratch/brush";

inline eng::Vec2 add(eng::Vec2 a, eng::Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline eng::Vec3 add3(eng::Vec3 a, eng::Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

}  // namespace scenes
