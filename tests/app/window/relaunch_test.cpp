// The menu's music slider set by a real mouse in a real window is there again after the
// window was closed and the game started anew: the store commits as the game goes, and the
// slider takes the stored level when the menu opens.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "app/app.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "frontend/image.h"
#include "scenes/shell_scenes.h"
#include "virtual_screen.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenW = 1280, kScreenH = 720;
// The music slider's track on the 1920x1080 reference screen (centre origin, y up).
constexpr float kTrackLeft = -220, kTrackWidth = 560, kTrackY = -430;

std::string run(const std::string& cmd) {
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

class Relaunch : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::onPath("Xvfb") || !testing::onPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool not installed";
        dir_ = fs::temp_directory_path() / ("salon_relaunch_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "screen");
        xvfb_ = std::make_unique<testing::Xvfb>(
            std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24",
            (dir_ / "screen").string());
        if (xvfb_->display().empty()) GTEST_SKIP() << "Xvfb did not start";
        setenv("DISPLAY", xvfb_->display().c_str(), 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        xvfb_.reset();
        fs::remove_all(dir_);
    }

    // The menu in a window while `play` acts on it (the window found, its menu drawn); the
    // window is closed after.
    void playMenu(const std::function<void()>& play) {
        ASSERT_NO_FATAL_FAILURE(testing::loadDisplayDrivers(/*opengl=*/true));
        id_.clear();
        std::thread player([&] {
            for (int tries = 0; tries < 200 && id_.empty(); ++tries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const std::string found = run("xdotool search --name '^Salon$' 2>/dev/null");
                if (!found.empty()) id_ = std::to_string(std::strtoull(found.c_str(), nullptr, 10));
            }
            if (!id_.empty()) {
                readGeometry();
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // drawn, started
                play();
            }
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        RunOptions o;
        o.scene = "MainMenu";
        o.dataDir = (dir_ / "data").string();
        o.seconds = 60.0;  // ended sooner, by closing the window
        std::ostringstream out, err;
        const int code = runSalon(o, scenes::registerGameScenes, out, err);
        player.join();
        ASSERT_FALSE(id_.empty()) << "no window";
        EXPECT_EQ(code, kExitOk) << err.str();
    }
    void readGeometry() {
        std::istringstream in(run("xdotool getwindowgeometry --shell " + id_ + " 2>/dev/null"));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("X=", 0) == 0) x_ = std::atoi(line.c_str() + 2);
            if (line.rfind("Y=", 0) == 0) y_ = std::atoi(line.c_str() + 2);
            if (line.rfind("WIDTH=", 0) == 0) w_ = std::atoi(line.c_str() + 6);
            if (line.rfind("HEIGHT=", 0) == 0) h_ = std::atoi(line.c_str() + 7);
        }
    }
    // A reference point as a screen pixel (the window shows the whole 16:9 picture).
    int sx(float refX) const { return x_ + static_cast<int>((960 + refX) * w_ / 1920.0f); }
    int sy(float refY) const { return y_ + static_cast<int>((540 - refY) * h_ / 1080.0f); }
    int trackX(float t) const { return sx(kTrackLeft + kTrackWidth * t); }

    // Where the slider's blue fill ends along the track's middle row, as a fraction of the
    // track (the knob sits over its end, so this is a little short of the value).
    float fillEnd() {
        const Image shot = testing::readScreen((dir_ / "screen").string());
        if (shot.empty()) return -1;
        const int y = sy(kTrackY);
        int last = -1;
        for (int x = trackX(0); x <= trackX(1) && x < shot.width; ++x) {
            const auto* p = shot.at(x, y);
            if (p[2] > 180 && p[0] < 170 && p[1] > 120) last = x;  // the fill's blue
        }
        if (last < 0) return 0;
        return static_cast<float>(last - trackX(0)) / static_cast<float>(trackX(1) - trackX(0));
    }

    fs::path dir_;
    std::unique_ptr<testing::Xvfb> xvfb_;
    std::string id_;
    int x_ = 0, y_ = 0, w_ = kScreenW, h_ = kScreenH;
};

TEST_F(Relaunch, TheMusicLevelSetWithTheSliderIsShownAgainAfterARestart) {
    float before = -1, after = -1;
    ASSERT_NO_FATAL_FAILURE(playMenu([&] {
        before = fillEnd();
        const std::string at = std::to_string(trackX(0.3f)) + " " + std::to_string(sy(kTrackY));
        run("xdotool mousemove " + at + " mousedown 1 2>/dev/null");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        run("xdotool mouseup 1 2>/dev/null");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }));
    EXPECT_GT(before, 0.8f) << "a first run starts at full music";
    {
        eng::World w;
        eng::Prefs stored(w);
        ASSERT_TRUE(stored.open(dir_ / "data"));
        EXPECT_NEAR(stored.getFloat("Music", -1), 0.3f, 0.03f) << "kept as the window closed";
    }
    ASSERT_NO_FATAL_FAILURE(playMenu([&] { after = fillEnd(); }));
    EXPECT_GT(after, 0.1f) << "the slider shows the kept level";
    EXPECT_LT(after, 0.32f) << "the slider shows the kept level";
}

}  // namespace
}  // namespace frontend
