// The monkey: its invariants catch what they are about on a real level, and a monkey run of
// the salon command plays a level, repeats itself for one seed and changes with another.
#include "app/monkey/monkey.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/monkey/invariants.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/ui/picture.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/customer_manager.h"
#include "game/ui/idle_hand.h"
#include "in_process_salon.h"
#include "scenes/level_scenes.h"

namespace {

namespace fs = std::filesystem;

// Tests the monkey at three depths. Level steps a world and asks its Invariants after each frame,
// so a test can spoil the world and read the breach that is named. The seed test drives a Monkey
// by hand on an empty world and compares where its pointer events fall. The run tests play the
// whole command, either in this process through salon() or as child processes through SalonProcess
// when several must run at once. Frame counts are written as 60 to a second of game time.
struct Level {
    eng::World w{eng::WorldConfig{1}};
    frontend::Invariants invariants;
    explicit Level(const char* scene) {
        eng::setUpEngine(w);
        scenes::registerLevelScenes(w.scenes());
        // An EXPECT because the fatal ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(w.loadSceneNow(scene));
    }
    // Runs `frames` frames; the first breach, or "".
    std::string run(int frames) {
        // Stops at the first breach and leaves the world at that frame. `invariants` lives as long
        // as the Level, so a later call goes on with the times and tasks already counted.
        for (int i = 0; i < frames; ++i) {
            w.step();
            if (auto b = invariants.afterFrame(w)) return *b;
        }
        return "";
    }
};

TEST(MonkeyInvariants, AnUntouchedLevelBreaksNone) {
    for (const char* scene : {"Customer1", "Customer2"}) {
        SCOPED_TRACE(scene);
        Level l(scene);
        // 720 frames are 12 s, longer than the 3 s limit on the time scale and the 8 s limit on
        // unreachable tools, so both had time to fire.
        EXPECT_EQ(l.run(60 * 12), "");
        std::set<std::uint64_t> pending;
        EXPECT_EQ(frontend::treeBreach(l.w, pending), std::nullopt);
    }
}

TEST(MonkeyInvariants, EachBreachIsNamed) {
    // `breakIt` spoils the level once, `frames` is how long it then runs, and `says` is the exact
    // breach, or "" when none may be reported.
    struct Case {
        const char* name;
        std::function<void(eng::World&)> breakIt;
        int frames;
        const char* says;
    };
    // The lengths lie just past or inside the limits: 190 frames are about 3.2 s, over the 3 s
    // allowed, 120 frames are 2 s and still allowed, and 540 frames are 9 s, over the 8 s for
    // tools.
    const std::vector<Case> cases{
        {"time scale left at 0", [](eng::World& w) { w.time().setTimeScale(0); }, 60 * 3 + 10,
         "the time scale is 0.000000 for more than 3 s of real time"},
        {"time scale 0.5 set back in time", [](eng::World& w) { w.time().setTimeScale(0.5f); },
         60 * 2, ""},
        {"a task finished twice",
         [](eng::World& w) {
             // The finished task is told by its log line, so writing the line twice in one visit
             // is enough for the breach.
             w.log().write("Twing_Leaf_Clean is Complete!");
             w.log().write("Twing_Leaf_Clean is Complete!");
         },
         1, "the task Twing_Leaf_Clean was finished twice"},
        {"the bar over full",
         [](eng::World& w) {
             // If the bar were gone nothing would be spoilt, and the case would fail for want of
             // its message.
             if (auto* bar = w.findComponent<game::Customer_Manager>()->fillbar.get())
                 bar->fillAmount = 1.25f;
         },
         1, "the progress bar's fill is 1.250000"},
        {"no tool waits for the player",
         [](eng::World& w) {
             // An entry may be empty, hence the check. With each of the tools disabled the player
             // has nothing to pick up, and the 8 s begin to count.
             for (const auto& t : w.findComponent<game::IdleHand>(true)->tools)
                 if (auto* d = t.get()) d->setEnabled(false);
         },
         60 * 9,
         "no tool or button of the task Twing_Leaf_Clean can be reached for 8 s of game time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level l("Customer1");
        l.w.step();
        c.breakIt(l.w);
        // Since run() returns the first breach, equality also shows that no other invariant fired
        // before the expected one.
        EXPECT_EQ(l.run(c.frames), c.says);
    }
}

// A short break holds the time scale at 0 and waits in real time; an app-open ad shown over
// it held the game for longer than 3 s, and the monkey called that a breach.
TEST(MonkeyInvariants, TimeTheGameIsHeldDoesNotCountForTheTimeScale) {
    Level l("Customer1");
    l.w.step();
    l.w.time().setTimeScale(0);
    l.w.setHeld(true);
    // 300 frames at time scale 0 would be well past the 3 s limit if held time counted.
    EXPECT_EQ(l.run(60 * 5), "") << "a full-screen ad over the game for 5 s";
    l.w.setHeld(false);
    // Counting from the release, 170 frames are about 2.8 s and pass; the 20 below make 190, about
    // 3.2 s, and breach. Had the held frames counted, this call would already fail.
    EXPECT_EQ(l.run(60 * 2 + 50), "");
    EXPECT_EQ(l.run(20), "the time scale is 0.000000 for more than 3 s of real time");
}

TEST(MonkeyInvariants, TheSameTaskMayFinishAgainInANewVisitOfTheLevel) {
    Level l("Customer1");
    l.w.log().write("Twing_Leaf_Clean is Complete!");
    // This frame lets the invariants see the first finish while the old visit still lasts.
    EXPECT_EQ(l.run(1), "");
    l.w.loadScene("Customer1");
    // These frames let the requested load take effect, so that the line written next belongs to
    // the new visit and is not a second finish in the old one.
    EXPECT_EQ(l.run(2), "");
    l.w.log().write("Twing_Leaf_Clean is Complete!");
    EXPECT_EQ(l.run(1), "");
}

// Neighbouring seeds are as different as any two: seed 6 once replayed most of seed 5's
// drags a few frames late. (On an empty screen every gesture is a pure draw of the seed's.)
TEST(MonkeyMoves, NeighbouringSeedsShareNoMove) {
    // Collects the distinct positions of the pointer events that one seed queues in 7200 frames, 2
    // minutes of play.
    auto moves = [](std::uint64_t seed) {
        eng::World w{eng::WorldConfig{1}};
        eng::setUpEngine(w);
        frontend::Monkey monkey(w, seed, {});
        std::set<std::pair<float, float>> at;
        for (int frame = 0; frame < 60 * 120; ++frame) {
            monkey.beforeFrame();
            // Read between beforeFrame(), which queues the events, and step(), which takes them.
            for (const eng::RawPointerEvent& e : w.system<eng::InputSystem>().queued())
                at.emplace(e.position.x, e.position.y);
            w.step();
        }
        return at;
    };
    // Compares seeds 1 with 2, 5 with 6 and 41 with 42.
    for (std::uint64_t seed : {1u, 5u, 41u}) {
        SCOPED_TRACE(seed);
        const auto a = moves(seed), b = moves(seed + 1);
        // A monkey that hardly moved would share nothing with its neighbour and pass for no
        // reason.
        ASSERT_GT(a.size(), 1000u);
        std::vector<std::pair<float, float>> both;
        // Needs sorted ranges, which std::set gives. Floats are compared exactly, so near misses
        // do not count as shared.
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
        EXPECT_EQ(both.size(), 0u);
    }
}

struct Played {
    int code = -1;
    std::string out, err, log;
};

// Gives "" for a file that cannot be opened, so a missing log shows up as an empty one.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plays the command in this process with a data folder and log of its own. `name` keeps the plays
// of one test process apart; the log has to be read before the folder is removed.
Played salon(const std::vector<std::string>& args, const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("salon_monkey_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> all{"--data-dir", (dir / "data").string(), "--log",
                                 (dir / "log.txt").string()};
    all.insert(all.end(), args.begin(), args.end());
    const auto run = app_testing::runSalonInProcess(all);
    Played r;
    r.code = run.code;
    r.out = run.out;
    r.err = run.err;
    r.log = readAll(dir / "log.txt");
    fs::remove_all(dir);
    return r;
}

// The log without its data folder's name (photos name it).
std::string withoutStamps(const std::string& log) {
    // Drops the whole line, not just the name in it: the folders of plays "a" and "b" differ, so
    // such lines would differ even for the same seed.
    std::string s;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find("salon_monkey_") == std::string::npos) s += line + "\n";
    return s;
}

TEST(MonkeyRun, PlaysALevelHeadlessAndSaysWhatItDid) {
    const Played r = salon({"--monkey", "30", "--scene", "Customer2", "--seed", "5"}, "plays");
    ASSERT_EQ(r.code, frontend::kExitOk) << r.err;
    // 30 s at 60 frames a second make 1800 frames. The text ends at the bracket, so the tally
    // after it is left open.
    EXPECT_NE(r.out.find("salon: monkey: seed 5, 1800 frames, 30 s of game time, no breach ("),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("tap "), std::string::npos) << r.out;
}

TEST(MonkeyRun, OneSeedPlaysTheSameAndAnotherSeedOtherwise) {
    const std::vector<std::string> base{"--monkey", "20", "--scene", "Customer1", "--seed"};
    // `base` ends with "--seed", so the seed must be the next argument added.
    auto with = [&](const char* seed) {
        auto a = base;
        a.push_back(seed);
        return a;
    };
    // Each play has its own name and so its own folder; the first two share seed 3.
    const Played a = salon(with("3"), "a"), b = salon(with("3"), "b"), c = salon(with("4"), "c");
    ASSERT_EQ(a.code, frontend::kExitOk) << a.err;
    EXPECT_EQ(withoutStamps(a.log), withoutStamps(b.log));
    EXPECT_NE(withoutStamps(a.log), withoutStamps(c.log));
}

// A salon command started in a folder of its own (its data, log and standard error there),
// running beside the test.
class SalonProcess {
  public:
    // `args` is taken by value because argv points into its strings, which must be writable and
    // stay alive until the spawn.
    SalonProcess(std::vector<std::string> args, const fs::path& dir) : err_(dir / "stderr.txt") {
        fs::create_directories(dir);
        // Done before argv is filled: inserting moves the strings and would leave earlier pointers
        // dangling.
        args.insert(args.begin(), {SALON_EXE, "--data-dir", (dir / "data").string(), "--log",
                                   (dir / "log.txt").string()});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        // posix_spawn finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Carried out in the child, so the test's own output is untouched: descriptor 1 is
        // discarded and descriptor 2 goes to the file that err() reads.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // posix_spawn returns an error number, 0 for success; pid_ is used only when this
        // succeeded.
        spawned_ = posix_spawn(&pid_, SALON_EXE, &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    // A copy would wait for the same child a second time.
    SalonProcess(const SalonProcess&) = delete;
    SalonProcess& operator=(const SalonProcess&) = delete;
    ~SalonProcess() {
        // Reaps a child that no one asked about, for instance after a failed assertion; this
        // blocks until it ends.
        if (spawned_ && !waited_) ::waitpid(pid_, nullptr, 0);
    }
    // Waits for it; its exit code (-1 when it did not start or did not exit on its own).
    int exitCode() {
        if (!spawned_) return -1;
        int st = 0;
        // To be called once: the wait reaps the child, so a second call has nothing to wait for
        // and gives -1. A child killed by a signal also gives -1.
        waited_ = true;
        if (::waitpid(pid_, &st, 0) != pid_ || !WIFEXITED(st)) return -1;
        return WEXITSTATUS(st);
    }
    std::string err() const { return readAll(err_); }

  private:
    fs::path err_;
    pid_t pid_ = -1;
    bool spawned_ = false, waited_ = false;
};

// The state hash of every frame: the same for one seed (so two builds can be compared line
// by line), another for another seed, one line a frame. The three plays run side by side.
TEST(MonkeyRun, WritesTheStateHashOfEveryFrame) {
    const fs::path dir = fs::temp_directory_path() / ("salon_hashes_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Play {
        const char* seed;
        const char* name;
    };
    const std::vector<Play> plays{{"2", "a"}, {"2", "b"}, {"3", "c"}};
    // Pointers, because a SalonProcess can be neither copied nor moved. All are started before the
    // first is waited for, which is what makes them run side by side.
    std::vector<std::unique_ptr<SalonProcess>> running;
    for (const Play& p : plays)
        running.push_back(std::make_unique<SalonProcess>(
            std::vector<std::string>{"--monkey", "5", "--scene", "Customer3", "--seed", p.seed,
                                     "--hashes", (dir / p.name).string()},
            dir / (std::string(p.name) + "_run")));
    std::vector<std::string> hashes;
    for (std::size_t i = 0; i < plays.size(); ++i) {
        // The wait comes before the hash file is read, as the file is sure to be complete only
        // once its process has ended.
        EXPECT_EQ(running[i]->exitCode(), frontend::kExitOk) << running[i]->err();
        hashes.push_back(readAll(dir / plays[i].name));
    }
    const std::string &a = hashes[0], &b = hashes[1], &c = hashes[2];
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // 5 s at 60 frames a second make 300 frames, one line each.
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 300);
    EXPECT_EQ(a.substr(0, 2), "1 ");
    // The first line is "1 " and a hash of 16 characters, which puts the line's end at index 18.
    EXPECT_EQ(a.find('\n'), 2u + 16u);
    // The folder "no" does not exist, so the hash file cannot be created in it.
    const Played bad = salon({"--monkey", "1", "--hashes", (dir / "no" / "such").string()}, "bad");
    EXPECT_EQ(bad.code, frontend::kExitIo);
    EXPECT_NE(bad.err.find("cannot write the state hashes"), std::string::npos) << bad.err;
    fs::remove_all(dir);
}

TEST(MonkeyRun, RefusesBadOptions) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Covers lengths that are no positive number, --window and --hashes without --monkey, and
    // options that cannot go with a monkey run. The message must name the option given beside
    // each.
    for (const Case& c : std::vector<Case>{
             {{"--monkey", "nan"}, "--monkey"},
             {{"--monkey", "0"}, "--monkey"},
             {{"--window"}, "--window"},
             {{"--monkey", "5", "--window", "--headless"}, "--headless"},
             {{"--monkey", "5", "--seconds", "3"}, "--seconds"},
             {{"--monkey", "5", "--autoplay"}, "--autoplay"},
             {{"--hashes", "h.txt"}, "--hashes"},
         }) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const Played r = salon(c.args, "bad");
        EXPECT_EQ(r.code, frontend::kExitUsage);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
