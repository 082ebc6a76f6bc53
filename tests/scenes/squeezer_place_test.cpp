// The scene check refuses a layout where the move that sends the squeezer away after the
// last squeeze would leave it on the screen (it used to ride its panel onto his chin).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "joined_lines.h"
#include "scenes/boy_level.h"
#include "scenes/layout.h"
#include "scenes/level_scenes.h"

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(SqueezerPlace, ALayoutThatLeavesTheSqueezerOnScreenIsRefused) {
    const std::string dir = scenes::sourceLayoutDir();
    std::string text = fileText(dir + "/Customer1.json");
    ASSERT_NE(text.find("\"Canvas/ToolTable/Panel3/SqueezerHolder\": {\"at\": [-2400, 0]}"),
              std::string::npos);
    // The squeezer straight on its panel, where it used to stand.
    text = replaced(text, "\"Canvas/ToolTable/Panel3/SqueezerHolder\": {\"at\": [-2400, 0]}",
                    "\"Canvas/ToolTable/Panel3/SqueezerHolder\": {\"at\": [0, 0]}");
    text = replaced(text, "\"SqueezerHolder/PimpleRemover\": {\"at\": [2400, 300]}",
                    "\"SqueezerHolder/PimpleRemover\": {\"at\": [0, 300]}");
    const scenes::Layout layout =
        scenes::Layout::parse("Customer1.json", text,
                              [&](const std::string& name) { return fileText(dir + "/" + name); });
    eng::World w;
    eng::setUpEngine(w);
    w.scenes().add("Customer1", [&](eng::World& world) {
        scenes::buildBoyLevel(world, scenes::customer1(), layout);
    });
    EXPECT_FALSE(w.loadSceneNow("Customer1"));
    const std::string errors = level_test::joined(w.sceneErrors());
    // Sent away with the panel in, and again once the panel has slid out.
    EXPECT_NE(errors.find("'Canvas/ToolTable/Panel3/SqueezerHolder/PimpleRemover' is sent to x "
                          "-685 when its panel stands at x 740: still on the screen"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("when its panel stands at x 1320: still on the screen"),
              std::string::npos)
        << errors;
}

}  // namespace
