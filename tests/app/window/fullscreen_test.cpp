// Full screen in a real level, on an X server with a window manager (openbox), as on a
// desktop: F11 from a 1000x500 window and back, and Escape out of full screen, each show the
// whole picture letterboxed, checked on the screen itself against the level's own frame.
// With SALON_WINDOW_FRAMES set to a folder, the screens checked are kept there as PNGs.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "frontend/image.h"
#include "scenes/level_scenes.h"
#include "virtual_screen.h"

namespace frontend {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kScreenW = 1280, kScreenH = 800;  // 16:10, so full screen has bars too
constexpr int kWindowW = 1000, kWindowH = 500;  // 2:1, bars at the sides

// The window manager's settings: no frame, every window at the top left, so that the
// window's pixels are at a known place on the screen.
constexpr const char* kOpenboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><keepBorder>no</keepBorder></theme>
  <applications>
    <application class="*">
      <decor>no</decor>
      <position force="yes"><x>0</x><y>0</y></position>
    </application>
  </applications>
</openbox_config>
)";

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Where the 16:9 picture lies when letterboxed into `area`.
Box letterboxed(Box area) {
    const double scale = std::min(area.w / 1920.0, area.h / 1080.0);
    const int x0 = static_cast<int>(std::lround(area.x + (area.w - 1920.0 * scale) / 2));
    const int y0 = static_cast<int>(std::lround(area.y + (area.h - 1080.0 * scale) / 2));
    const int x1 = static_cast<int>(std::lround(area.x + (area.w + 1920.0 * scale) / 2));
    const int y1 = static_cast<int>(std::lround(area.y + (area.h + 1080.0 * scale) / 2));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The mean colour of each of 16x9 cells of `box` (sampled on an 8x8 grid in each cell).
using Cells = std::vector<std::array<double, 3>>;
Cells cellsOf(const Image& img, Box box) {
    constexpr int kCols = 16, kRows = 9, kSamples = 8;
    Cells cells;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            std::array<double, 3> sum{};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = (c + (sx + 0.5) / kSamples) / kCols;
                    const double v = (r + (sy + 0.5) / kSamples) / kRows;
                    const int x = std::clamp(box.x + static_cast<int>(u * box.w), 0, img.width - 1);
                    const int y =
                        std::clamp(box.y + static_cast<int>(v * box.h), 0, img.height - 1);
                    const std::uint8_t* p = img.at(x, y);
                    for (int k = 0; k < 3; ++k) sum[k] += p[k];
                }
            for (double& s : sum) s /= kSamples * kSamples;
            cells.push_back(sum);
        }
    return cells;
}

// What is wrong with the screen `shot` where the picture should be letterboxed into `area`,
// compared with the level's own frame `reference` (cells); "" when nothing is.
std::string checkFrame(const Image& shot, Box area, const Cells& reference) {
    if (shot.width != kScreenW || shot.height != kScreenH) return "the screen could not be read";
    const Box pic = letterboxed(area);
    // The bars: black all along (nothing drawn there), a pixel in from the picture's edge.
    const bool sideBars = pic.x > area.x;
    const int across = sideBars ? area.h : area.w;
    for (int i = 0; i < across; i += 3)
        for (int side = 0; side < 2; ++side) {
            const int depth = sideBars ? pic.x - area.x : pic.y - area.y;
            for (int d = 0; d + 1 < depth; d += 4) {
                int x = 0, y = 0;
                if (sideBars) {
                    x = side == 0 ? area.x + d : area.x + area.w - 1 - d;
                    y = area.y + i;
                } else {
                    x = area.x + i;
                    y = side == 0 ? area.y + d : area.y + area.h - 1 - d;
                }
                const std::uint8_t* p = shot.at(x, y);
                if (std::max({p[0], p[1], p[2]}) > 8)
                    return "the bar is not black at (" + std::to_string(x) + ", " +
                           std::to_string(y) + ")";
            }
        }
    // The picture: the level's frame, scaled (a moving hint or sparkle changes a few cells).
    const Cells cells = cellsOf(shot, pic);
    int off = 0;
    double total = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        double d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(cells[i][k] - reference[i][k]));
        total += d;
        if (d > 40) ++off;
    }
    const double mean = total / static_cast<double>(cells.size());
    if (off > 8 || mean > 12) {
        char why[160];
        std::snprintf(why, sizeof why,
                      "the picture is not the level's frame letterboxed at %d,%d %dx%d: %d of "
                      "144 cells differ, by %.1f on average",
                      pic.x, pic.y, pic.w, pic.h, off, mean);
        return why;
    }
    return "";
}

