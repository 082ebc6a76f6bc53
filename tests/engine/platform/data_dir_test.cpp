#include "engine/platform/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/world.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

TEST(DataDirectory, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    for (const Case& c : {Case{"/data", "/home/kid", "/data/salon"},
                          Case{nullptr, "/home/kid", "/home/kid/.local/share/salon"},
                          Case{"", "/home/kid", "/home/kid/.local/share/salon"},
                          Case{"relative/dir", "/home/kid", "/home/kid/.local/share/salon"}}) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(dataDirectoryFor(c.xdg, c.home), fs::path(c.expected));
    }
    EXPECT_TRUE(dataDirectoryFor(nullptr, nullptr).is_absolute());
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

TEST(DataDirectory, IsCreatedWhenMissingAndHoldsTheLog) {
    ScratchDir scratch;
    const fs::path dir = scratch.path / "deeper" / "salon";
    World w;
    ASSERT_TRUE(openLogFile(w, dir));
    EXPECT_TRUE(fs::is_directory(dir));
    w.log().write("hello from the salon");
    std::ifstream in(dir / kLogFileName);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("hello from the salon"), std::string::npos) << line;
    EXPECT_TRUE(makeDataDirectory(dir)) << "an existing folder is fine";
}

TEST(DataDirectory, AFolderThatCannotBeMadeIsReported) {
    ScratchDir scratch;
    fs::create_directories(scratch.path);
    std::ofstream(scratch.path / "file") << "x";
    World w;
    EXPECT_FALSE(openLogFile(w, scratch.path / "file" / "salon"));
    bool reported = false;
    for (const auto& m : w.log().messages()) reported |= m.find("Cannot create") == 0;
    EXPECT_TRUE(reported);
    std::string why;
    EXPECT_FALSE(makeDataDirectory(scratch.path / "file", &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
