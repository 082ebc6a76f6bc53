// `salon --headless --autoplay` with no scene plays the whole game from launch: the consent
// screen, the splash, the menu, the map and each level in card order, back to the map with
// four open cards; a second run on the same data folder finds them open and, once it has
// replayed Customer1, the store holds "Unlock" 4.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "in_process_salon.h"
#include "scenes/shell_scenes.h"

namespace {

namespace fs = std::filesystem;

struct Played {
    int code = -1;
    std::string out, err;
    std::vector<std::string> scenes;  // the "scene: NAME" lines, in order
};

Played playGame(const fs::path& data, const fs::path& logFile, std::vector<std::string> more = {}) {
    std::vector<std::string> all{"--headless",  "--autoplay", "--data-dir",
                                 data.string(), "--log",      logFile.string()};
    all.insert(all.end(), more.begin(), more.end());
    const auto run = app_testing::runSalonInProcess(all, scenes::registerGameScenes);
    Played r;
    r.code = run.code;
    r.out = run.out;
    r.err = run.err;
    std::ifstream log(logFile);
    std::string line;
    while (std::getline(log, line))
        if (const auto at = line.find(" scene: "); at != std::string::npos)
            r.scenes.push_back(line.substr(at + 8));
    return r;
}

int stored(const fs::path& data, const std::string& key) {
    eng::World w;
    eng::Prefs p(w);
    if (!p.open(data)) return -1;
    return p.getInt(key, -1);
}

TEST(WholeGame, PlaysFromLaunchThroughEveryLevelAndASecondRunFindsThemOpen) {
    const fs::path dir = fs::temp_directory_path() / ("salon_whole_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path data = dir / "data";

    const Played first = playGame(data, dir / "first.txt");
    ASSERT_EQ(first.code, 0) << first.err;
    std::vector<std::string> expected{"Consent", "Splash", "MainMenu", "Loading"};
    for (const char* level : {"Customer1", "Customer2", "Customer3", "Customer4"})
        expected.insert(expected.end(), {"LevelSelection", "Loading", level, "Loading"});
    expected.push_back("LevelSelection");
    EXPECT_EQ(first.scenes, expected);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stored(data, "level" + std::to_string(i)), 1) << i;
    EXPECT_EQ(stored(data, "Unlock"), 3);

    const Played second = playGame(data, dir / "second.txt");
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.scenes, expected) << "the same play, every card open from the start";
    EXPECT_EQ(stored(data, "Unlock"), 4) << "the replayed levels were completed before";
    fs::remove_all(dir);
}

}  // namespace