std::string run(const std::string& cmd) {
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

TEST(FullScreen, F11AndBackAndEscapeShowTheWholePictureLetterboxed) {
    using testing::onPath;
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool not installed";
    const fs::path dir =
        fs::temp_directory_path() / ("salon_fullscreen_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "screen");

    // The level's own frame, drawn headless, as the picture the screen must show.
    Cells reference;
    {
        RunOptions h;
        h.headless = true;
        h.scene = "Customer1";
        h.dataDir = (dir / "reference").string();
        h.seconds = 2.0;
        h.screenshot = (dir / "reference.png").string();
        std::ostringstream out, err;
        ASSERT_EQ(runSalon(h, scenes::registerLevelScenes, out, err), kExitOk) << err.str();
        Image ref;
        std::string why;
        ASSERT_TRUE(readPng(h.screenshot, ref, why)) << why;
        ASSERT_EQ(ref.width, 1920);
        reference = cellsOf(ref, {0, 0, ref.width, ref.height});
    }

    testing::Xvfb xvfb(std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24",
                       (dir / "screen").string());
    if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    std::ofstream(dir / "openbox.xml") << kOpenboxConfig;
    testing::WindowManager wm((dir / "openbox.xml").string());
    if (!wm.running())
        GTEST_SKIP() << "openbox could not be started (scripts/setup.sh installs it): full "
                        "screen is not tested without a window manager";
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NO_FATAL_FAILURE(testing::loadDisplayDrivers(/*opengl=*/true));

    const char* keep = std::getenv("SALON_WINDOW_FRAMES");
    std::vector<std::string> failures;
    std::thread player([&] {
        std::string id;
        for (int tries = 0; tries < 200 && id.empty(); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::string found = run("xdotool search --name '^Salon$' 2>/dev/null");
            if (!found.empty()) id = std::to_string(std::strtoull(found.c_str(), nullptr, 10));
        }
        // Waits until the screen shows the picture letterboxed into `area`, then checks that
        // it stays so; the screen as last seen is kept under `name`.
        auto expect = [&](const std::string& name, Box area) {
            std::string why = "no window";
            Image shot;
            const auto until = Clock::now() + std::chrono::seconds(6);
            while (!id.empty() && Clock::now() < until) {
                shot = testing::readScreen((dir / "screen").string());
                why = checkFrame(shot, area, reference);
                if (why.empty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    shot = testing::readScreen((dir / "screen").string());
                    why = checkFrame(shot, area, reference);
                    if (why.empty()) break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (keep && !shot.empty()) {
                fs::create_directories(keep);
                std::string ignored;
                writePng((fs::path(keep) / (name + ".png")).string(), shot, ignored);
            }
            if (!why.empty()) failures.push_back(name + ": " + why);
        };
        auto keys = [&](const std::string& keys) {
            run("xdotool windowactivate --sync " + id + " key " + keys + " 2>/dev/null");
        };
        const Box window{0, 0, kWindowW, kWindowH}, screen{0, 0, kScreenW, kScreenH};
        if (!id.empty())
            run("xdotool windowsize --sync " + id + " " + std::to_string(kWindowW) + " " +
                std::to_string(kWindowH) + " 2>/dev/null");
        expect("1_window", window);
        keys("F11");
        expect("2_full_screen", screen);
        keys("F11");
        expect("3_window_again", window);
        keys("F11");
        expect("4_full_screen_again", screen);
        keys("Escape");
        expect("5_window_after_escape", window);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    RunOptions o;
    o.scene = "Customer1";
    o.dataDir = (dir / "data").string();
    o.seconds = 60.0;  // ended sooner, by a quit event, once the screens are checked
    std::ostringstream out, err;
    const int code = runSalon(o, scenes::registerLevelScenes, out, err);
    player.join();
    EXPECT_EQ(code, kExitOk) << err.str();
    for (const std::string& f : failures) ADD_FAILURE() << f;
    {
        eng::World stored;
        eng::Prefs kept(stored);
        ASSERT_TRUE(kept.open(dir / "data"));
        EXPECT_TRUE(kept.hasKey("Fullscreen")) << "Escape's switch is kept";
        EXPECT_EQ(kept.getInt("Fullscreen", -1), 0) << "Escape's switch is kept";
    }
    std::ifstream logFile(dir / "data" / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    EXPECT_EQ(log.find("app: back"), std::string::npos) << "Escape in full screen is not back";
}

}  // namespace
}  // namespace frontend
