// The store on a failing disk. Every read, write, sync, lock, truncation and size query that
// the game's writes through a level make is failed in turn, once each with an I/O error, and
// the writes also with a full disk, the locks with a busy file (what a disk and a lock can
// answer; a read never answers "busy"). After each fault the game goes on; the file, opened as a
// crash right after the fault would leave it and again once the game has closed the store, holds
// exactly one committed state: the last one committed or the one in flight, never a mix of
// two, never less than was committed, and in the end everything the game set.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "faulty_vfs.h"
#include "support/engine/temp_dir.h"

namespace {

using namespace eng;
using prefs_test::Fault;
using prefs_test::FaultyVfs;
using prefs_test::FileOp;
using prefs_test::TempDir;
namespace fs = std::filesystem;

using State = std::map<std::string, Prefs::Value>;
using Frame = std::vector<std::pair<std::string, Prefs::Value>>;

struct Play {
    const char* name;
    State before;               // what the file holds when the game starts
    std::vector<Frame> frames;  // what the game sets, frame by frame
};

// The game's writes as the bot makes them: a first launch through the first level (the
// sound manager's first start, the level map, the photo, leaving the finished level, the
// map again), and a returning player's second level.
const std::vector<Play>& plays() {
    static const std::vector<Play> list = {
        {"first launch, first level",
         {},
         {{{"Sound", 1.0f}, {"Music", 1.0f}},
          {{"level0", 1}},
          {{"ImageName", std::string("Salon_2026-01-01_10-05-36")}},
          {{"Customer1", 1}, {"level1", 1}, {"Unlock", 1}},
          {{"level0", 1}}}},
        {"second level",
         {{"Sound", 0.5f},
          {"Music", 0.25f},
          {"level0", 1},
          {"level1", 1},
          {"Customer1", 1},
          {"Unlock", 1},
          {"ImageName", std::string("Salon_2026-01-01_10-05-36")}},
         {{{"level0", 1}},
          {{"ImageName", std::string("Salon_2026-01-01_10-12-03")}},
          {{"Customer2", 1}, {"level2", 1}, {"Unlock", 2}},
          {{"level0", 1}}}},
    };
    return list;
}

// Every key the play touches, with a value of its type.
State keysOf(const Play& play) {
    State keys = play.before;
    for (const Frame& f : play.frames)
        for (const auto& [key, value] : f) keys.insert_or_assign(key, value);
    return keys;
}

State stateOf(const Prefs& p, const State& keys) {
    State s;
    for (const auto& [key, sample] : keys) {
        if (!p.hasKey(key)) continue;
        if (std::holds_alternative<int>(sample))
            s.emplace(key, p.getInt(key));
        else if (std::holds_alternative<float>(sample))
            s.emplace(key, p.getFloat(key));
        else
            s.emplace(key, p.getString(key));
    }
    return s;
}

std::string describe(const State& s) {
    std::string out = "{";
    for (const auto& [key, value] : s) {
        out.append(" ").append(key).append("=");
        if (const int* i = std::get_if<int>(&value))
            out += std::to_string(*i);
        else if (const float* f = std::get_if<float>(&value))
            out += std::to_string(*f);
        else
            out += std::get<std::string>(value);
    }
    return out + " }";
}

void seed(const fs::path& dir, const State& state) {
    if (state.empty()) return;
    World w;
    auto& p = prefs(w);
    ASSERT_TRUE(p.open(dir));
    for (const auto& [key, value] : state) {
        if (const int* i = std::get_if<int>(&value))
            p.setInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            p.setFloat(key, *f);
        else
            p.setString(key, std::get<std::string>(value));
    }
    w.step();
}

void apply(Prefs& p, const Frame& frame) {
    for (const auto& [key, value] : frame) {
        if (const int* i = std::get_if<int>(&value))
            p.setInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            p.setFloat(key, *f);
        else
            p.setString(key, std::get<std::string>(value));
    }
}

// The store's files as a crash at this moment would leave them (the shared-memory index is
// rebuilt from the log by whoever opens the file next).
void copyAsCrashLeavesIt(const fs::path& from, const fs::path& to) {
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path file = from / (std::string(Prefs::kFileName) + suffix);
        std::error_code ec;
        if (fs::exists(file, ec))
            fs::copy_file(file, to / file.filename(), fs::copy_options::overwrite_existing, ec);
    }
}

