// The salon command as a process: SIGINT and SIGTERM stop a headless run cleanly, and an
// output it was asked for that cannot be written (the log, the standard output) ends it with
// exit 6 and the system's reason.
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

#include "frontend/image.h"

#ifndef SALON_EXE
#error "SALON_EXE names the salon command to run"
#endif

// POSIX leaves it to the program to declare this; it hands the test's own environment on to the
// child.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct ScratchDir {
    // The process id and the test's name keep tests that run side by side apart.
    fs::path path = fs::temp_directory_path() /
                    (std::string("salon-process-")
                         .append(std::to_string(::getpid()))
                         .append("-")
                         .append(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    ScratchDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        // The form with an error code does not throw, which matters in a destructor: an exception
        // leaving it would end the test program.
        fs::remove_all(path, ec);
    }
};

std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where the child's standard output goes.
enum class Stdout { File, DevFull, Closed };

// A running salon command.
class SalonProcess {
  public:
    SalonProcess(std::vector<std::string> args, const fs::path& dir, Stdout out = Stdout::File)
        : outFile_(dir / "stdout.txt"), errFile_(dir / "stderr.txt") {
        // By convention the first argument is the program's own name. It goes in before the
        // pointers below are taken, because inserting can move the strings and leave the pointers
        // stale.
        args.insert(args.begin(), SALON_EXE);
        // posix_spawn wants writable strings and a null pointer at the end; args is a copy owned
        // by the constructor, so the pointers stay good until the child has started.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 1 is standard output. For Closed the child starts without one, so its writes
        // fail with "Bad file descriptor"; with /dev/full they fail as on a full disk.
        if (out == Stdout::Closed)
            posix_spawn_file_actions_addclose(&actions, 1);
        else
            posix_spawn_file_actions_addopen(
                &actions, 1, out == Stdout::DevFull ? "/dev/full" : outFile_.c_str(),
                O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Standard error goes to a file that err() reads back. It is emptied at each start, so in
        // a shared folder a run shows only its own messages.
        posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn returns 0 on success and otherwise an error number, so the result itself is
        // the check.
        spawned_ = posix_spawn(&pid_, SALON_EXE, &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~SalonProcess() {
        // A child whose status was never collected is killed and waited for, so neither a running
        // process nor a zombie is left. Once the status is known, the system may give the id to
        // another process, and it must not be signalled again.
        if (spawned_ && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool spawned() const { return spawned_; }
    // Call it only when spawned() is true and before exitCode has returned a code: pid_ starts at
    // -1, which kill takes to mean every process it may signal.
    void signal(int sig) { ::kill(pid_, sig); }
    // The exit code, or nothing when it did not exit on its own within `limit` (it is then
    // killed).
    std::optional<int> exitCode(std::chrono::seconds limit = 60s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        int st = 0;
        // With WNOHANG, waitpid returns 0 while the child is still running, so the loop can keep
        // an eye on the time.
        while (::waitpid(pid_, &st, WNOHANG) == 0) {
            // Leaves status_ unset, so the kill itself comes from the destructor.
            if (std::chrono::steady_clock::now() > end) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
        status_ = st;
        // An end by a signal is given as a negative number, so a child killed by SIGKILL gives -9
        // and cannot be mistaken for an exit code.
        if (!WIFEXITED(st)) return -WTERMSIG(st);
        return WEXITSTATUS(st);
    }
    std::string err() const { return contentOf(errFile_); }

  private:
    fs::path outFile_, errFile_;
    pid_t pid_ = -1;
    bool spawned_ = false;
    std::optional<int> status_;
};

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search goes on one character after each match, so overlapping matches count too: "aa" is
    // in "aaa" twice.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(StopSignals, EndAHeadlessRunAfterItsFrameWith128PlusTheSignal) {
    struct Case {
        int signal;
        const char* name;
        int code;
    };
    // The codes are 128 plus the signal's number: 128 + 15 = 143 for SIGTERM and 128 + 2 = 130 for
    // SIGINT.
    for (const Case c : {Case{SIGTERM, "SIGTERM", 143}, Case{SIGINT, "SIGINT", 130}}) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        const fs::path data = scratch.path / "data";
        // The run is asked for 100000 seconds so that the signal, not the end of its time, is what
        // stops it.
        SalonProcess salon(
            {"--headless", "--scene", "Customer1", "--seconds", "100000", "--data-dir",
             data.string(), "--shots", (scratch.path / "shots").string()},
            scratch.path);
        ASSERT_TRUE(salon.spawned());
        // Running once the first screenshot is out.
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (!fs::exists(scratch.path / "shots" / "shot_0001.png") &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(20ms);
        salon.signal(c.signal);
        // A positive code shows that the program caught the signal and exited by itself; had the
        // signal killed it, SIGTERM would give -15.
        EXPECT_EQ(salon.exitCode(), c.code) << salon.err();
        const std::string log = contentOf(data / "log.txt");
        EXPECT_NE(log.find(std::string("salon: stopped by ").append(c.name).append(" after ")),
                  std::string::npos)
            << log;
        // Every screenshot that has its name is whole, and nothing half-written is left.
        for (const auto& e : fs::directory_iterator(scratch.path / "shots"))
            EXPECT_EQ(e.path().filename().string().rfind("shot_", 0), 0u) << e.path();
    }
}

TEST(Outputs, AKillDuringScreenshotsLeavesOnlyWholePicturesUnderTheirNames) {
    ScratchDir scratch;
    const fs::path shots = scratch.path / "shots";
    // Killed at a few moments: just after a picture appeared, and while the next is written.
    for (const auto wait : {0ms, 7ms, 23ms}) {
        SCOPED_TRACE(wait.count());
        // Pictures left by the round before would satisfy the wait below at once, before the new
        // run had written any.
        fs::remove_all(shots);
        SalonProcess salon(
            {"--headless", "--scene", "Customer1", "--seconds", "100000", "--data-dir",
             (scratch.path / "data").string(), "--shots", shots.string()},
            scratch.path);
        ASSERT_TRUE(salon.spawned());
        const auto end = std::chrono::steady_clock::now() + 60s;
        while (!fs::exists(shots / "shot_0002.png") && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(2ms);
        std::this_thread::sleep_for(wait);
        salon.signal(SIGKILL);
        // SIGKILL cannot be caught, so no cleaning up can have run, and the pictures must be whole
        // by the way they are written.
        EXPECT_EQ(salon.exitCode(), -SIGKILL);
        int whole = 0;
        for (const auto& e : fs::directory_iterator(shots)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("shot_", 0) != 0) continue;  // a temporary file, never a shot's name
            frontend::Image img;
            std::string error;
            EXPECT_TRUE(frontend::readPng(e.path().string(), img, error)) << error;
            ++whole;
        }
        // The second picture was waited for, so two must be there; without this count an empty
        // folder would pass the loop.
        EXPECT_GE(whole, 2);
    }
}

TEST(Outputs, ALogOrStandardOutputThatCannotBeWrittenEndsTheRunWithExit6AndTheReason) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        Stdout out;
        std::string message;  // once on stderr
    };
    ScratchDir scratch;
    const std::string data = (scratch.path / "data").string();
    // The two log cases fail at different moments: /dev/full opens and fails when written to,
    // while the file in the absent folder cannot be opened, and the messages differ accordingly.
    const Case cases[] = {
        {"a log on a full disk",
         {"--headless", "--scene", "Demo", "--frames", "5", "--log", "/dev/full"},
         Stdout::File,
         "salon: cannot write the log file '/dev/full': No space left on device\n"},
        {"a log in a folder that is not there",
         {"--headless", "--scene", "Demo", "--frames", "5", "--log", "/nonexistent/log.txt"},
         Stdout::File,
         "salon: cannot write '/nonexistent/log.txt': No such file or directory\n"},
        {"a full standard output",
         {"--list-scenes"},
         Stdout::DevFull,
         "salon: cannot write the standard output: No space left on device\n"},
        {"a closed standard output",
         {"--list-scenes"},
         Stdout::Closed,
         "salon: cannot write the standard output: Bad file descriptor\n"},
        {"help on a full standard output",
         {"--help"},
         Stdout::DevFull,
         "salon: cannot write the standard output: No space left on device\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", data});
        SalonProcess salon(args, scratch.path, c.out);
        ASSERT_TRUE(salon.spawned());
        EXPECT_EQ(salon.exitCode(), 6) << salon.err();
        // Each message ends in a newline, so the system's reason must close the line, and a count
        // of 1 also fails a run that repeats itself.
        EXPECT_EQ(occurrences(salon.err(), c.message), 1u) << salon.err();
    }
}

}  // namespace
