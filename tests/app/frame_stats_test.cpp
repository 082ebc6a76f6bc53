// The frame-time report: its figures (median, 99th percentile, the screenshots' median and
// maximum), and a headless run of a real level writing a line per drawn frame and per
// screenshot with the summary last.
#include "app/frame_stats.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app.h"
#include "scenes/level_scenes.h"

namespace frontend {
namespace {
namespace fs = std::filesystem;

// Uses figures whose order is known, so each expected value can be worked out by hand. The frames
// are the same in every case, so only the screenshot figures may differ.
TEST(FrameStats, SummaryTakesMediansPercentilesAndTheScreenshots) {
    std::vector<FrameTimes> frames;
    for (int i = 1; i <= 100; ++i) {
        FrameTimes t;
        t.buildUs = i;
        t.drawUs = 2 * i;
        t.presentUs = 100 - i;  // busy: 100 + 2i
        frames.push_back(t);
    }
    struct Case {
        const char* name;
        std::vector<std::int64_t> shots;
        long count;
        double median, max;
    };
    for (const Case& c : {Case{"none", {}, 0, 0, 0}, Case{"one", {40}, 1, 40, 40},
                          Case{"several", {9000, 3000, 50000, 7000}, 4, 7000, 50000}}) {
        SCOPED_TRACE(c.name);
        const FrameSummary s = summarize(frames, 7, c.shots);
        EXPECT_EQ(s.drawn, 100);
        EXPECT_EQ(s.undrawn, 7);
        // With 100 values the median is the 50th, the lower of the middle two, and the 99th
        // percentile is the 99th. So build gives 50, draw gives 2 × 99 = 198, and busy gives 100 +
        // 2 × 50 = 200 and 100 + 2 × 99 = 298.
        EXPECT_EQ(s.medianBuildUs, 50);
        EXPECT_EQ(s.p99DrawUs, 198);
        EXPECT_EQ(s.medianBusyUs, 200);
        EXPECT_EQ(s.p99BusyUs, 298);
        EXPECT_EQ(s.shots, c.count);
        // Four shots sort to 3000, 7000, 9000 and 50000, and the lower of the middle two, 7000, is
        // the median. With no shots both figures are 0.
        EXPECT_EQ(s.medianShotUs, c.median);
        EXPECT_EQ(s.maxShotUs, c.max);
        const std::string line = summaryLine(s);
        EXPECT_EQ(line.find("screenshots") != std::string::npos, c.count > 0) << line;
    }
}

TEST(FrameStats, AHeadlessRunReportsItsDrawnFramesAndScreenshots) {
    const fs::path dir =
        fs::temp_directory_path() / ("salon_frame_stats_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    RunOptions o;
    o.headless = true;
    o.scene = "Customer1";
    o.seconds = 3.0;
    o.width = 640;
    o.height = 360;
    o.dataDir = (dir / "data").string();
    o.logFile = (dir / "log.txt").string();
    o.shotsDir = (dir / "shots").string();
    o.frameStats = (dir / "frames.tsv").string();
    std::ostringstream out, err;
    ASSERT_EQ(runSalon(o, scenes::registerLevelScenes, out, err), kExitOk) << err.str();
    std::ifstream in(o.frameStats);
    int frames = 0, shots = 0;
    std::string line, last;
    while (std::getline(in, line)) {
        // Shot lines also begin with '#', so they are tested for first. Other '#' lines are not
        // counted, and the summary has to be one of them or it would pass for a frame.
        if (line.rfind("# shot\t", 0) == 0)
            ++shots;
        else if (!line.empty() && line[0] != '#')
            ++frames;
        // Ends up as the file's final line, so anything written after the summary fails the checks
        // below.
        last = line;
    }
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(frames, 3) << "only the frames taken are drawn";
    EXPECT_NE(last.find("3 frames drawn"), std::string::npos) << last;
    EXPECT_NE(last.find("3 screenshots"), std::string::npos) << last;
    std::ifstream log(o.logFile);
    const std::string logText((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(logText.find("3 screenshots, median / max us"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace frontend
