/*
 * Gives generated pictures to a ShotWriter and then looks at the files it leaves in a temporary
 * folder. Each test calls finish before it looks, since a picture may still be waiting until then.
 * The same calls also report failure, through their results and the error stream. The writer is
 * declared after the folder and the streams, so it is gone before they are.
 */
#include "app/shot_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/log.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// Bytes wrap at 256, and the seed shifts the whole pattern by 31 a step, so neighbouring pictures
// differ and a mix-up would show.
Image gradient(int w, int h, int seed) {
    Image img;
    img.width = w;
    img.height = h;
    img.channels = 3;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(seed) * 31);
    return img;
}

struct Folder {
    // Both tests use the same path within a process, so what is there is cleared first.
    Folder() : path(fs::temp_directory_path() / ("shot_writer_" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

TEST(ShotWriter, WritesEveryPictureWholeBeforeFinishReturns) {
    Folder dir;
    eng::Log log;
    std::ostringstream err;
    ShotWriter shots(log, err);
    // More pictures than may wait at once: the giver waits for room, none is lost.
    const int count = static_cast<int>(ShotWriter::kMaxWaiting) * 3;
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(
            shots.write(gradient(64, 36, i), (dir.path / (std::to_string(i) + ".png")).string()));
    EXPECT_TRUE(shots.finish());
    EXPECT_EQ(err.str(), "");
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        Image back;
        std::string why;
        ASSERT_TRUE(readPng((dir.path / (std::to_string(i) + ".png")).string(), back, why)) << why;
        ASSERT_EQ(back.width, 64);
        ASSERT_EQ(back.height, 36);
        const Image want = gradient(64, 36, i);
        // The picture is written with three channels but read back with four, hence the two
        // strides; the fourth is not compared.
        for (int p = 0; p < 64 * 36; ++p)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(back.pixels[p * 4 + c], want.pixels[p * 3 + c]) << "pixel " << p;
    }
}

TEST(ShotWriter, AFailedWriteIsSaidOnceAndTheRunKnowsIt) {
    Folder dir;
    eng::Log log;
    std::ostringstream err;
    ShotWriter shots(log, err);
    const std::string bad = (dir.path / "no such folder" / "a.png").string();
    // The result is not checked here, because the failure may not be known until finish.
    shots.write(gradient(8, 8, 1), bad);
    EXPECT_FALSE(shots.finish()) << "the exit status must tell";
    EXPECT_NE(err.str().find("a.png"), std::string::npos) << err.str();
    const std::string said = err.str();
    // Later pictures are still written, but the run stays failed, and nothing is said twice.
    const std::string good = (dir.path / "b.png").string();
    EXPECT_FALSE(shots.write(gradient(8, 8, 2), good));
    EXPECT_FALSE(shots.finish());
    EXPECT_TRUE(fs::exists(good));
    EXPECT_EQ(err.str(), said);
}

}  // namespace
}  // namespace frontend
