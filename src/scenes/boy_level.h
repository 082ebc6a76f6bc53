// The boy customers' level scenes: "Customer1" (the default task order, from the twigs) and
// "Customer4" (the Customer4_Manager marker: pimples first, zoomed in on the face, the hair
// tasks' tool-table panels one position later). Their layouts place what they show.
#pragma once

#include <string>

namespace eng {
class World;
}

namespace scenes {

class Layout;

struct BoyLevel {
    std::string scene = "Customer1";
    bool marker = false;  // the fourth customer's variant
};

BoyLevel customer1();
BoyLevel customer4();

// Builds the level's objects into the world (the long-lived sound and ad objects included),
// placed by `layout`; throws LayoutError where the layout does not fit.
void buildBoyLevel(eng::World& world, const BoyLevel& level, const Layout& layout);

}  // namespace scenes
