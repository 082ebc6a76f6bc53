// Preference files that are not simply ours to write: another program's database, a table of
// other columns, a store of a newer version of the game, a file or folder that is read-only,
// a planted link. None is changed in place; what can be read is read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "support/engine/temp_dir.h"

namespace {

using namespace eng;
using prefs_test::readBytes;
using prefs_test::TempDir;
namespace fs = std::filesystem;

bool logHas(World& w, std::string_view part) {
    for (const auto& m : w.log().messages())
        if (m.find(part) != std::string::npos) return true;
    return false;
}

// Runs SQL on a file as another program would; the result of the last statement's first
// column (or -1).
int sql(const fs::path& file, const std::string& statements) {
    sqlite3* db = nullptr;
    // The create flag lets a case build its file from nothing; for a file that exists, the same
    // call works on it in place.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    int result = -1;
    // The callback runs once for each result row and overwrites the number, so the last row wins.
    // Statements that return no row, such as CREATE or INSERT, leave the -1.
    sqlite3_exec(
        db, statements.c_str(),
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : -1;
            return 0;
        },
        &result, nullptr);
    sqlite3_close_v2(db);
    return result;
}

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    // directory_iterator gives names in no set order; sorted, two listings can be compared with
    // ==.
    std::sort(names.begin(), names.end());
    return names;
}

// A store the game wrote, holding level0 = 1, closed cleanly.
void writeOurStore(const fs::path& dir) {
    World w;
    ASSERT_TRUE(prefs(w).open(dir));
    prefs(w).setInt("level0", 1);
    // The step commits the value and the end of w closes the store, so the caller finds a finished
    // file.
    w.step();
}

TEST(PrefsFiles, AValidDatabaseThatIsNotOurStoreIsMovedAsideAsItWas) {
    struct Case {
        const char* what;
        const char* sql;
        const char* why;
    };
    // Each is a valid SQLite file, so only its tables tell it from ours. The second has the right
    // table name but no column types and no key, which lets it hold level0 twice.
    const Case cases[] = {
        {"another program's database",
         "CREATE TABLE photos(id INTEGER PRIMARY KEY, data BLOB); INSERT INTO photos VALUES(1, "
         "x'00ff');",
         "it holds no preference table"},
        {"a preference table of other columns",
         "CREATE TABLE prefs(key, kind, value); INSERT INTO prefs VALUES('level0', 0, 1); "
         "INSERT INTO prefs VALUES('level0', 0, 1);",
         "its preference table is not ours"},
        {"our table beside others",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value); "
         "CREATE TABLE accounts(name TEXT);",
         "it holds tables that are not ours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.path / Prefs::kFileName;
        sql(file, c.sql);
        const std::string before = readBytes(file);
        World w;
        auto& p = prefs(w);
        EXPECT_TRUE(p.open(dir.path)) << "a fresh store takes its place";
        EXPECT_EQ(p.backing(), PrefsBacking::File);
        EXPECT_TRUE(logHas(w, std::string("is not the game's preference store (").append(c.why)))
            << ::testing::PrintToString(w.log().messages());
        EXPECT_TRUE(readBytes(file.string() + ".corrupt") == before) << "kept as it was";
        p.setInt("level0", 2);
        w.step();
        w.step();
        p.close();
        // One row shows that the fresh table is in use: the table of the second case held two rows
        // for level0.
        EXPECT_EQ(sql(file, "SELECT count(*) FROM prefs WHERE key = 'level0'"), 1);
        World again;
        ASSERT_TRUE(prefs(again).open(dir.path));
        EXPECT_EQ(prefs(again).getInt("level0"), 2);
    }
}

