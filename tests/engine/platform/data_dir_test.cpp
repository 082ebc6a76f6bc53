/*
 * Checks how the game's data folder is chosen and made ready. Choosing is tested as a function of
 * three strings, so no environment variable has to be set; creating is tested on real folders
 * under a scratch path in the temporary directory. makeDataDirectory returns false and gives a
 * reason when it refuses a folder, and the tests for shared, foreign, system and uncreatable
 * folders look at that reason.
 */
#include "engine/platform/data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

using namespace eng;
namespace fs = std::filesystem;

// A path is usable when it is absolute, so null, empty and relative values fall through to the
// next source. XDG_DATA_HOME gets just salon appended, as /data becomes /data/salon, while a home
// folder gets .local/share/salon.
TEST(DataDirectory, FollowsAnAbsoluteXdgDataHomeThenAnAbsoluteHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
        const char* passwordHome = nullptr;
    };
    const Case cases[] = {
        {"/data", "/home/kid", "/data/salon"},
        {"/data", nullptr, "/data/salon"},
        {nullptr, "/home/kid", "/home/kid/.local/share/salon"},
        {"", "/home/kid", "/home/kid/.local/share/salon"},
        {"relative/dir", "/home/kid", "/home/kid/.local/share/salon"},
        // No folder of the user's at all: none, rather than the current or a temporary one.
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
        {"relative/dir", nullptr, std::nullopt},
        {nullptr, "relative/home", std::nullopt},
        {"relative/dir", "relative/home", std::nullopt},
        // With no usable HOME, the home folder the password database gives the user.
        {nullptr, nullptr, "/home/pw/.local/share/salon", "/home/pw"},
        {"relative/dir", "", "/home/pw/.local/share/salon", "/home/pw"},
        {nullptr, "/home/kid", "/home/kid/.local/share/salon", "/home/pw"},
        {"/data", nullptr, "/data/salon", "/home/pw"},
        {nullptr, nullptr, std::nullopt, "relative/pw"},
        {nullptr, nullptr, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "XDG_DATA_HOME " << (c.xdg ? c.xdg : "(unset)") << ", HOME "
                     << (c.home ? c.home : "(unset)") << ", password home "
                     << (c.passwordHome ? c.passwordHome : "(none)"));
        EXPECT_EQ(dataDirectoryFor(c.xdg, c.home, c.passwordHome), c.expected);
    }
}

// Names a path but does not create it, so that a test can start with the folder missing. The
// process id and test name keep parallel runs apart. It must be made inside a running test, since
// current_test_info() is null elsewhere.
struct ScratchDir {
    fs::path path = fs::temp_directory_path() /
                    ("salon-data-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ~ScratchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(DataDirectory, IsCreatedWhenMissing) {
    ScratchDir scratch;
    const fs::path dir = scratch.path / "deeper" / "salon";
    std::string why;
    ASSERT_TRUE(makeDataDirectory(dir, &why)) << why;
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all)
        << "the user's alone";
    EXPECT_TRUE(makeDataDirectory(dir)) << "an existing folder is fine";
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                             fs::perms::others_exec);
    EXPECT_TRUE(makeDataDirectory(dir)) << "one its own group may write into too";
}

TEST(DataDirectory, AFolderOthersMayWriteIntoOrThatIsAnotherUsersIsRefused) {
    ScratchDir scratch;
    const fs::path shared = scratch.path / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);  // as /tmp is
    const fs::path theirs = scratch.path / "theirs";
    fs::create_directories(theirs);
    // Handing a folder to another user takes root privilege on Linux, so a run as an ordinary user
    // stops at this assertion.
    ASSERT_EQ(::chown(theirs.c_str(), ::geteuid() + 1, ::getegid()), 0);
    // A link is judged by the folder it leads to, so it gets the same reason as shared.
    const fs::path linkToShared = scratch.path / "link";
    fs::create_directory_symlink(shared, linkToShared);
    struct Case {
        fs::path dir;
        const char* why;
    };
    const Case cases[] = {
        {shared, "other users may write into it"},
        {linkToShared, "other users may write into it"},
        {theirs, "it belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir.string());
        std::string why;
        EXPECT_FALSE(makeDataDirectory(c.dir, &why));
        EXPECT_EQ(why, c.why);
    }
}

// Matching goes by whole path components once . and .. are resolved: /tmp/../etc is /etc and so
// refused, while /usr2 merely begins like /usr and passes.
TEST(DataDirectory, TheSystemsOwnFoldersAreNeverDataFolders) {
    struct Case {
        const char* dir;
        bool system;
    };
    const Case cases[] = {
        {"/", true},
        {"/proc", true},
        {"/sys/kernel", true},
        {"/dev/", true},
        {"/etc/salon", true},
        {"/usr/local/share/salon", true},
        {"//", true},
        {"/tmp/../etc", true},
        {"/var/../usr/./lib", true},
        {"/usr2/salon", false},
        {"/home/kid/.local/share/salon", false},
        {"/tmp/etc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(isSystemFolder(c.dir), c.system);
        // Creation is tried for system folders alone, so the test never makes a folder such as
        // /usr2/salon on the machine.
        if (!c.system) continue;
        std::string why;
        EXPECT_FALSE(makeDataDirectory(c.dir, &why));
        EXPECT_EQ(why, "it is a system folder");
    }
}

TEST(DataDirectory, AFolderThatCannotBeMadeIsReported) {
    ScratchDir scratch;
    fs::create_directories(scratch.path);
    std::ofstream(scratch.path / "file") << "x";
    fs::create_symlink(scratch.path / "file", scratch.path / "file-link");
    // A file in the folder's own place, a file where its parent should be, and a link that ends at
    // a file.
    for (const fs::path& dir :
         {scratch.path / "file", scratch.path / "file" / "salon", scratch.path / "file-link"}) {
        SCOPED_TRACE(dir.string());
        std::string why;
        EXPECT_FALSE(makeDataDirectory(dir, &why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
