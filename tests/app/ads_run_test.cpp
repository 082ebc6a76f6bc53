// The salon command with ads: --ads chooses the network, the banners show in a level, the
// analytics events land in the data folder, and every setting plays a level to its end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ad_setup.h"
#include "app/app.h"
#include "frontend/image.h"
#include "in_process_salon.h"
#include "scenes/level_scenes.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps test processes that run side by side apart, and the removal drops what an
// earlier process with the same id may have left.
fs::path freshDir(const std::string& name) {
    const fs::path d =
        fs::temp_directory_path() / ("salon_ads_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A file that does not exist gives an empty string, so a run that wrote nothing fails in the
// test's comparison and not here.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What is left of a finished run: its exit code, its error text and the two files from its data
// folder.
struct Ran {
    int code = -1;
    std::string err, log, analytics;
};

// The common options come first and the test's own follow. The files are read once the run has
// returned; a test that repeats a run in the same folder clears `data` itself.
Ran salon(std::vector<std::string> args, const fs::path& dir) {
    std::vector<std::string> all{"--headless", "--data-dir", (dir / "data").string()};
    all.insert(all.end(), args.begin(), args.end());
    const auto run = app_testing::runSalonInProcess(all);
    Ran r;
    r.code = run.code;
    r.err = run.err;
    r.log = readAll(dir / "data" / "log.txt");
    r.analytics = readAll(dir / "data" / "analytics.jsonl");
    return r;
}

TEST(AdsRun, TheSettingDefaultsToFillInAWindowAndNoneHeadless) {
    frontend::RunOptions o;
    EXPECT_EQ(frontend::adSettingOf(o), "fill");
    o.headless = true;
    EXPECT_EQ(frontend::adSettingOf(o), "none");
    // An explicit setting wins over the headless default: `headless` is still true here.
    o.ads = "flaky";
    EXPECT_EQ(frontend::adSettingOf(o), "flaky");
}

// Checks one run in two ways, by pixels of its last picture and by its events. The events file is
// compared as a whole, so an event that is added, lost, moved or spelled differently fails the
// test.
TEST(AdsRun, ALevelShowsItsBannersAndWritesTheEventsOfTheMediumBanner) {
    // Times are rounded to milliseconds and fall on frames of 1/60 s: 61 frames give 1.017 and 73
    // give 1.217.
    const std::string start =
        "{\"time\":1.017,\"event\":\"AdNetworkInitializing\"}\n"
        "{\"time\":1.217,\"event\":\"AdNetworkInitialized\"}\n";
    const std::string mediumRequest =
        "{\"time\":1.217,\"event\":\"AdNetwork_MB_LoadRequest_M_Ecpm\"}\n";
    // The full-screen formats' load steps run in the frame after the start block.
    const std::string fullScreenRequests =
        "{\"time\":1.233,\"event\":\"AdNetwork_iAd_LoadRequest_H_Ecpm\"}\n"
        "{\"time\":1.233,\"event\":\"AdNetwork_riAd_LoadRequest_H_Ecpm\"}\n"
        "{\"time\":1.233,\"event\":\"AdNetwork_rAd_LoadRequest_H_Ecpm\"}\n";
    struct Case {
        const char* ads;
        bool offline;
        bool bannersDrawn;
        std::string analytics;
    };
    // Answers come half a second after their request. With "none" the medium unit, asked at 1.217,
    // is refused at 1.717; the low unit is asked for in that same frame and refused at 2.217.
    const Case cases[] = {
        {"fill", false, true,
         start + mediumRequest + fullScreenRequests +
             "{\"time\":1.717,\"event\":\"AdNetwork_MB_Loaded_M_Ecpm\"}\n"},
        {"none", false, false,
         start + mediumRequest + fullScreenRequests +
             "{\"time\":1.717,\"event\":\"AdNetwork_MB_NoInventory_M_Ecpm\"}\n"
             "{\"time\":1.717,\"event\":\"AdNetwork_MB_LoadRequest_L_Ecpm\"}\n"
             "{\"time\":1.733,\"event\":\"AdNetwork_iAd_NoInventery_H_Ecpm\"}\n"
             "{\"time\":2.217,\"event\":\"AdNetwork_MB_NoInventory_L_Ecpm\"}\n"},
        {"fill", true, false, start},  // offline: no load is asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ads) + (c.offline ? ", offline" : ""));
        // Both "fill" cases get the same folder name. That works because the cases run one after
        // another and the folder is emptied first.
        const fs::path dir = freshDir(std::string("shot_") + c.ads);
        const fs::path shot = dir / "c1.png";
        // Three seconds reach past the last expected event at 2.217, so a surplus event shortly
        // after it would show up too.
        std::vector<std::string> args{"--scene",   "Customer1", "--ads",        c.ads,
                                      "--seconds", "3",         "--screenshot", shot.string()};
        if (c.offline) args.push_back("--offline");
        const Ran r = salon(args, dir);
        ASSERT_EQ(r.code, frontend::kExitOk) << r.err;
        frontend::Image img;
        std::string why;
        ASSERT_TRUE(frontend::readPng(shot.string(), img, why)) << why;
        // Inside each banner's lower corner away from the "Ad" mark and the words: the
        // banner's pink, or the salon's wooden floor when no banner is drawn.
        for (const int x : {440, 1920 - 60}) {
            SCOPED_TRACE(x);
            // Pink needs high red and high blue together; green is printed on a failure but not
            // tested.
            const auto* px = img.at(x, 1072);
            const bool pink = px[0] > 230 && px[2] > 180;
            EXPECT_EQ(pink, c.bannersDrawn) << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);
        }
        EXPECT_EQ(r.analytics, c.analytics);
        fs::remove_all(dir);
    }
}

// The seed is text because it goes unchanged into the command line and into the test's name.
struct Setting {
    const char* ads;
    const char* seed;
    int runs;  // the second run of a flaky seed must repeat the first's log
};

// One setting a case, so that the plays run side by side.
class AdsRunSetting : public ::testing::TestWithParam<Setting> {};

// Plays without a time limit and looks for landmarks in the log and the events, since their full
// text differs from setting to setting.
TEST_P(AdsRunSetting, PlaysTheLevelToItsEndAndAFlakySeedRepeats) {
    const Setting c = GetParam();
    const fs::path dir = freshDir(std::string("settings_") + c.ads + "_" + c.seed);
    std::string flakyLog;
    for (int run = 0; run < c.runs; ++run) {
        SCOPED_TRACE(std::string(c.ads) + " seed " + c.seed + " run " + std::to_string(run + 1));
        // Removes the previous run's files, so a second run starts from the same state and its log
        // holds its own lines alone.
        fs::remove_all(dir / "data");
        const Ran r =
            salon({"--autoplay", "--scene", "Customer1", "--ads", c.ads, "--seed", c.seed}, dir);
        ASSERT_EQ(r.code, frontend::kExitOk) << r.err;
        EXPECT_NE(r.log.find("salon: autoplay reached the makeover"), std::string::npos);
        EXPECT_NE(r.log.find(" banner slots fell back to their low-eCPM unit"), std::string::npos);
        // Holds for "none" as well: the request is recorded before the network has answered it.
        EXPECT_NE(r.analytics.find("AdNetwork_MB_LoadRequest_M_Ecpm"), std::string::npos);
        // With every load filling, the interstitials between the tasks are shown and closed
        // (by the bot's press on their close button); with none, nothing ever covers the game.
        if (std::string(c.ads) == "fill") {
            EXPECT_NE(r.analytics.find("\"AdNetwork_iAd_Displayed_H_Ecpm\""), std::string::npos);
            EXPECT_NE(r.analytics.find("\"AdNetwork_iAd_Closed_H_Ecpm\""), std::string::npos);
        }
        if (std::string(c.ads) == "none") {
            EXPECT_EQ(r.analytics.find("\"AdNetwork_iAd_Displayed_H_Ecpm\""), std::string::npos);
            EXPECT_EQ(r.log.find("ShowInt"), std::string::npos);
        }
        // An empty flakyLog marks the first pass, which stores its log; the second pass must then
        // match it to the letter.
        if (std::string(c.ads) == "flaky" && std::string(c.seed) == "3") {
            if (flakyLog.empty())
                flakyLog = r.log;
            else
                EXPECT_EQ(r.log, flakyLog);
        }
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Settings, AdsRunSetting,
                         ::testing::Values(Setting{"none", "1", 1}, Setting{"fill", "1", 1},
                                           Setting{"flaky", "1", 1}, Setting{"flaky", "2", 1},
                                           Setting{"flaky", "3", 2}),
                         [](const auto& info) {
                             // Gives names such as "flakySeed3". They must be unique and made of
                             // letters, digits and underscores, or GoogleTest rejects them.
                             return std::string(info.param.ads) + "Seed" + info.param.seed;
                         });

// Covers a word that is neither a setting nor a file, and a file that can be read but holds a
// value out of range. Both must end as a usage error whose text says what is wrong.
TEST(AdsRun, ABadSettingStopsTheRunNamingIt) {
    const fs::path dir = freshDir("bad");
    const fs::path file = dir / "setting.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the run reads it.
    std::ofstream(file) << R"({"defaults": {"fill": 2}})";
    struct Case {
        std::string ads, says;
    };
    for (const Case& c : {Case{"sometimes", "not none, fill, flaky or a readable file"},
                          Case{file.string(), "defaults.fill: should be from"}}) {
        SCOPED_TRACE(c.ads);
        // Two frames keep the run short in case the setting is wrongly accepted.
        const Ran r = salon({"--scene", "Customer1", "--ads", c.ads, "--frames", "2"}, dir);
        EXPECT_EQ(r.code, frontend::kExitUsage);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    fs::remove_all(dir);
}

}  // namespace
