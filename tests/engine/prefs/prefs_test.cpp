/*
 * Runs the preference store through the lives of one or more Worlds: values are set, the end of a
 * frame or of the World commits them, and a later World or a raw SQLite connection checks what
 * reached the file. Reads go through a table of cases, each checked before the commit, after it
 * and after reopening. Damaged files must be kept under another name while a fresh store takes
 * their place. Locked or forbidden files must stay as they are while the game plays on in memory.
 * Where a test compares bytes or reopens, scopes decide when a store is closed.
 */
#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>

#include "engine/core/world.h"
#include "support/engine/temp_dir.h"

namespace {

using namespace eng;
using prefs_test::readBytes;
using prefs_test::TempDir;
using prefs_test::writeBytes;
namespace fs = std::filesystem;

bool logHas(World& w, std::string_view part) {
    for (const auto& m : w.log().messages())
        if (m.find(part) != std::string::npos) return true;
    return false;
}

// A second connection to the file, as another program would see it.
struct Peer {
    sqlite3* db = nullptr;
    explicit Peer(const fs::path& file) {
        // Without the create flag a missing file is not made by looking at it; the queries then
        // fail and give -1.
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Peer() { sqlite3_close_v2(db); }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Rows in the table, or -1 when it cannot be read.
    int rows() {
        sqlite3_stmt* s = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int(s, 0);
        // Finalizing also ends the read, so the next call sees what was committed since. It does
        // nothing for a null statement, which is what a failed prepare leaves.
        sqlite3_finalize(s);
        return n;
    }
    // The key's value as the file holds it when it is stored as an int, or -1.
    int intValue(const char* key) {
        sqlite3_stmt* s = nullptr;
        int v = -1;
        // Kind 0 is the mark of an int. A key stored as another type gives -1 just as a missing
        // one does, so tests use it only with values other than -1.
        if (sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &s,
                               nullptr) == SQLITE_OK &&
            sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == 0)
            v = sqlite3_column_int(s, 1);
        sqlite3_finalize(s);
        return v;
    }
};

// --- reading back what was stored, in memory and from the file

enum class Read { Int, Float, String, Has };

struct ReadCase {
    const char* name;
    std::function<void(Prefs&)> store;
    const char* key;
    Read read;
    // What the read gives without a default, and with the default 7 / 7.5f / "dflt".
    Prefs::Value plain;
    Prefs::Value withDefault;
    // Whether the key exists under any type: an int read as a float gives 0 or the default 7.5,
    // yet hasKey is true.
    bool has;
};

Prefs::Value readAs(const Prefs& p, const char* key, Read how, bool useDefault) {
    switch (how) {
        case Read::Int:
            return useDefault ? p.getInt(key, 7) : p.getInt(key);
        case Read::Float:
            return useDefault ? p.getFloat(key, 7.5f) : p.getFloat(key);
        case Read::String:
            return useDefault ? p.getString(key, "dflt") : p.getString(key);
        case Read::Has:
            break;
    }
    return 0;
}

const std::vector<ReadCase>& readCases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<ReadCase> cases = {
        {"int as int", [](Prefs& p) { p.setInt("k", -42); }, "k", Read::Int, -42, -42, true},
        {"int as float", [](Prefs& p) { p.setInt("k", 3); }, "k", Read::Float, 0.0f, 7.5f, true},
        {"int as string", [](Prefs& p) { p.setInt("k", 3); }, "k", Read::String, "", "dflt", true},
        {"float as float", [](Prefs& p) { p.setFloat("k", 0.3f); }, "k", Read::Float, 0.3f, 0.3f,
         true},
        {"float as int", [](Prefs& p) { p.setFloat("k", 1.0f); }, "k", Read::Int, 0, 7, true},
        {"string as string", [](Prefs& p) { p.setString("k", "Sal\xc3\xb3n"); }, "k", Read::String,
         "Sal\xc3\xb3n", "Sal\xc3\xb3n", true},
        {"numeric string as int", [](Prefs& p) { p.setString("k", "12"); }, "k", Read::Int, 0, 7,
         true},
        {"empty string is a value", [](Prefs& p) { p.setString("k", ""); }, "k", Read::String, "",
         "", true},
        {"missing as int", [](Prefs&) {}, "k", Read::Int, 0, 7, false},
        {"missing as float", [](Prefs&) {}, "k", Read::Float, 0.0f, 7.5f, false},
        {"missing as string", [](Prefs&) {}, "k", Read::String, "", "dflt", false},
        {"retyped int to string",
         [](Prefs& p) {
             // The later set replaces type and value together; the 5 must not come back when the
             // key is read as an int.
             p.setInt("k", 5);
             p.setString("k", "x");
         },
         "k", Read::Int, 0, 7, true},
        {"deleted key",
         [](Prefs& p) {
             p.setInt("k", 5);
             p.deleteKey("k");
         },
         "k", Read::Int, 0, 7, false},
        {"after delete all",
         [](Prefs& p) {
             // The 5 has not been committed yet, so deleteAll has to drop waiting values as well
             // as stored ones.
             p.setInt("k", 5);
             p.deleteAll();
         },
         "k", Read::Int, 0, 7, false},
        {"set after delete all",
         [](Prefs& p) {
             // The same calls the other way round: the commit must keep this order, or the 5 would
             // be wiped and missing in the reopened store.
             p.deleteAll();
             p.setInt("k", 5);
         },
         "k", Read::Int, 5, 5, true},
        {"largest int", [](Prefs& p) { p.setInt("k", INT_MAX); }, "k", Read::Int, INT_MAX, INT_MAX,
         true},
        {"other key", [](Prefs& p) { p.setInt("level1", 1); }, "level0", Read::Int, 0, 7, false},
    };
    return cases;
}