// What the store holds when opened again with nothing failing (nullopt: it did not open).
std::optional<State> reopened(const fs::path& dir, const State& keys, std::string& log) {
    World w;
    auto& p = prefs(w);
    const bool opened = p.open(dir);
    for (const auto& m : w.log().messages()) log += m + "\n";
    if (!opened) return std::nullopt;
    return stateOf(p, keys);
}

struct Outcome {
    bool faulted = false;  // the fault's call was made
    int statesLost = 0;    // checks that found a mix, an older state or lost progress
};

// Plays `play` with `fault` armed, checks the file as a crash right after the fault would
// leave it, and, once the game has closed the store, that it holds everything the game set.
// A fault that sticks lasts until the play's last frame; then the disk works again for one
// more frame, in which the store must catch up (one that has not come by then comes while
// the store closes, and lasts). Only a store that could not open at all
// (the disk failing whenever it was tried) is left holding what it held before; a fault that
// comes once must not keep it from opening.
Outcome playWithFault(FaultyVfs& vfs, const Play& play, const Fault& fault) {
    Outcome out;
    TempDir dir, crash;
    std::string gameLog;  // what the store reported during the play
    seed(dir.path, play.before);
    const State keys = keysOf(play);
    const auto check = [&](const fs::path& where, const std::vector<State>& allowed,
                           const char* when) {
        std::string log;
        const std::optional<State> found = reopened(where, keys, log);
        bool ok = false;
        for (const State& s : allowed) ok = ok || (found && *found == s);
        std::error_code ec;
        const bool movedAside =
            fs::exists(where / (std::string(Prefs::kFileName) + ".corrupt"), ec);
        if (!ok || movedAside) {
            ++out.statesLost;
            std::string want;
            for (const State& s : allowed) want += "\n  " + describe(s);
            ADD_FAILURE() << when << ": the store holds "
                          << (found ? describe(*found) : std::string("nothing (did not open)"))
                          << (movedAside ? " and the file was moved aside" : "")
                          << ", expected one of:" << want << "\nthe play's log:\n"
                          << gameLog << "the log of opening it again:\n"
                          << log;
        }
    };

    vfs.arm(fault);
    State committed = play.before;  // the newest state known to be in the file
    State game;                     // what the game holds
    bool opened = false;
    {
        World w;
        auto& p = prefs(w);
        opened = p.open(dir.path);
        const auto logged = [&] {
            gameLog.clear();
            for (const auto& m : w.log().messages()) gameLog += m + "\n";
        };
        logged();
        game = stateOf(p, keys);
        if (opened) committed = game;
        bool crashChecked = false;
        const auto afterFault = [&](const State& inFlight) {
            if (crashChecked || vfs.failed() == 0) return;
            crashChecked = true;
            out.faulted = true;
            logged();
            vfs.pause(true);
            copyAsCrashLeavesIt(dir.path, crash.path);
            check(crash.path, {committed, inFlight}, "opened as a crash after the fault left it");
            vfs.pause(false);
        };
        afterFault(game);
        for (const Frame& frame : play.frames) {
            apply(p, frame);
            game = stateOf(p, keys);
            w.step();
            afterFault(game);
            if (!p.pending() && p.backing() == PrefsBacking::File) committed = game;
        }
        if (fault.sticks && vfs.failed() > 0) {
            out.faulted = true;
            vfs.disarm();
            w.step();
        }
        p.close();
        afterFault(game);
        logged();
    }
    out.faulted = out.faulted || vfs.failed() > 0;
    vfs.disarm();
    check(dir.path, {opened || !fault.sticks ? game : play.before},
          "opened once the game had closed it");
    return out;
}

