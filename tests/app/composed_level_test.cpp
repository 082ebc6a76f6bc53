// The real levels drawn with the cached composition of their unchanged pictures look exactly
// as drawn whole: a headless run's screenshots, second by second while the hints move, are
// the same pixels either way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/app.h"
#include "frontend/image.h"
#include "scenes/level_scenes.h"

namespace {

namespace fs = std::filesystem;

// Both modes use the same scene, length and size, so drawWhole is the only setting that can change
// the pixels. Each run gets its own data folder, so neither starts from what the other saved. The
// exit code is checked with EXPECT because ASSERT cannot be used in a function that returns a
// value; after a failed run the caller stops at the first picture it cannot read.
fs::path runShots(const std::string& scene, bool drawWhole, const fs::path& root) {
    const fs::path dir = root / (scene + (drawWhole ? "_whole" : "_composed"));
    fs::create_directories(dir / "shots");
    frontend::RunOptions o;
    o.headless = true;
    o.scene = scene;
    o.seconds = 5.0;
    o.width = 640;
    o.height = 360;
    o.drawWhole = drawWhole;
    o.dataDir = (dir / "data").string();
    o.logFile = (dir / "log.txt").string();
    o.shotsDir = (dir / "shots").string();
    std::ostringstream out, err;
    EXPECT_EQ(frontend::runSalon(o, scenes::registerLevelScenes, out, err), frontend::kExitOk)
        << err.str();
    return dir / "shots";
}

TEST(ComposedLevels, ScreenshotsMatchThoseDrawnWhole) {
    const fs::path root =
        fs::temp_directory_path() / ("salon_composed_" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const std::string scene : {"Customer2", "Customer3"}) {
        SCOPED_TRACE(scene);
        const fs::path composed = runShots(scene, false, root);
        const fs::path whole = runShots(scene, true, root);
        // Only shots 1 to 4 of the five-second run are compared, named "shot_0001.png" to
        // "shot_0004.png".
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE("shot " + std::to_string(i));
            char name[32];
            std::snprintf(name, sizeof name, "shot_%04d.png", i);
            frontend::Image a, b;
            std::string why;
            ASSERT_TRUE(frontend::readPng((composed / name).string(), a, why)) << why;
            ASSERT_TRUE(frontend::readPng((whole / name).string(), b, why)) << why;
            ASSERT_EQ(a.width, b.width);
            ASSERT_EQ(a.height, b.height);
            // Comparing inside EXPECT_TRUE keeps a failure from printing the pixel data.
            EXPECT_TRUE(a.pixels == b.pixels);
        }
    }
    fs::remove_all(root);
}

}  // namespace
