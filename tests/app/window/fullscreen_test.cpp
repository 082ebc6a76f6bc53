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
#include <functional>
#include <memory>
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

// A real level in a window on an X server of its own (with or without a window manager),
// played by keys from another thread that checks what the screen shows.
class FullScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::onPath("Xvfb") || !testing::onPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool not installed";
        dir_ = fs::temp_directory_path() /
               ("salon_fullscreen_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "screen");
        ASSERT_NO_FATAL_FAILURE(drawReference());
        xvfb_ = std::make_unique<testing::Xvfb>(
            std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24",
            (dir_ / "screen").string());
        if (xvfb_->display().empty()) GTEST_SKIP() << "Xvfb did not start";
        setenv("DISPLAY", xvfb_->display().c_str(), 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        wm_.reset();
        xvfb_.reset();  // before its screen file goes
        fs::remove_all(dir_);
    }

    // The level's own frame, drawn headless: the picture the screen must show.
    void drawReference() {
        RunOptions h;
        h.headless = true;
        h.scene = "Customer1";
        h.dataDir = (dir_ / "reference").string();
        h.seconds = 2.0;
        h.screenshot = (dir_ / "reference.png").string();
        std::ostringstream out, err;
        ASSERT_EQ(runSalon(h, scenes::registerLevelScenes, out, err), kExitOk) << err.str();
        Image ref;
        std::string why;
        ASSERT_TRUE(readPng(h.screenshot, ref, why)) << why;
        ASSERT_EQ(ref.width, 1920);
        reference_ = cellsOf(ref, {0, 0, ref.width, ref.height});
    }

    // Starts openbox; false when it cannot be.
    bool startWindowManager() {
        std::ofstream(dir_ / "openbox.xml") << kOpenboxConfig;
        wm_ = std::make_unique<testing::WindowManager>((dir_ / "openbox.xml").string());
        return wm_->running();
    }

    // Waits until the screen shows the picture letterboxed into the window (or, with
    // `fullScreen`, the whole screen), then checks that it stays so; the screen as last seen
    // is kept under `name` where SALON_WINDOW_FRAMES says.
    void expectScreen(const std::string& name, bool fullScreen) {
        std::string why = "no window";
        Image shot;
        const auto until = Clock::now() + std::chrono::seconds(6);
        while (!id_.empty() && Clock::now() < until) {
            const Box area = fullScreen ? Box{0, 0, kScreenW, kScreenH} : windowBox();
            shot = testing::readScreen((dir_ / "screen").string());
            why = checkFrame(shot, area, reference_);
            if (why.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                shot = testing::readScreen((dir_ / "screen").string());
                why = checkFrame(shot, area, reference_);
                if (why.empty()) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (const char* keep = std::getenv("SALON_WINDOW_FRAMES"); keep && !shot.empty()) {
            fs::create_directories(keep);
            std::string ignored;
            writePng((fs::path(keep) / (name + ".png")).string(), shot, ignored);
        }
        if (!why.empty()) failures_.push_back(name + ": " + why);
    }
    // Where the window's pixels are on the screen.
    Box windowBox() {
        Box b{0, 0, kWindowW, kWindowH};
        std::istringstream in(run("xdotool getwindowgeometry --shell " + id_ + " 2>/dev/null"));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("X=", 0) == 0) b.x = std::atoi(line.c_str() + 2);
            if (line.rfind("Y=", 0) == 0) b.y = std::atoi(line.c_str() + 2);
        }
        return b;
    }
    void keys(const std::string& keys) {
        // (A window manager gives the focus; without one it is set directly.)
        run("xdotool " + std::string(wm_ ? "windowactivate" : "windowfocus") + " --sync " + id_ +
            " key " + keys + " 2>/dev/null");
    }
    // Finds the game's window once the game runs (its first frame drawn: on a busy machine
    // that can take seconds after the window appears) and gives it the size to start from.
    void findWindowAndResize() {
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < until &&
               readData("log.txt").find("first frame drawn") == std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        while (Clock::now() < until && id_.empty()) {
            const std::string found =
                run("xdotool search --onlyvisible --name '^Salon$' 2>/dev/null");
            if (!found.empty())
                id_ = std::to_string(std::strtoull(found.c_str(), nullptr, 10));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const std::string wanted =
            "WIDTH=" + std::to_string(kWindowW) + "\nHEIGHT=" + std::to_string(kWindowH) + "\n";
        while (!id_.empty() && Clock::now() < until) {
            run("xdotool windowsize --sync " + id_ + " " + std::to_string(kWindowW) + " " +
                std::to_string(kWindowH) + " 2>/dev/null");
            if (run("xdotool getwindowgeometry --shell " + id_).find(wanted) != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    // Runs the level in a window while `play` presses keys and checks the screen (from the
    // window at 1000x500 on); the failures it saw are reported after.
    void playLevel(const std::function<void()>& play) {
        ASSERT_NO_FATAL_FAILURE(testing::loadDisplayDrivers(/*opengl=*/true));
        std::thread player([&] {
            findWindowAndResize();
            play();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        RunOptions o;
        o.scene = "Customer1";
        o.dataDir = (dir_ / "data").string();
        o.seconds = 60.0;  // ended sooner, by a quit event, once the screens are checked
        std::ostringstream out, err;
        const int code = runSalon(o, scenes::registerLevelScenes, out, err);
        player.join();
        EXPECT_EQ(code, kExitOk) << err.str();
        for (const std::string& f : failures_) ADD_FAILURE() << f;
    }
    // The full-screen setting the run left in the store (-1: none).
    int storedFullscreen() const {
        eng::World stored;
        eng::Prefs kept(stored);
        if (!kept.open(dir_ / "data")) return -1;
        return kept.getInt("Fullscreen", -1);
    }
    std::string readData(const char* file) const {
        std::ifstream in(dir_ / "data" / file);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    fs::path dir_;
    Cells reference_;
    std::unique_ptr<testing::Xvfb> xvfb_;
    std::unique_ptr<testing::WindowManager> wm_;
    std::string id_;  // the game's window
    std::vector<std::string> failures_;
};

TEST_F(FullScreen, F11AndBackAndEscapeShowTheWholePictureLetterboxed) {
    if (!startWindowManager())
        GTEST_SKIP() << "openbox could not be started (scripts/setup.sh installs it): full "
                        "screen is not tested without a window manager";
    playLevel([&] {
        expectScreen("1_window", false);
        keys("F11");
        expectScreen("2_full_screen", true);
        keys("F11");
        expectScreen("3_window_again", false);
        keys("F11");
        expectScreen("4_full_screen_again", true);
        keys("Escape");
        expectScreen("5_window_after_escape", false);
    });
    EXPECT_EQ(storedFullscreen(), 0) << "Escape's switch is kept";
    EXPECT_EQ(readData("log.txt").find("app: back"), std::string::npos)
        << "Escape in full screen is not back";
}

// With no window manager nothing would resize the window: the game stays in it, whole.
TEST_F(FullScreen, WithoutAWindowManagerF11KeepsTheWholePictureInTheWindow) {
    playLevel([&] {
        expectScreen("no_wm_1_window", false);
        keys("F11");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        expectScreen("no_wm_2_after_f11", false);
    });
    EXPECT_NE(readData("log.txt").find("window: full screen needs a window manager"),
              std::string::npos)
        << readData("log.txt");
    EXPECT_NE(storedFullscreen(), 1);
}

}  // namespace
}  // namespace frontend