struct ErrorKind {
    const char* name;
    int code;              // 0: the I/O error of the call's kind
    std::set<FileOp> ops;  // the calls that can answer it
};

int ioErrorOf(FileOp op) {
    switch (op) {
        case FileOp::Read:
            return SQLITE_IOERR_READ;
        case FileOp::Write:
            return SQLITE_IOERR_WRITE;
        case FileOp::Sync:
            return SQLITE_IOERR_FSYNC;
        case FileOp::Lock:
            return SQLITE_IOERR_LOCK;
        case FileOp::ShmLock:
            return SQLITE_IOERR_SHMLOCK;
        case FileOp::Truncate:
            return SQLITE_IOERR_TRUNCATE;
        case FileOp::FileSize:
            return SQLITE_IOERR_FSTAT;
        case FileOp::Count:
            break;
    }
    return SQLITE_IOERR;
}

TEST(PrefsFaults, EveryFailedCallOfALevelsWritesLeavesOneCommittedStateAndLosesNothing) {
    FaultyVfs vfs;
    const ErrorKind errors[] = {
        {"I/O error",
         0,
         {FileOp::Read, FileOp::Write, FileOp::Sync, FileOp::Lock, FileOp::ShmLock,
          FileOp::Truncate, FileOp::FileSize}},
        {"disk full", SQLITE_FULL, {FileOp::Write, FileOp::Sync, FileOp::Truncate}},
        {"busy", SQLITE_BUSY, {FileOp::Lock, FileOp::ShmLock}}};
    long injected = 0, runs = 0, lost = 0;
    for (const Play& play : plays()) {
        // How many calls of each kind the play makes when nothing fails.
        vfs.disarm();
        {
            TempDir dir;
            seed(dir.path, play.before);
            vfs.disarm();
            World w;
            auto& p = prefs(w);
            ASSERT_TRUE(p.open(dir.path));
            for (const Frame& frame : play.frames) {
                apply(p, frame);
                w.step();
            }
            p.close();
        }
        std::vector<long> calls;
        for (int op = 0; op < static_cast<int>(FileOp::Count); ++op)
            calls.push_back(vfs.calls(static_cast<FileOp>(op)));
        for (int op = 0; op < static_cast<int>(FileOp::Count); ++op) {
            for (const ErrorKind& error : errors) {
                if (!error.ops.contains(static_cast<FileOp>(op))) continue;
                for (long n = 1; n <= calls[static_cast<std::size_t>(op)]; ++n)
                    for (const bool sticks : {false, true}) {
                        const Fault fault{
                            static_cast<FileOp>(op), n,
                            error.code ? error.code : ioErrorOf(static_cast<FileOp>(op)), sticks};
                        SCOPED_TRACE(std::string(play.name) + ": " + error.name + " on " +
                                     prefs_test::opName(fault.op) + " " + std::to_string(n) +
                                     " of " + std::to_string(calls[static_cast<std::size_t>(op)]) +
                                     (sticks ? " and every one after" : ""));
                        const Outcome o = playWithFault(vfs, play, fault);
                        ++runs;
                        injected += o.faulted;
                        lost += o.statesLost;
                    }
            }
        }
    }
    std::printf("fault sweep: %ld plays, %ld faults injected, %ld states lost\n", runs, injected,
                lost);
    EXPECT_GT(injected, 0);
}

// A store the game wrote and closed: level0 = 1, Sound = 0.5.
void writeStore(const fs::path& dir) {
    seed(dir, {{"level0", 1}, {"Sound", 0.5f}});
}

bool logHas(World& w, std::string_view part) {
    for (const auto& m : w.log().messages())
        if (m.find(part) != std::string::npos) return true;
    return false;
}

