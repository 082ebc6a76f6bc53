#include "bot/bot.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "scenes/level_scenes.h"

namespace {

std::vector<std::string> completions(eng::World& w) {
    std::vector<std::string> out;
    const std::string suffix = " is Complete!";
    for (const auto& line : w.log().messages())
        if (line.size() > suffix.size() && line.ends_with(suffix))
            out.push_back(line.substr(0, line.size() - suffix.size()));
    return out;
}

TEST(Bot, PlaysCustomer1ToTheMakeoverInTheDefaultOrder) {
    eng::World w;
    eng::setUpEngine(w);
    scenes::registerLevelScenes(w.scenes());
    ASSERT_TRUE(w.loadSceneNow("Customer1"));
    std::ostringstream err;
    bot::BotOptions o;
    o.err = &err;
    const bot::BotReport r = bot::playLevel(w, o);
    EXPECT_TRUE(r.finished) << r.message;
    const std::vector<std::string> expected{
        "Twing_Leaf_Clean", "Web_Clean", "Shampoo",   "Showering",     "Hair_Cleaning",
        "Dandruff_Removing", "LiceKilling", "Showering", "Drying",     "Comb",
        "Pimple_Exit",      "Pimple_Removing", "Trimming", "Shaving_Cream", "Shaving",
        "Injury",           "Face_Cream", "Face_Wash", "Face_Clean"};
    EXPECT_EQ(completions(w), expected);
    EXPECT_EQ(r.tasks, expected);
}

}  // namespace
