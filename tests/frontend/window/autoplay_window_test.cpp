// The bot playing a level in a real window (Xvfb), at the game's real speed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/app.h"
#include "frontend/image.h"
#include "scenes/level_scenes.h"

// POSIX leaves it to the program to declare this variable itself. It is handed to posix_spawnp so
// the server starts with the test's own environment.
extern char** environ;

namespace frontend {
namespace testing {
void pinLoadedLibraries();
}
namespace {

// An X server of its own on a free display, ended with the test.
class VirtualScreen {
  public:
    // Every way this can fail (no Xvfb on the path, no pipe, no child process, no number sent
    // back) leaves display_ empty, and the test skips on that.
    VirtualScreen() {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) return;
        // Xvfb picks a free display and writes its number to the descriptor named after
        // -displayfd. The child can use fds[1] because descriptors from pipe() stay open across an
        // exec.
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb", "-displayfd",  fd,          "-screen",
                                      "0",    "1280x720x24", "-nolisten", "tcp"};
        // These pointers lead into the strings of args, so args must stay alive and unchanged
        // until the spawn. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
        // The parent's write end must be closed before reading. While it stayed open, a server
        // that died without a word would never give end-of-file and the loop below would hang.
        close(fds[1]);
        std::string number;
        char c;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        // Reading "99" and a newline gives ":99", the form DISPLAY takes.
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualScreen() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waiting reaps the child, so no zombie process is left and the server has ended
            // before the test goes on.
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(AutoplayWindow, TheBotPlaysTheFirstTasksInAWindow) {
    VirtualScreen screen;
    if (screen.display().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    // SDL reads DISPLAY when its video part starts, so this must come before SDL_Init.
    setenv("DISPLAY", screen.display().c_str(), 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    {  // Load the display drivers once and keep them loaded, for the leak report.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_Window* w = SDL_CreateWindow("warm-up", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
        // Pinned while the window and renderer still exist, since destroying them and SDL_Quit may
        // unload the drivers.
        testing::pinLoadedLibraries();
        if (r) SDL_DestroyRenderer(r);
        if (w) SDL_DestroyWindow(w);
        SDL_Quit();
    }
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("salon_autoplay_win_" + std::to_string(getpid()));
    // A process id can come round again, so a folder left by an earlier run is cleared first; its
    // log and shots could otherwise satisfy the checks below.
    fs::remove_all(dir);
    RunOptions o;
    o.autoplay = true;
    o.scene = "Customer1";
    o.dataDir = dir.string();
    o.shotsDir = (dir / "shots").string();
    o.seconds = 40.0;  // the twigs and leaves are done by 39 s
    std::ostringstream out, err;
    const int code = runSalon(o, scenes::registerLevelScenes, out, err);
    ASSERT_EQ(code, kExitOk) << err.str() << out.str();
    std::ifstream logFile(dir / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    EXPECT_EQ(out.str().find("no display"), std::string::npos) << out.str();
    EXPECT_NE(log.find("Twing_Leaf_Clean is Complete!"), std::string::npos) << log;
    EXPECT_NE(log.find("salon: autoplay stopped after 40.00 s"), std::string::npos) << log;
    Image shot;
    std::string why;
    EXPECT_TRUE(readPng((dir / "shots" / "01_Twing_Leaf_Clean.png").string(), shot, why)) << why;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace frontend