void expectReads(const Prefs& p, const ReadCase& c, const char* where) {
    SCOPED_TRACE(std::string(c.name) + " (" + where + ")");
    // Does not depend on how the value is read, so a type mismatch and a missing key, which read
    // alike, are told apart here.
    EXPECT_EQ(p.hasKey(c.key), c.has);
    EXPECT_EQ(readAs(p, c.key, c.read, false), c.plain);
    EXPECT_EQ(readAs(p, c.key, c.read, true), c.withDefault);
}

TEST(Prefs, MissingKeysAndTypeMismatchesReadAsDefaults) {
    for (const auto& c : readCases()) {
        TempDir dir;
        {
            World w;
            auto& p = prefs(w);
            EXPECT_EQ(&p, &w.system<Prefs>());
            ASSERT_TRUE(p.open(dir.path));
            c.store(p);
            expectReads(p, c, "same frame");
            w.step();
            expectReads(p, c, "after commit");
        }
        // The first world is gone by now, so these reads can only come from the file.
        World w;
        ASSERT_TRUE(prefs(w).open(dir.path));
        expectReads(prefs(w), c, "reopened");
    }
}

TEST(Prefs, WithoutAFileEverythingStaysInMemory) {
    TempDir dir;
    World w;
    auto& p = prefs(w);
    // Set before any file is open; the one row counted at the end is this value, carried into the
    // file by the first step after open.
    p.setFloat("Sound", 0.5f);
    w.steps(3);
    EXPECT_EQ(p.backing(), PrefsBacking::Memory);
    EXPECT_FLOAT_EQ(p.getFloat("Sound"), 0.5f);
    EXPECT_TRUE(fs::is_empty(dir.path));
    // Opening later writes what was set before on top of the file's values.
    ASSERT_TRUE(p.open(dir.path));
    w.step();
    Peer peer(dir.path / Prefs::kFileName);
    EXPECT_EQ(peer.rows(), 1);
}

TEST(Prefs, ValuesSurviveReopening) {
    TempDir dir;
    {
        World w;
        auto& p = prefs(w);
        ASSERT_TRUE(p.open(dir.path));
        p.setFloat("Sound", 0.25f);
        p.setFloat("Music", 1.0f);
        p.setInt("level0", 1);
        p.setInt("Unlock", 4);
        p.setInt("Customer2", 1);
        p.setInt("Unlock_Item17", 1);
        p.setString("ImageName", "Salon_");
        p.setInt("gone", 9);
        w.step();
        // The step above has already saved this key, so the deletion must remove a row from the
        // file and not just cancel a waiting set.
        p.deleteKey("gone");
        p.setInt("level0", 1);
        // Set in the last frame and never stepped: closing the store commits it.
        p.setInt("level1", 1);
    }
    World w;
    auto& p = prefs(w);
    ASSERT_TRUE(p.open(dir.path));
    EXPECT_FLOAT_EQ(p.getFloat("Sound"), 0.25f);
    EXPECT_FLOAT_EQ(p.getFloat("Music"), 1.0f);
    EXPECT_EQ(p.getInt("level0"), 1);
    EXPECT_EQ(p.getInt("level1"), 1);
    EXPECT_EQ(p.getInt("Unlock"), 4);
    EXPECT_EQ(p.getInt("Customer2"), 1);
    EXPECT_EQ(p.getInt("Unlock_Item17"), 1);
    EXPECT_EQ(p.getString("ImageName"), "Salon_");
    EXPECT_FALSE(p.hasKey("gone"));
    p.deleteAll();
    w.step();
    Peer peer(dir.path / Prefs::kFileName);
    // 0 and not -1: the rows are gone, but the table is still there to be read.
    EXPECT_EQ(peer.rows(), 0);
}

