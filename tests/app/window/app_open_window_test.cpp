// The app-open ad in a real window, on an X server with a window manager (openbox), so that
// minimising does happen: a minimise and restore with an app-open ad loaded shows it once,
// and a second trip while it is on screen shows nothing more.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/app.h"
#include "scenes/level_scenes.h"
#include "virtual_screen.h"

namespace frontend {
namespace {
namespace fs = std::filesystem;

std::string run(const std::string& cmd) {
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

int count(const std::string& text, const std::string& line) {
    int n = 0;
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Waits until the game's log holds `line` `times` times (it writes each line as it goes),
// for at most ten seconds: a busy machine takes longer, never otherwise.
void waitForLog(const fs::path& log, const std::string& line, int times) {
    for (int tries = 0; tries < 200 && count(contentOf(log), line) < times; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST(AppOpenWindow, AMinimiseAndRestoreShowsTheLoadedAppOpenAdOnce) {
    if (!testing::onPath("Xvfb") || !testing::onPath("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool not installed";
    const fs::path dir = fs::temp_directory_path() / ("salon_app_open_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    testing::Xvfb screen("1280x720x24");
    if (screen.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    setenv("DISPLAY", screen.display().c_str(), 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::WindowManager wm;
    if (!wm.running()) GTEST_SKIP() << "openbox could not be started: minimise needs it";
    ASSERT_NO_FATAL_FAILURE(testing::loadDisplayDrivers(/*opengl=*/false));

    std::string id;
    std::thread player([&] {
        for (int tries = 0; tries < 200 && id.empty(); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::string found = run("xdotool search --name '^Salon$' 2>/dev/null");
            if (!found.empty()) id = std::to_string(std::strtoull(found.c_str(), nullptr, 10));
        }
        if (!id.empty()) {
            // The ads start 1 s into the level and the app-open ad arrives half a second on.
            std::this_thread::sleep_for(std::chrono::seconds(4));
            // Each step waits for the game to have seen the one before, so that the quit
            // below cannot overtake a window event the game has yet to take.
            const fs::path log = dir / "data" / "log.txt";
            for (int trip = 0; trip < 2; ++trip) {
                run("xdotool windowminimize --sync " + id + " 2>/dev/null");
                waitForLog(log, "app: background", trip + 1);
                run("xdotool windowactivate --sync " + id + " 2>/dev/null");
                waitForLog(log, "app: foreground", trip + 1);
                waitForLog(log,
                           trip == 0 ? "Displayed app open ad"
                                     : "ADLOG -> back from under a full screen ad: no app open ad",
                           1);
            }
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    RunOptions o;
    o.scene = "Customer1";
    o.dataDir = (dir / "data").string();
    o.seconds = 60.0;  // ended sooner, by the quit event
    std::ostringstream out, err;
    const int code = runSalon(o, scenes::registerLevelScenes, out, err);
    player.join();
    ASSERT_FALSE(id.empty()) << "the game's window was not found";
    EXPECT_EQ(code, kExitOk) << err.str();
    const std::string log = contentOf(dir / "data" / "log.txt");
    ASSERT_EQ(count(log, "app: background"), 2) << log;
    EXPECT_EQ(count(log, "app: foreground"), 2) << log;
    EXPECT_EQ(count(log, "Displayed app open ad"), 1) << log;
    EXPECT_EQ(count(log, "ADLOG -> back from under a full screen ad: no app open ad"), 1) << log;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace frontend
