// The store is killed at random moments while it writes; every time it must come back
// holding exactly one frame's complete state, never older than a frame known committed.
// The tests run 250 rounds; SALON_PREFS_KILL_ROUNDS asks for another number (the long run:
// scripts/prefs_kill.sh).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "support/engine/temp_dir.h"

namespace {

using namespace eng;

constexpr int kKeys = 6;

// 250, or the number SALON_PREFS_KILL_ROUNDS gives (a whole positive number).
int rounds() {
    const char* asked = std::getenv("SALON_PREFS_KILL_ROUNDS");
    if (!asked || !*asked) return 250;
    char* end = nullptr;
    const long n = std::strtol(asked, &end, 10);
    if (*end != '\0' || n < 1 || n > 10'000'000) {
        ADD_FAILURE() << "SALON_PREFS_KILL_ROUNDS must be a whole number from 1 to 10000000, not \""
                      << asked << "\"";
        return 0;
    }
    return static_cast<int>(n);
}

std::string intKey(int i) {
    return "level" + std::to_string(i);
}

// Everything a frame writes is derived from its number, so a mix of two frames shows.
void writeFrame(Prefs& p, int frame) {
    p.setInt("frame", frame);
    for (int i = 0; i < kKeys; ++i) p.setInt(intKey(i), frame * (i + 1));
    p.setFloat("Sound", static_cast<float>(frame % 1000) / 1000.0f);
    p.setString("ImageName", "shot-" + std::to_string(frame) + std::string(frame % 97, '~'));
    // A key that exists only in odd frames, so deletions are part of the state too.
    if (frame % 2)
        p.setInt("odd", frame);
    else
        p.deleteKey("odd");
}

// Checks that the store holds the whole state of one frame; returns that frame (0: none).
int checkedFrame(const Prefs& p) {
    const int frame = p.getInt("frame");
    if (!p.hasKey("frame")) {
        EXPECT_FALSE(p.hasKey(intKey(0)));
        EXPECT_FALSE(p.hasKey("ImageName"));
        return 0;
    }
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(p.getInt(intKey(i)), frame * (i + 1)) << i;
    EXPECT_EQ(p.getFloat("Sound"), static_cast<float>(frame % 1000) / 1000.0f);
    EXPECT_EQ(p.getString("ImageName"),
              "shot-" + std::to_string(frame) + std::string(frame % 97, '~'));
    EXPECT_EQ(p.hasKey("odd"), frame % 2 == 1);
    if (frame % 2) {
        EXPECT_EQ(p.getInt("odd"), frame);
    }
    return frame;
}

// The writer: opens the store, goes on from the frame it finds and reports every frame
// that has been committed through the pipe, until it is killed.
[[noreturn]] void writer(const std::filesystem::path& dir, int reportFd) {
    World w;
    auto& p = prefs(w);
    if (!p.open(dir)) ::_exit(2);
    for (int frame = p.getInt("frame") + 1;; ++frame) {
        writeFrame(p, frame);
        w.step();
        if (p.pending()) ::_exit(3);
        if (::write(reportFd, &frame, sizeof frame) != sizeof frame) ::_exit(4);
    }
}

TEST(PrefsCrash, EveryKillLeavesExactlyOneCommittedFrame) {
    prefs_test::TempDir dir;
    std::mt19937 rng(20261223);
    // Most kills land while frames are being written; a few during opening and recovery.
    std::uniform_int_distribution<int> delayUs(0, 12000);
    const int roundCount = rounds();
    ASSERT_GT(roundCount, 0);
    int lastKnown = 0;  // the newest frame known committed: reported, or found after a kill
    int roundsWithProgress = 0;
    int roundsRun = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < roundCount; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int delay = delayUs(rng);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writer(dir.path, fds[1]);
        }
        ::close(fds[1]);
        int frame = 0;
        const int before = lastKnown;
        // Most rounds wait for the writer's first commit, so the kill lands among writes
        // however busy the machine is; every tenth kills at once, during opening and recovery.
        if (round % 10 != 0 && ::read(fds[0], &frame, sizeof frame) == sizeof frame)
            lastKnown = frame;
        const timespec pause{0, delay * 1000L};
        ::nanosleep(&pause, nullptr);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        while (::read(fds[0], &frame, sizeof frame) == sizeof frame) lastKnown = frame;
        ::close(fds[0]);
        roundsWithProgress += lastKnown > before;

        World w;
        auto& p = prefs(w);
        ASSERT_TRUE(p.open(dir.path));
        for (const auto& m : w.log().messages()) ADD_FAILURE() << m;
        const int found = checkedFrame(p);
        // Committed is kept; at most the frame in flight at the kill was committed unreported.
        EXPECT_GE(found, lastKnown);
        EXPECT_LE(found, lastKnown + 1);
        lastKnown = found;
        ++roundsRun;
        if (::testing::Test::HasFailure()) break;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "crash test: %d of %d rounds, %d frames committed, %d rounds made progress, %s, %.2f s\n",
        roundsRun, roundCount, lastKnown, roundsWithProgress,
        ::testing::Test::HasFailure() ? "a state was lost" : "no state lost", seconds);
    EXPECT_GT(roundsWithProgress, roundCount / 2) << "most kills should land while writing";
}

}  // namespace