// The calls of each kind that opening the store writeStore() made takes.
std::vector<long> callsOfOpening(FaultyVfs& vfs) {
    TempDir dir;
    writeStore(dir.path);
    vfs.disarm();
    World w;
    EXPECT_TRUE(prefs(w).open(dir.path));
    std::vector<long> calls;
    for (int op = 0; op < static_cast<int>(FileOp::Count); ++op)
        calls.push_back(vfs.calls(static_cast<FileOp>(op)));
    return calls;
}

// Each call that opening a store makes, failed once: a page the disk could not read once was
// taken for damage and the player's file moved aside; any other failure left the whole run
// in memory, its progress never saved.
TEST(PrefsFaults, AFaultWhileOpeningIsTriedAgainAndTheStoreOpensWithWhatItHeld) {
    FaultyVfs vfs;
    const std::vector<long> calls = callsOfOpening(vfs);
    for (int op = 0; op < static_cast<int>(FileOp::Count); ++op) {
        for (long n = 1; n <= calls[static_cast<std::size_t>(op)]; ++n) {
            const FileOp kind = static_cast<FileOp>(op);
            SCOPED_TRACE(std::string(prefs_test::opName(kind)) + " " + std::to_string(n));
            TempDir dir;
            writeStore(dir.path);
            vfs.arm({kind, n, ioErrorOf(kind)});
            World w;
            auto& p = prefs(w);
            EXPECT_TRUE(p.open(dir.path));
            EXPECT_EQ(vfs.failed(), 1);
            EXPECT_EQ(p.backing(), PrefsBacking::File);
            EXPECT_EQ(p.getInt("level0"), 1);
            EXPECT_EQ(p.getFloat("Sound"), 0.5f);
            EXPECT_TRUE(logHas(w, "opened at attempt 2")) << "the failure is still told";
            EXPECT_FALSE(fs::exists(dir.path / (std::string(Prefs::kFileName) + ".corrupt")));
            p.setInt("level1", 1);
            w.step();
            EXPECT_FALSE(p.pending());
        }
    }
}

// A disk that fails from some call on, every time: the store gives up after its attempts and
// the game goes on in memory, the file left as it was (never moved aside as damaged, as a
// page that could not be read was) for the next run.
TEST(PrefsFaults, ADiskThatKeepsFailingWhileOpeningLeavesTheFileAsItWas) {
    FaultyVfs vfs;
    const std::vector<long> calls = callsOfOpening(vfs);
    for (int op = 0; op < static_cast<int>(FileOp::Count); ++op) {
        const FileOp kind = static_cast<FileOp>(op);
        const bool lock = kind == FileOp::Lock || kind == FileOp::ShmLock;
        for (const int code : {ioErrorOf(kind), lock ? SQLITE_BUSY : 0}) {
            for (long n = 1; code && n <= calls[static_cast<std::size_t>(op)]; ++n) {
                SCOPED_TRACE(std::string(prefs_test::opName(kind)) + " " + std::to_string(n) +
                             " on, " + sqlite3_errstr(code));
                TempDir dir;
                writeStore(dir.path);
                const fs::path file = dir.path / Prefs::kFileName;
                const std::string before = prefs_test::readBytes(file);
                vfs.arm({kind, n, code, true});
                {
                    World w;
                    auto& p = prefs(w);
                    EXPECT_FALSE(p.open(dir.path));
                    EXPECT_TRUE(p.backing() == PrefsBacking::Failed ||
                                p.backing() == PrefsBacking::Locked);
                    EXPECT_TRUE(logHas(w, "keeping preferences in memory"));
                    p.setInt("level1", 1);
                    w.steps(2);
                    EXPECT_EQ(p.getInt("level1"), 1) << "the game goes on in memory";
                }
                vfs.disarm();
                EXPECT_TRUE(prefs_test::readBytes(file) == before) << "the file is left as it was";
                EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
                World w;
                ASSERT_TRUE(prefs(w).open(dir.path));
                EXPECT_EQ(prefs(w).getInt("level0"), 1);
            }
        }
    }
}

}  // namespace
