// The bot playing a level in a real window (Xvfb), at several times the game's pace (the
// same fixed steps, fewer of them presented).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app.h"
#include "frontend/image.h"
#include "scenes/level_scenes.h"
#include "virtual_screen.h"

namespace frontend {
namespace {

TEST(AutoplayWindow, TheBotPlaysTheFirstTasksInAWindow) {
    testing::Xvfb screen("1280x720x24");
    if (screen.display().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    setenv("DISPLAY", screen.display().c_str(), 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NO_FATAL_FAILURE(testing::loadDisplayDrivers(/*opengl=*/false));
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("salon_autoplay_win_" + std::to_string(getpid()));
    fs::remove_all(dir);
    RunOptions o;
    o.autoplay = true;
    o.scene = "Customer1";
    o.dataDir = dir.string();
    o.shotsDir = (dir / "shots").string();
    o.seconds = 45.0;  // the twigs and leaves are done by 41 s (seed 1)
    o.speed = 24.0;    // 45 s of play in about 2 s
    std::ostringstream out, err;
    const int code = runSalon(o, scenes::registerLevelScenes, out, err);
    ASSERT_EQ(code, kExitOk) << err.str() << out.str();
    std::ifstream logFile(dir / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    EXPECT_EQ(out.str().find("no display"), std::string::npos) << out.str();
    EXPECT_NE(log.find("Twing_Leaf_Clean is Complete!"), std::string::npos) << log;
    // 45 s of frames; game time stood still under the interstitial after the first task.
    EXPECT_NE(log.find("salon: autoplay stopped after"), std::string::npos) << log;
    EXPECT_NE(log.find("(2700 frames)"), std::string::npos) << log;
    Image shot;
    std::string why;
    EXPECT_TRUE(readPng((dir / "shots" / "01_Twing_Leaf_Clean.png").string(), shot, why)) << why;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace frontend
