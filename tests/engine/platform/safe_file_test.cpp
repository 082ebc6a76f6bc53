/*
 * Checks reading, appending to and replacing files when the expected name may turn out to be a
 * link or something other than a plain file. Reading and appending refuse such a name, while
 * replacing writes a new file beside the old one and renames it into place, which leaves a link's
 * target alone. Failure shows as an empty result or false, with the reason in an optional error
 * string. Small helpers set files up and read them back without the functions under test.
 */
#include "engine/platform/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace eng;
namespace fs = std::filesystem;

// Creates its folder at once, so a test can write into it straight away. A failed ASSERT returns
// from the test, and the destructor still clears the folder.
struct ScratchDir {
    fs::path path = fs::temp_directory_path() /
                    (std::string("salon-safe-file-")
                         .append(std::to_string(::getpid()))
                         .append("-")
                         .append(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    ScratchDir() { fs::create_directories(path); }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Gives an empty string for a file that cannot be opened, the same as for an empty file.
std::string contentOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the caller goes on.
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<fs::path> entriesOf(const fs::path& dir) {
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    // Directory iteration has no fixed order; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeFile, ReadsOnlyARegularFileReachedWithoutALinkAndNoBiggerThanAsked) {
    ScratchDir scratch;
    const fs::path secret = scratch.path / "secret";
    writeText(secret, "not yours");
    writeText(scratch.path / "small", "fullscreen 1\n");
    writeText(scratch.path / "big", std::string(5000, 'x'));
    fs::create_symlink(secret, scratch.path / "link");
    fs::create_directory(scratch.path / "folder");
    ASSERT_EQ(::mkfifo((scratch.path / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        bool reads;
        const char* why;  // part of the error message
    };
    const Case cases[] = {
        {"small", true, ""},
        {"link", false, "symbolic link"},
        {"fifo", false, "not a regular file"},  // refused at once, never waiting for a writer
        {"folder", false, "folder"},
        {"big", false, "bigger than 4096 bytes"},
        {"missing", false, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        bool missing = false;
        // The limit is 4096 bytes, which big exceeds with 5000. The missing flag is kept apart
        // from the error text, so a caller can tell an absent file from a refused one.
        const auto bytes = readRegularFile(scratch.path / c.name, 4096, &error, &missing);
        EXPECT_EQ(bytes.has_value(), c.reads) << error;
        if (c.reads) {
            EXPECT_EQ(*bytes, "fullscreen 1\n");
            EXPECT_TRUE(openRegularFileForReading(scratch.path / c.name));
            continue;
        }
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_NE(error.find((scratch.path / c.name).string()), std::string::npos) << error;
        EXPECT_EQ(missing, std::string(c.name) == "missing");
        // (Opening has no size limit: only reading it whole has.)
        EXPECT_EQ(bool(openRegularFileForReading(scratch.path / c.name)),
                  std::string(c.name) == "big");
    }
}

TEST(SafeFile, AppendingCreatesAPrivateFileAndNeverWritesThroughALink) {
    ScratchDir scratch;
    const fs::path log = scratch.path / "log.txt";
    {
        // Leaving the block closes the file and so flushes the line before the next open, which
        // must add to it and not truncate it.
        UniqueFile f = openRegularFileForAppend(log);
        ASSERT_TRUE(f);
        std::fputs("one\n", f.get());
    }
    {
        UniqueFile f = openRegularFileForAppend(log);
        ASSERT_TRUE(f);
        std::fputs("two\n", f.get());
    }
    EXPECT_EQ(contentOf(log), "one\ntwo\n");
    EXPECT_EQ(fs::status(log).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    const fs::path victim = scratch.path / "victim";
    writeText(victim, "keep");
    fs::create_symlink(victim, scratch.path / "planted");
    std::string error;
    EXPECT_FALSE(openRegularFileForAppend(scratch.path / "planted", &error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_EQ(contentOf(victim), "keep");
}

TEST(SafeFile, ReplacingWritesBesideAndRenamesSoNoHalfFileEverTakesTheName) {
    ScratchDir scratch;
    const fs::path settings = scratch.path / "window.txt";
    writeText(settings, "old");
    std::string error;
    ASSERT_TRUE(replaceFile(settings, "fullscreen 1\n", &error)) << error;
    EXPECT_EQ(contentOf(settings), "fullscreen 1\n");

    // A writer that fails part way: the old file stays, and nothing is left beside it.
    const bool written = replaceFile(
        settings,
        [](std::FILE* f, std::string& why) {
            // This goes into the file beside the old one; returning false discards that file and
            // skips the rename.
            std::fputs("half", f);
            why = "the picture could not be encoded";
            return false;
        },
        &error);
    EXPECT_FALSE(written);
    // The writer's own reason comes through unchanged, without the path and system text that other
    // failures carry.
    EXPECT_EQ(error, "the picture could not be encoded");
    EXPECT_EQ(contentOf(settings), "fullscreen 1\n");
    EXPECT_EQ(entriesOf(scratch.path), std::vector<fs::path>{"window.txt"});
}

TEST(SafeFile, ReplacingAPlantedLinkReplacesTheLinkNotItsTarget) {
    ScratchDir scratch;
    const fs::path victim = scratch.path / "victim";
    writeText(victim, "keep");
    ::chmod(victim.c_str(), 0600);
    const fs::path settings = scratch.path / "window.txt";
    fs::create_symlink(victim, settings);
    // Renaming acts on the name itself and does not follow a link found there, so the target keeps
    // its content.
    ASSERT_TRUE(replaceFile(settings, "fullscreen 0\n"));
    EXPECT_EQ(contentOf(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(settings));
    EXPECT_EQ(contentOf(settings), "fullscreen 0\n");
    // Mode 0644, where the link's target has 0600: permissions are not taken through the link.
    EXPECT_EQ(fs::status(settings).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST(SafeFile, FailuresNameTheFileAndTheSystemsReason) {
    ScratchDir scratch;
    std::string error;
    // The parent folder is not created on demand, so there is nowhere to put the new file.
    EXPECT_FALSE(replaceFile(scratch.path / "no-such-folder" / "shot.png", "x", &error));
    EXPECT_EQ(error, std::string("cannot write '")
                         .append((scratch.path / "no-such-folder" / "shot.png").string())
                         .append("': No such file or directory"));
    EXPECT_EQ(systemReason(ENOSPC), "No space left on device");
}

}  // namespace