TEST(Prefs, SettingAKeyToTheValueItHoldsWritesNothing) {
    TempDir dir;
    World w;
    auto& p = prefs(w);
    ASSERT_TRUE(p.open(dir.path));
    p.setInt("level", 1);
    p.setFloat("Music", 0.5f);
    w.step();
    ASSERT_FALSE(p.pending());
    p.setInt("level", 1);
    p.setFloat("Music", 0.5f);
    EXPECT_FALSE(p.pending()) << "the file holds these already";
    struct Case {
        const char* what;
        std::function<void()> set;
        int fileLevel;  // what the file holds after the frame
    };
    for (const Case& c : {
             // Equal as a number but not as a type, so it must be written. The file then holds a
             // float, for which intValue gives -1.
             Case{"another type", [&] { p.setFloat("level", 1.0f); }, -1},
             Case{"another value", [&] { p.setInt("level", 2); }, 2},
             Case{"changed and back within the frame",
                  [&] {
                      // The last value matches the file again, but the key still counts as
                      // pending: once changed within a frame it is written, even if the result is
                      // the same 1.
                      p.setInt("level", 3);
                      p.setInt("level", 1);
                  },
                  1},
             Case{"deleted and set again within the frame",
                  [&] {
                      p.deleteKey("level");
                      p.setInt("level", 1);
                  },
                  1},
         }) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_TRUE(p.pending());
        w.step();
        EXPECT_FALSE(p.pending());
        Peer peer(dir.path / Prefs::kFileName);
        EXPECT_EQ(peer.intValue("level"), c.fileLevel);
        // After the first case this also turns the float back into an int.
        p.setInt("level", 1);  // the next case starts from 1 in the file
        w.step();
    }
}

// Sets keys from inside a frame, as the game's components do.
struct Setter : Component {
    ENG_COMPONENT(Setter)
    int frames = 0;
    // Writes the frame number under k0 to k4, so a value found in the file tells which frame's
    // Update put it there.
    void Update() override {
        ++frames;
        for (int i = 0; i < 5; ++i)
            prefs(world()).setInt(std::string("k").append(std::to_string(i)), frames);
    }
};

TEST(Prefs, WhatAFrameSetsIsCommittedTogetherAtItsEnd) {
    TempDir dir;
    World w;
    auto& p = prefs(w);
    ASSERT_TRUE(p.open(dir.path));
    // Opened after the store, because Peer does not create the file. The 0 rows below, rather than
    // -1, show that open has already made the table.
    Peer peer(dir.path / Prefs::kFileName);
    p.setInt("early", 1);
    p.setString("early2", "x");
    EXPECT_EQ(peer.rows(), 0) << "nothing reaches the file before the frame ends";
    EXPECT_TRUE(p.pending());
    w.step();
    EXPECT_EQ(peer.rows(), 2);
    EXPECT_FALSE(p.pending());

    auto& setter = w.createObject("setter").add<Setter>();
    w.step();
    EXPECT_EQ(setter.frames, 1);
    // The two early keys and the five from Setter's first Update.
    EXPECT_EQ(peer.rows(), 7);
    p.setInt("k0", 100);  // between frames: waits for the next frame's end
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(peer.db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr),
        SQLITE_OK);
    auto fileValue = [&](const char* key) {
        // The reset ends the previous read, so that this one sees later commits, and it must come
        // before a new bind. Between calls the statement still stands on its row; the store can
        // commit meanwhile because a write-ahead log lets a writer work beside a reader.
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
        return sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    };
    // Still the value from frame 1; the 100 is only in memory.
    EXPECT_EQ(fileValue("k0"), 1);
    w.step();
    EXPECT_EQ(fileValue("k0"), 2) << "the Update of frame 2 set it again before the commit";
    EXPECT_EQ(fileValue("k4"), 2);
    sqlite3_finalize(s);
}

// --- damaged files

