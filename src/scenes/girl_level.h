// The girl customers' level scenes: "Customer2" (the default task order, from the twigs) and
// "Customer3" (the Customer3_Manager marker: pimples first, zoomed in on the face, the mask
// right after the comb, the hair tasks' tool-table panels one position later). Their layouts
// place what they show.
#pragma once

#include <string>

namespace eng {
class World;
}

namespace scenes {

class Layout;

struct GirlLevel {
    std::string scene = "Customer2";
    bool marker = false;  // the third customer's variant
};

GirlLevel customer2();
GirlLevel customer3();

// Builds the level's objects into the world (the long-lived sound and ad objects included),
// placed by `layout`; throws LayoutError where the layout does not fit.
void buildGirlLevel(eng::World& world, const GirlLevel& level, const Layout& layout);

}  // namespace scenes
