/*
 * Checks the order and the group settings in the list of graphics to draw. The helper builds the
 * list from the world and reduces it to object names, first drawn first. One scene is then changed
 * step by step, with a sorting override, a group and an inactive object, and the list is rebuilt
 * after each change.
 */
#include "engine/ui/draw_list.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"

namespace {

using namespace eng;

std::vector<std::string> order(const World& w) {
    std::vector<DrawItem> list;
    // Built afresh on each call, so changes to the scene show up in the next result.
    buildDrawList(w, list);
    std::vector<std::string> names;
    for (const auto& it : list) names.push_back(it.graphic->gameObject().name());
    return names;
}

TEST(DrawList, HierarchyOrderWithADragOverrideOnTopAndGroupAlpha) {
    World w;
    auto& canvas = w.createObject("Canvas");
    canvas.add<Canvas>();
    auto& tool = w.createObject("Tool", &canvas);
    tool.add<Picture>();
    auto& customer = w.createObject("Customer", &canvas);
    customer.add<Picture>();
    auto& hair = w.createObject("Hair", &customer);
    hair.add<Picture>();
    EXPECT_EQ(order(w), (std::vector<std::string>{"Tool", "Customer", "Hair"}));

    auto& c = tool.add<Canvas>();
    c.overrideSorting = true;
    c.sortingLayerName = "Drag";
    c.sortingOrder = 20;
    EXPECT_EQ(order(w), (std::vector<std::string>{"Customer", "Hair", "Tool"}));

    auto& g = customer.add<CanvasGroup>();
    g.alpha = 0.5f;
    g.blocksRaycasts = false;
    std::vector<DrawItem> list;
    buildDrawList(w, list);
    // Indexes follow the order just checked: 1 is Hair, 2 is Tool. Hair has no group of its own
    // and takes the half alpha and blocked hits from Customer above it, while Tool lies outside
    // that group.
    EXPECT_FLOAT_EQ(list[1].groupAlpha, 0.5f);
    EXPECT_FALSE(list[1].hitsAllowed);
    EXPECT_TRUE(list[2].hitsAllowed);

    hair.SetActive(false);
    EXPECT_EQ(order(w), (std::vector<std::string>{"Customer", "Tool"}));
}

}  // namespace
