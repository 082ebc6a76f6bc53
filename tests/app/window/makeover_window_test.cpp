// The bot playing Customer2 through her makeover in a real window (Xvfb): the treatment at
// the window loop's faster test pace, then every panel and the reveal; the last picture the
// window showed is the reveal, not a grey screen.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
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

// Mean absolute difference of two pictures of one size, per channel (0 to 255).
double difference(const Image& a, const Image& b) {
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(a.at(x, y)[c] - b.at(x, y)[c]);
    return sum / (3.0 * a.width * a.height);
}

// The same picture in one flat grey.
Image grey(const Image& like) {
    Image g = like;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            for (int c = 0; c < 3; ++c) g.at(x, y)[c] = 128;
    return g;
}

TEST(MakeoverWindow, TheBotDressesCustomer2AndTheWindowEndsOnTheReveal) {
    testing::Xvfb screen("1280x720x24");
    if (screen.display().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    setenv("DISPLAY", screen.display().c_str(), 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NO_FATAL_FAILURE(testing::loadDisplayDrivers(/*opengl=*/false));
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("salon_makeover_win_" + std::to_string(getpid()));
    fs::remove_all(dir);
    RunOptions o;
    o.autoplay = true;
    o.scene = "Customer2";
    o.dataDir = dir.string();
    o.shotsDir = (dir / "shots").string();
    o.screenshot = (dir / "last.png").string();
    o.speed = 64.0;  // some six minutes of play in well under a minute (the fastest pace)
    std::ostringstream out, err;
    const int code = runSalon(o, scenes::registerLevelScenes, out, err);
    ASSERT_EQ(code, kExitOk) << err.str() << out.str();
    std::ifstream logFile(dir / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    for (const char* panel : {"colour", "hairstyle", "shirt", "hairband", "necklace"})
        EXPECT_NE(log.find(std::string("bot: makeover: ") + panel + " "), std::string::npos)
            << panel;
    EXPECT_NE(log.find("salon: autoplay saw the reveal end"), std::string::npos) << log;

    Image last, reveal;
    std::string why;
    ASSERT_TRUE(readPng(o.screenshot, last, why)) << why;
    ASSERT_TRUE(readPng((dir / "shots" / "23_makeover_reveal.png").string(), reveal, why)) << why;
    ASSERT_EQ(last.width, reveal.width);
    ASSERT_EQ(last.height, reveal.height);
    // The last picture is the reveal (its confetti and buttons may have moved on a little),
    // far nearer to it than a grey screen is.
    const double toReveal = difference(last, reveal);
    const double greyToReveal = difference(grey(reveal), reveal);
    EXPECT_LT(toReveal, 0.25 * greyToReveal) << toReveal << " vs " << greyToReveal;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace frontend