std::string validFileWithKeys(const fs::path& dir, int keys) {
    {
        World w;
        auto& p = prefs(w);
        EXPECT_TRUE(p.open(dir));
        // 200 keys give 40,000 bytes of text alone, enough to spread over many pages. No step
        // follows: the end of the scope commits them.
        for (int i = 0; i < keys; ++i)
            p.setString(std::string("key").append(std::to_string(i)), std::string(200, 'v'));
    }
    // Fold the write-ahead log into the file so the damage below hits real pages.
    Peer peer(dir / Prefs::kFileName);
    // The checkpoint copies the log into the main file, and leaving write-ahead mode removes the
    // log. SQLite allows that change only when no other connection is open, hence the scope above.
    // Otherwise the bytes returned could lack rows that are still in the log.
    peer.exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE");
    return readBytes(dir / Prefs::kFileName);
}

struct DamageCase {
    const char* name;
    std::function<std::string(const fs::path& dir)> make;  // returns the damaged bytes
};

TEST(Prefs, ADamagedFileIsMovedAsideReportedAndTheGameStartsFromDefaults) {
    const std::vector<DamageCase> cases = {
        {"not a database",
         [](const fs::path& dir) {
             std::string junk;
             for (int i = 0; i < 500; ++i) junk += "this is not a preference file ";
             writeBytes(dir / Prefs::kFileName, junk);
             return junk;
         }},
        {"damaged table pages",
         [](const fs::path& dir) {
             std::string bytes = validFileWithKeys(dir, 200);
             // The first 4196 bytes stay as they were, header included, so the file still looks
             // like a database and the damage lies further in. From there every seventh byte is
             // overwritten.
             for (std::size_t i = 4096 + 100; i < bytes.size(); i += 7) bytes[i] = '\x5a';
             writeBytes(dir / Prefs::kFileName, bytes);
             return bytes;
         }},
        {"cut short",
         [](const fs::path& dir) {
             std::string bytes = validFileWithKeys(dir, 200);
             // The header survives the cut but still gives the page count of the whole file, three
             // times what is left.
             bytes.resize(bytes.size() / 3);
             writeBytes(dir / Prefs::kFileName, bytes);
             return bytes;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string damaged = c.make(dir.path);
        const fs::path file = dir.path / Prefs::kFileName;
        World w;
        auto& p = prefs(w);
        EXPECT_TRUE(p.open(dir.path)) << "a fresh file replaces the damaged one";
        EXPECT_EQ(p.backing(), PrefsBacking::File);
        EXPECT_TRUE(logHas(w, "is damaged")) << ::testing::PrintToString(w.log().messages());
        EXPECT_TRUE(logHas(w, "moved the damaged file to"));
        EXPECT_TRUE(readBytes(fs::path(file.string() + ".corrupt")) == damaged) << "kept as it was";
        // Nothing is salvaged from the damaged file, even where some of its rows might still be
        // readable.
        EXPECT_FALSE(p.hasKey("key0"));
        EXPECT_EQ(p.getInt("level0"), 0);
        // The game goes on and saves to the fresh file.
        p.setInt("level0", 1);
        w.step();
        // Opened while w still has the file, so the value is visible because the step committed
        // it, not because a store was closed.
        World again;
        ASSERT_TRUE(prefs(again).open(dir.path));
        EXPECT_EQ(prefs(again).getInt("level0"), 1);
        EXPECT_FALSE(logHas(again, "damaged"));
    }
}

TEST(Prefs, AnEarlierDamagedFileIsNeverOverwritten) {
    TempDir dir;
    const fs::path file = dir.path / Prefs::kFileName;
    for (int round = 0; round < 3; ++round) {
        // Overwrites the fresh store that the previous round left. Round 0 ends up as .corrupt;
        // round 1 finds that name taken and gets .corrupt.2, and round 2 gets .corrupt.3.
        writeBytes(file, "damaged round " + std::to_string(round) + std::string(2000, '#'));
        World w;
        EXPECT_TRUE(prefs(w).open(dir.path));
    }
    // 15 characters cover the text up to and including the round number.
    EXPECT_EQ(readBytes(file.string() + ".corrupt").substr(0, 15), "damaged round 0");
    EXPECT_EQ(readBytes(file.string() + ".corrupt.2").substr(0, 15), "damaged round 1");
    EXPECT_EQ(readBytes(file.string() + ".corrupt.3").substr(0, 15), "damaged round 2");
}

// --- files we may not touch

TEST(Prefs, AFileLockedByAnotherProgramIsReportedAndLeftAlone) {
    TempDir dir;
    const fs::path file = dir.path / Prefs::kFileName;
    {
        World w;
        ASSERT_TRUE(prefs(w).open(dir.path));
        prefs(w).setInt("level0", 1);
    }
    const std::string before = readBytes(file);
    {
        Peer owner(file);
        // BEGIN EXCLUSIVE alone would still let others read a database in write-ahead mode; the
        // exclusive locking mode shuts them out as well. The inserted row is never committed, and
        // the ROLLBACK below drops it before the bytes are compared.
        ASSERT_EQ(owner.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                             "INSERT INTO prefs VALUES('theirs', 0, 1)"),
                  SQLITE_OK);
        World w;
        auto& p = prefs(w);
        EXPECT_FALSE(p.open(dir.path));
        EXPECT_EQ(p.backing(), PrefsBacking::Locked);
        EXPECT_TRUE(logHas(w, "is locked by another program"));
        p.setInt("level1", 1);
        w.steps(2);
        EXPECT_EQ(p.getInt("level1"), 1) << "the game goes on in memory";
        owner.exec("ROLLBACK");
    }
    EXPECT_TRUE(readBytes(file) == before) << "the file is left as it was";
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
    World w;
    ASSERT_TRUE(prefs(w).open(dir.path));
    EXPECT_EQ(prefs(w).getInt("level0"), 1);
    // What was set while the file was locked belonged to that world only and is not saved later,
    // when the lock is gone.
    EXPECT_FALSE(prefs(w).hasKey("level1"));
}

TEST(Prefs, ACommitBlockedForAWhileIsRetriedOnLaterFrames) {
    TempDir dir;
    World w;
    auto& p = prefs(w);
    ASSERT_TRUE(p.open(dir.path));
    Peer other(dir.path / Prefs::kFileName);
    // Takes the write lock but leaves reading possible, and does so after the store has opened. So
    // open succeeds and only the commits fail.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
    p.setInt("level0", 1);
    w.steps(3);
    EXPECT_TRUE(p.pending());
    int reports = 0;
    for (const auto& m : w.log().messages())
        reports += m.find("could not save") != std::string::npos;
    EXPECT_EQ(reports, 1) << "reported once, not every frame";
    other.exec("COMMIT");
    // Nothing is set again: the value kept from the blocked frames is what this frame saves.
    w.step();
    EXPECT_FALSE(p.pending());
    EXPECT_TRUE(logHas(w, "works again"));
    EXPECT_EQ(other.rows(), 1);
}

// Runs `body` as a user without rights on files the test (root) created, when the test runs
// as root; as that user otherwise. Returns the body's result.
bool runUnprivileged(const std::function<bool()>& body) {
    if (::geteuid() != 0) return body();
    // Giving up root cannot be undone, so it happens in a child process and the parent keeps the
    // rights it needs to check and remove the files.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, since after setuid the process may no longer change it. If either
        // fails the child ends with 3, which counts as a failure, so the body never runs as root.
        // _exit skips the exit handlers copied from the parent.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code and counts as false too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Prefs, AFileWithoutPermissionIsReportedAndLeftAlone) {
    struct Case {
        const char* name;
        fs::perms mode;
        bool keepsValues;  // what could be read is still there
    };
    for (const Case& c :
         {Case{"unreadable", fs::perms::none, false},
          Case{"read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
               true}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path / Prefs::kFileName;
        {
            World w;
            ASSERT_TRUE(prefs(w).open(dir.path));
            prefs(w).setInt("level0", 1);
        }
        // Out of write-ahead mode the file can be read without a -wal or -shm beside it, which a
        // user who may not write to the folder could not create. The temporary Peer closes at the
        // end of this line.
        Peer(file).exec("PRAGMA journal_mode=DELETE");
        // Others may enter and list the folder but not write to it, so in the child only the
        // file's own mode decides whether it can be read.
        fs::permissions(dir.path, fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
        fs::permissions(file, c.mode);
        const std::string before = readBytes(file);
        const auto listing = [&] {
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(dir.path))
                names.push_back(e.path().string());
            std::sort(names.begin(), names.end());
            return names;
        };
        const auto filesBefore = listing();
        EXPECT_TRUE(runUnprivileged([&] {
            World w;
            auto& p = prefs(w);
            const bool opened = p.open(dir.path);
            p.setInt("level2", 1);
            w.steps(2);
            // Returned as one bool because a failed EXPECT in the child would not reach the
            // parent. level0 is 1 only where the file could be read; level2 is 1 in both cases,
            // held in memory.
            return !opened && p.backing() == PrefsBacking::Denied && logHas(w, "may not be used") &&
                   p.getInt("level0") == (c.keepsValues ? 1 : 0) && p.getInt("level2") == 1;
        }));
        EXPECT_TRUE(readBytes(file) == before) << "the file is left as it was";
        EXPECT_EQ(listing(), filesBefore);
        // The store must not change the mode to gain access.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, c.mode);
    }
}

}  // namespace
