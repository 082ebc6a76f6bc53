#include "engine/platform/data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

using namespace eng;
namespace fs = std::filesystem;

TEST(DataDirectory, FollowsAnAbsoluteXdgDataHomeThenAnAbsoluteHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<fs::path> expected;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "XDG_DATA_HOME " << (c.xdg ? c.xdg : "(unset)")
                                          << ", HOME " << (c.home ? c.home : "(unset)"));
        EXPECT_EQ(dataDirectoryFor(c.xdg, c.home), c.expected);
    }
}

struct ScratchDir {
    fs::path path = fs::temp_directory_path() /
                    ("salon-data-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ~ScratchDir() {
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
    EXPECT_TRUE(makeDataDirectory(dir)) << "an existing folder is fine";
}

TEST(DataDirectory, AFolderThatCannotBeMadeIsReported) {
    ScratchDir scratch;
    fs::create_directories(scratch.path);
    std::ofstream(scratch.path / "file") << "x";
    for (const fs::path& dir : {scratch.path / "file", scratch.path / "file" / "salon"}) {
        SCOPED_TRACE(dir.string());
        std::string why;
        EXPECT_FALSE(makeDataDirectory(dir, &why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
