// The girl customers' level scenes: "Customer2" (the default task order, from the twigs) and
// "Customer3" (the Customer3_Manager marker: pimples first, zoomed in on the face, the mask
// right after the comb, the hair tasks' tool-table panels one position later).
#pragma once

#include <string>

namespace eng {
class World;
}

namespace scenes {

struct GirlLevel {
    std::string scene = "Customer2";
    bool marker = false;             // the third customer's variant
    std::string body = "girl/body";  // the top she wears
};

GirlLevel customer2();
GirlLevel customer3();

// Builds the level's objects into the world (the long-lived sound and ad objects included).
void buildGirlLevel(eng::World& world, const GirlLevel& level);

}  // namespace scenes
