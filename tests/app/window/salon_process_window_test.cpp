// The salon command itself in a window on an X server of its own: a run ends with exit 0 in
// every build (the sanitizer build's leak check ignores the display drivers' own
// allocations, as the test programs' does), and SIGTERM or SIGINT close the window.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "virtual_screen.h"

#ifndef SALON_EXE
#error "SALON_EXE names the salon command to run"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using frontend::testing::onPath;
using frontend::testing::Xvfb;

// A file that cannot be opened gives an empty string, so a log can be polled before the child has
// created it.
std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Holds the texts themselves rather than paths, since the run's folder is removed before the
// result is returned.
struct WindowRunResult {
    std::optional<int> code;  // nothing: it did not end in time (then killed)
    std::string log, err;
};

// Runs salon in a window on `display`; `signal` (when not 0) is sent once the first frame is
// drawn.
WindowRunResult runInWindow(const std::string& display, std::vector<std::string> args, int signal) {
    const fs::path dir = fs::temp_directory_path() /
                         (std::string("salon-window-process-").append(std::to_string(::getpid())));
    // The folder's name depends on this process's id alone, so successive runs share it. Clearing
    // it first keeps an old log's "first frame drawn" from setting off the signal too early.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = dir / "data", errFile = dir / "stderr.txt";
    args.insert(args.begin(), SALON_EXE);
    args.insert(args.end(), {"--data-dir", data.string()});
    // These pointers reach into the strings of `args`, which must stay unchanged until the spawn;
    // the list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy"};
    // An inherited DISPLAY is left out, so the child sees only the one given above.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    WindowRunResult r;
    const bool spawned =
        posix_spawn(&pid, SALON_EXE, &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // `code` stays empty here too, as after a timeout.
    if (!spawned) return r;
    const auto end = std::chrono::steady_clock::now() + 90s;
    // With no signal to send this starts true, and the loop never reads the log.
    bool signalled = signal == 0;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs; once it has ended, the call reaps
    // it and fills `status`.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            r.log = contentOf(data / "log.txt");
            r.err = contentOf(errFile);
            fs::remove_all(dir);
            return r;
        }
        // Waiting for this log line means the signal arrives while the window is running, not
        // during start-up.
        if (!signalled &&
            contentOf(data / "log.txt").find("first frame drawn") != std::string::npos) {
            ::kill(pid, signal);
            signalled = true;
        }
        std::this_thread::sleep_for(20ms);
    }
    // Death by a signal is stored negated: an unhandled SIGTERM (15) gives -15, which cannot pass
    // for exit code 0.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    r.log = contentOf(data / "log.txt");
    r.err = contentOf(errFile);
    fs::remove_all(dir);
    return r;
}

TEST(SalonInAWindow, EndsWithExit0AndTakesStopSignalsAsClosingTheWindow) {
    if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb not installed";
    Xvfb xvfb("640x360x24");
    if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int signal;
    };
    // Only the first case has a frame limit; the other two rely on their signal to end before the
    // 90 seconds are up.
    const Case cases[] = {
        {"a run of 60 frames", {"--scene", "Customer1", "--frames", "60"}, 0},
        {"SIGTERM", {"--scene", "Customer1"}, SIGTERM},
        {"SIGINT", {"--scene", "Customer1"}, SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowRunResult r = runInWindow(xvfb.display(), c.args, c.signal);
        // An empty optional is unequal to 0, so a timeout or a failed spawn fails here as well.
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.log.find("salon: the window closes after"), std::string::npos) << r.log;
        EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << r.err;
    }
}

}  // namespace
