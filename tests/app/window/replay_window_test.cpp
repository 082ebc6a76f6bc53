// A play in a real window, recorded (salon --record) while a real X mouse drags the tools
// about and the window is minimised and brought back, replays headless (salon --replay) to the same
// final state hash: what each frame was given, its real duration included, is what the recording
// holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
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

std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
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

// Starts salon with `args` (its standard output and error into `out`), on `display` when
// one is given.
pid_t start(std::vector<std::string> args, const std::string& display, const fs::path& out) {
    args.insert(args.begin(), SALON_EXE);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, SALON_EXE, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Its exit code, once it ends (killed after `limit`: -1).
int waitFor(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(20ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How many times `what` occurs in the recording so far (it is written out frame by frame).
int countIn(const fs::path& rec, const std::string& what) {
    const std::string text = contentOf(rec);
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Waits until the recording holds `what` at least `times` times (10 s at most).
void waitForRecorded(const fs::path& rec, const std::string& what, int times = 1) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (countIn(rec, what) < times && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(20ms);
}

TEST(ReplayOfAWindowPlay, ARecordedWindowPlayReplaysHeadlessToTheSameState) {
    if (!onPath("Xvfb") || !onPath("xdotool") || !onPath("openbox"))
        GTEST_SKIP() << "Xvfb, xdotool or openbox not installed";
    frontend::testing::Xvfb xvfb("1920x1080x24");
    if (xvfb.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    frontend::testing::WindowManager wm;
    if (!wm.running()) GTEST_SKIP() << "openbox did not start";

    const fs::path dir =
        fs::temp_directory_path() / ("salon_replay_window_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path rec = dir / "play.rec";
    const pid_t pid = start(
        {"--scene", "Customer1", "--data-dir", (dir / "data").string(), "--record", rec.string()},
        xvfb.display(), dir / "window.txt");
    ASSERT_GT(pid, 0);
    std::string id;
    for (int tries = 0; tries < 200 && id.empty(); ++tries) {
        std::this_thread::sleep_for(100ms);
        const std::string found = run("xdotool search --onlyvisible --name '^Salon$' 2>/dev/null");
        if (!found.empty()) id = std::to_string(std::strtoull(found.c_str(), nullptr, 10));
    }
    ASSERT_FALSE(id.empty()) << contentOf(dir / "window.txt");
    waitForRecorded(rec, "\nhash ");  // drawn, and a second of play recorded
    // Drags in the window's pixels (the whole picture at 1280x720): the tweezers, the
    // shower and the comb taken from their places and carried over the customer's head.
    int drops = 0;
    const auto drag = [&](int x0, int y0, int x1, int y1) {
        run("xdotool mousemove --window " + id + " " + std::to_string(x0) + " " +
            std::to_string(y0) + " mousedown 1");
        for (int i = 1; i <= 12; ++i) {
            run("xdotool mousemove --window " + id + " " + std::to_string(x0 + (x1 - x0) * i / 12) +
                " " + std::to_string(y0 + (y1 - y0) * i / 12));
            std::this_thread::sleep_for(40ms);
        }
        run("xdotool mouseup 1");
        waitForRecorded(rec, " mouse-up ", ++drops);  // the drop reached the game
    };
    drag(1140, 165, 560, 190);
    drag(100, 185, 640, 150);
    drag(1130, 360, 700, 210);
    // A trip to the background (minimised) and back.
    run("xdotool windowminimize --sync " + id + " 2>/dev/null");
    waitForRecorded(rec, "\nbackground ");
    run("xdotool windowactivate --sync " + id + " 2>/dev/null");
    waitForRecorded(rec, "\nforeground ");
    drag(1140, 165, 600, 230);
    waitForRecorded(rec, "\nhash ", 3);
    ::kill(pid, SIGTERM);  // the window closes
    ASSERT_EQ(waitFor(pid, 60s), 0) << contentOf(dir / "window.txt");

    const std::string text = contentOf(rec);
    const auto endAt = text.rfind("\nend ");
    ASSERT_NE(endAt, std::string::npos) << text.substr(0, 300);
    const std::string hash = text.substr(text.find(' ', endAt + 5) + 1, 16);
    std::istringstream lines(text);
    int pointers = 0, hashes = 0;
    std::set<std::string> durations;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("pointer ", 0) == 0) ++pointers;
        if (line.rfind("hash ", 0) == 0) ++hashes;
        if (line.rfind("frame ", 0) == 0) durations.insert(line.substr(line.rfind(' ') + 1));
    }
    EXPECT_GT(pointers, 40) << "the drags were recorded";
    EXPECT_NE(text.find("\nbackground "), std::string::npos);
    EXPECT_NE(text.find("\nforeground "), std::string::npos);
    EXPECT_GT(hashes, 2) << "a state hash every second";
    EXPECT_GT(durations.size(), 5u) << "the window's own frame times, not the fixed step";

    const pid_t replay = start({"--replay", rec.string(), "--data-dir", (dir / "replay").string()},
                               "", dir / "replay.txt");
    ASSERT_GT(replay, 0);
    EXPECT_EQ(waitFor(replay, 120s), 0) << contentOf(dir / "replay.txt");
    EXPECT_NE(contentOf(dir / "replay.txt").find("final state hash " + hash + ", as recorded"),
              std::string::npos)
        << contentOf(dir / "replay.txt") << "(the recording is kept in " << dir << ")";
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