TEST(PrefsFiles, AStoreOfANewerVersionIsReadWhereItCanBeAndLeftUntouched) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& dir)> make;
        int level0;  // what is read
    };
    const Case cases[] = {
        {"our table, a newer version",
         [](const fs::path& dir) {
             // The version set next, 7, is above the 1 that the game itself writes; the table is
             // unchanged, so level0 still reads as 1.
             writeOurStore(dir);
             sql(dir / Prefs::kFileName, "PRAGMA user_version = 7;");
         },
         1},
        {"a newer layout we cannot read",
         [](const fs::path& dir) {
             // There is no prefs table here, as in the photos case above, yet this file must stay
             // where it is: version 2 marks it as newer, while photos has SQLite's default version
             // 0. With nothing to read, level0 gives 0.
             sql(dir / Prefs::kFileName,
                 "CREATE TABLE settings(name TEXT, data BLOB); PRAGMA user_version = 2;");
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.path / Prefs::kFileName;
        c.make(dir.path);
        const std::string before = readBytes(file);
        const auto filesBefore = listing(dir.path);
        {
            // The world ends before the bytes are compared, so a write made while closing would
            // show too.
            World w;
            auto& p = prefs(w);
            // False means that nothing will be saved, not that nothing was read: the first case
            // still gives level0 = 1.
            EXPECT_FALSE(p.open(dir.path));
            EXPECT_EQ(p.backing(), PrefsBacking::Newer);
            EXPECT_TRUE(logHas(w, "was written by a newer version of the game"))
                << ::testing::PrintToString(w.log().messages());
            EXPECT_EQ(p.getInt("level0"), c.level0);
            p.setInt("level1", 1);
            w.steps(2);
            EXPECT_EQ(p.getInt("level1"), 1) << "the game goes on in memory";
        }
        EXPECT_TRUE(readBytes(file) == before) << "not a byte changed";
        EXPECT_EQ(listing(dir.path), filesBefore) << "nothing moved, nothing beside it";
    }
}

TEST(PrefsFiles, AReadOnlyFileOrFolderIsReadAsItLiesWithNothingMadeBesideIt) {
    struct Case {
        const char* what;
        bool fileWritable, folderWritable;
        const char* why;
    };
    for (const Case& c : {Case{"a read-only file", false, true, "the file is read-only"},
                          Case{"a read-only folder", true, false, "its folder is read-only"}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.path / Prefs::kFileName;
        writeOurStore(dir.path);
        const std::string before = readBytes(file);
        const auto filesBefore = listing(dir.path);
        World w;
        auto& p = prefs(w);
        // The check answers for two paths, the file and its folder, with no real permission
        // changed. It has to be set before open, which decides by it. It holds file and c by
        // reference; both outlive w.
        p.setWritableCheck(
            [&](const fs::path& at) { return at == file ? c.fileWritable : c.folderWritable; });
        EXPECT_FALSE(p.open(dir.path));
        EXPECT_EQ(p.backing(), PrefsBacking::Denied);
        EXPECT_TRUE(logHas(w, std::string("may not be used (").append(c.why)))
            << ::testing::PrintToString(w.log().messages());
        EXPECT_EQ(p.getInt("level0"), 1) << "what it holds is read";
        p.setInt("level1", 1);
        w.steps(2);
        // Looked at while w still has the store, the time when SQLite would keep -wal and -shm
        // files beside a database in write-ahead mode.
        EXPECT_EQ(listing(dir.path), filesBefore) << "no -wal, no -shm";
        EXPECT_TRUE(readBytes(file) == before);
    }
}

TEST(PrefsFiles, AStoreFromBeforeVersionsIsReadAndGetsItsVersion) {
    TempDir dir;
    const fs::path file = dir.path / Prefs::kFileName;
    // The same columns as the game's own table but no version set, so SQLite reports 0. The store
    // has to take this file over, not move it aside as a foreign one.
    sql(file,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value); "
        "INSERT INTO prefs VALUES('level0', 0, 1);");
    ASSERT_EQ(sql(file, "PRAGMA user_version;"), 0);
    {
        World w;
        ASSERT_TRUE(prefs(w).open(dir.path));
        EXPECT_EQ(prefs(w).getInt("level0"), 1);
        EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
    }
    EXPECT_EQ(sql(file, "PRAGMA user_version;"), 1);
}

TEST(PrefsFiles, APlantedLinkIsNeitherFollowedNorReplaced) {
    TempDir dir;
    TempDir elsewhere;
    // The link leads to a good store with level0 = 1, so reading through it would give 1 below
    // instead of 0.
    writeOurStore(elsewhere.path);
    const fs::path victim = elsewhere.path / Prefs::kFileName;
    const std::string before = readBytes(victim);
    fs::create_symlink(victim, dir.path / Prefs::kFileName);
    World w;
    auto& p = prefs(w);
    EXPECT_FALSE(p.open(dir.path));
    EXPECT_EQ(p.backing(), PrefsBacking::Failed);
    EXPECT_TRUE(logHas(w, "it is a symbolic link")) << ::testing::PrintToString(w.log().messages());
    EXPECT_EQ(p.getInt("level0"), 0);
    p.setInt("level0", 5);
    // These frames would commit the 5, so a write through the link would show in the victim's
    // bytes.
    w.steps(2);
    EXPECT_TRUE(readBytes(victim) == before);
    EXPECT_TRUE(fs::is_symlink(dir.path / Prefs::kFileName));
}

}  // namespace
