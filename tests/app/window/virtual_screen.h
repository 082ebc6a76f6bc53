// An X server of the test's own (Xvfb), a window manager on it (openbox), what its screen
// shows, and the display drivers loaded once, for the window tests.
#pragma once

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/image.h"
#include "support/frontend/leak_options.h"

extern char** environ;

namespace frontend::testing {

inline bool onPath(const char* tool) {
    const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Held while an X server is started on a display: from the look for a free number until the
// server listens there, so that two tests side by side never pick the same one.
class XvfbStartLock {
  public:
    XvfbStartLock()
        : fd_(open("/tmp/salon_test_xvfb_start.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666)) {
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~XvfbStartLock() {
        if (fd_ >= 0) close(fd_);  // and the lock with it
    }
    XvfbStartLock(const XvfbStartLock&) = delete;
    XvfbStartLock& operator=(const XvfbStartLock&) = delete;

  private:
    int fd_;
};

// No server holds display `n`: neither its lock file nor a socket of its name (a server can
// hold the socket without a lock file that this /tmp shows, and clients would reach it).
inline bool displayFree(int n) {
    if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) return false;
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    std::ifstream sockets("/proc/net/unix");
    for (std::string line; std::getline(sockets, line);)
        if (line.ends_with(socket)) return false;
    return true;
}

// An Xvfb of its own on a free display, ended with the test. `screen` is its size and depth,
// "640x360x24"; display() is empty when Xvfb is not installed or did not start. With
// `frameDir`, the screen is kept in a file there as well (see readScreen).
class Xvfb {
  public:
    explicit Xvfb(const std::string& screen, const std::string& frameDir = "") {
        if (!onPath("Xvfb")) return;
        const XvfbStartLock starting;
        // Away from the low numbers that servers started by hand crowd, a number of the
        // process's own to start looking from.
        const int first = 300 + static_cast<int>(getpid() % 2000);
        for (int n = first; n < first + 200 && display_.empty(); ++n)
            if (displayFree(n)) start(n, screen, frameDir);
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    const std::string& display() const { return display_; }

  private:
    // Starts a server on display n; it says the number once it listens there, and ends at
    // once when it cannot take the display.
    void start(int n, const std::string& screen, const std::string& frameDir) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::vector<std::string> args{std::string(":").append(std::to_string(n)), "-displayfd",
                                      std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
                                      "tcp",
                                      // Not started afresh when its last client leaves: a
                                      // client that comes just then would find no server.
                                      "-noreset"};
        if (!frameDir.empty()) {
            args.push_back("-fbdir");
            args.push_back(frameDir);
        }
        std::vector<char*> argv{const_cast<char*>("Xvfb")};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
        close(fds[1]);
        std::string number;
        char c;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) {
            display_ = std::string(":").append(number);
        } else if (pid_ > 0) {
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    pid_t pid_ = -1;
    std::string display_;
};

// What the screen of an Xvfb started with a frame folder shows now, RGB: its file there is
// an X window dump (a big-endian header, a colour map, then the rows of 32-bit pixels, red
// in bits 16-23). Empty when the file cannot be read.
inline Image readScreen(const std::string& frameDir) {
    std::ifstream in(frameDir + "/Xvfb_screen0", std::ios::binary | std::ios::ate);
    std::vector<char> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) bytes.clear();
    auto field = [&](std::size_t i) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
               std::uint32_t{p[3]};
    };
    Image img;
    if (bytes.size() < 100) return img;
    const std::uint32_t headerSize = field(0), width = field(4), height = field(5),
                        bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const std::size_t start = headerSize + std::size_t{colours} * 12;
    if (bitsPerPixel != 32 || field(7) != 0 ||
        bytes.size() < start + std::size_t{bytesPerLine} * height)
        return img;
    img.width = static_cast<int>(width);
    img.height = static_cast<int>(height);
    img.channels = 3;
    img.pixels.resize(std::size_t{width} * height * 3);
    std::uint8_t* out = img.pixels.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* px = reinterpret_cast<const std::uint8_t*>(bytes.data()) + start +
                         std::size_t{y} * bytesPerLine;
        for (std::uint32_t x = 0; x < width; ++x, px += 4, out += 3) {
            out[0] = px[2];
            out[1] = px[1];
            out[2] = px[0];
        }
    }
    return img;
}

// A window manager (openbox) on the display in $DISPLAY, ended with the test: full screen,
// minimising and placement as on a desktop. running() is false when openbox is not installed
// or did not take the screen within a few seconds.
class WindowManager {
  public:
    // `configFile`: openbox's settings (rc.xml) to use instead of the user's.
    explicit WindowManager(const std::string& configFile = "") {
        if (!onPath("openbox") || !onPath("xdotool")) return;
        std::vector<std::string> args{"openbox", "--sm-disable"};
        if (!configFile.empty()) {
            args.push_back("--config-file");
            args.push_back(configFile);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "openbox", nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            return;
        }
        // A window manager that runs publishes its desktops on the screen.
        for (int tries = 0; tries < 100 && !running_; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            running_ = std::system("xdotool get_num_desktops >/dev/null 2>&1") == 0;
        }
    }
    ~WindowManager() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool running() const { return running_; }

  private:
    pid_t pid_ = -1;
    bool running_ = false;
};

// Loads the display drivers once (OpenGL ones when `opengl`) and keeps them loaded, for the
// leak report. Call it through ASSERT_NO_FATAL_FAILURE.
inline void loadDisplayDrivers(bool opengl) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    if (opengl) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* w = SDL_CreateWindow("warm-up", 0, 0, 64, 64,
                                     (opengl ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    pinLoadedLibraries();
    if (r) SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
}

}  // namespace frontend::testing
