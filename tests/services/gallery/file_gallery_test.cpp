/*
 * Saves generated pictures into albums, which are subfolders of a fresh root folder, and checks
 * the files that end up on disk. A save makes the album, writes the file and moves it into place;
 * injectError makes one of those steps fail, and a small real disk covers the same path without
 * injection. After a failure the album must hold nothing, neither the photo nor a temporary. Saved
 * photos are read back through the photo loader, and photos() must list them by age.
 */
#include "services/gallery/file_gallery.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

#include "png_bytes.h"
#include "services/gallery/photo_loader.h"

namespace fs = std::filesystem;
using namespace gallery_test;

namespace {

const char* kName = "Salon_2024-03-03_14-05-09.png";

// Sorted because directory order is unspecified. A missing folder sets ec and gives an empty list
// instead of throwing.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FileGallery, APhotoIsSavedAsAnRgbPngOfItsOwnSizeIntoItsAlbum) {
    const fs::path root = freshFolder("save");
    services::FileGallery g(root);
    const auto img = gradient(64, 36);
    const auto saved = g.save(img, "SalonGame", kName);
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(saved.path, (root / "SalonGame" / kName).string());
    const auto bytes = readFile(saved.path);
    // A PNG opens with 8 signature bytes, then the header chunk: 4 of length, 4 of type, 13 of
    // data and 4 of checksum, 33 in all. Width and height fill bytes 16 to 23, which puts the bit
    // depth at 24 and the colour type at 25.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes[24], 8) << "8 bits per channel";
    EXPECT_EQ(bytes[25], 2) << "colour type RGB, no alpha";
    services::PngLimits asIs;
    // With 0 the picture comes back at its own size, so its pixels can be compared one to one.
    asIs.fitSide = 0;
    eng::RgbaImage back;
    std::string why;
    ASSERT_TRUE(services::loadPhotoFile(saved.path, asIs, back, why)) << why;
    ASSERT_EQ(back.width, 64);
    ASSERT_EQ(back.height, 36);
    for (int i = 0; i < 64 * 36; ++i) {
        // The saved picture has three bytes a pixel and the loaded one four, hence the two
        // strides.
        ASSERT_EQ(back.pixels[i * 4 + 0], img.pixels[i * 3 + 0]);
        ASSERT_EQ(back.pixels[i * 4 + 1], img.pixels[i * 3 + 1]);
        ASSERT_EQ(back.pixels[i * 4 + 2], img.pixels[i * 3 + 2]);
        ASSERT_EQ(back.pixels[i * 4 + 3], 255);
    }
    EXPECT_EQ(namesIn(root / "SalonGame"), std::vector<std::string>{kName}) << "no temporary left";
}

TEST(FileGallery, PhotosOfTheSameSecondGetNumberedNamesAndNoneIsReplaced) {
    const fs::path root = freshFolder("same_second");
    services::FileGallery g(root);
    // The three pictures differ in size, so a replaced file would differ from the first one's
    // bytes.
    const auto first = g.save(gradient(8, 8), "A", kName);
    const auto second = g.save(gradient(9, 9), "A", kName);
    const auto third = g.save(gradient(10, 10), "A", kName);
    ASSERT_TRUE(first.ok && second.ok && third.ok);
    EXPECT_EQ(fs::path(first.path).filename(), kName);
    EXPECT_EQ(fs::path(second.path).filename(), "Salon_2024-03-03_14-05-09_2.png");
    EXPECT_EQ(fs::path(third.path).filename(), "Salon_2024-03-03_14-05-09_3.png");
    EXPECT_EQ(readFile(first.path), pngOf(gradient(8, 8))) << "the first photo is untouched";
    EXPECT_EQ(namesIn(root / "A").size(), 3u);
}

TEST(FileGallery, AFailedSaveSaysWhyAndLeavesNoFileBehind) {
    // A nonzero err is injected at the given step and has to reach the caller as the system's text
    // for it. With err 0 nothing is injected, and the album name itself is what must be refused.
    struct Case {
        const char* what;
        services::GalleryStep step;
        int err;
        const char* album;
        const char* reason;
    } cases[] = {
        {"album not creatable", services::GalleryStep::MakeAlbum, EACCES, "A", "Permission denied"},
        {"disk full", services::GalleryStep::WriteFile, ENOSPC, "A", "No space left on device"},
        {"cannot move into place", services::GalleryStep::MoveIntoPlace, EROFS, "A",
         "Read-only file system"},
        {"album leaving the folder", services::GalleryStep::MakeAlbum, 0, "../Outside", "album"},
        {"album with a separator", services::GalleryStep::MakeAlbum, 0, "a/b", "album"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path top = freshFolder("fail");
        // The root sits one level below the fresh folder, so an album named "../Outside" would
        // land where the test can look for it.
        const fs::path root = top / "Pictures";
        fs::create_directories(root);
        services::FileGallery g(root);
        g.injectError(c.step, c.err);
        const auto saved = g.save(gradient(4, 4), c.album, kName);
        EXPECT_FALSE(saved.ok);
        EXPECT_NE(saved.error.find(c.reason), std::string::npos) << saved.error;
        EXPECT_FALSE(fs::exists(top / "Outside"));
        if (fs::exists(root / "A")) {
            EXPECT_TRUE(namesIn(root / "A").empty());
        }
        // Clears the injected error. The cases with a bad album name are not retried, since they
        // would fail again.
        g.injectError(c.step, 0);
        if (c.err != 0) {
            EXPECT_TRUE(g.save(gradient(4, 4), c.album, kName).ok) << "recovers";
        }
    }
}

TEST(FileGallery, ARealFullDiskFailsTheSaveWithoutAPartialFile) {
    const fs::path root = freshFolder("tmpfs");
    // Mounting needs privileges that an ordinary test run may lack, so the test is skipped then.
    if (::mount("tmpfs", root.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    services::FileGallery g(root);
    eng::RgbImage noise = gradient(512, 512);
    // Noise keeps the PNG from compressing: 512 x 512 x 3 is 786,432 bytes, far over the 64 KB
    // disk, while a gradient might shrink to fit. The top byte of the generator is taken because
    // its low bits repeat quickly.
    std::uint32_t s = 12345;
    for (auto& b : noise.pixels)
        b = static_cast<std::uint8_t>((s = s * 1103515245u + 12345u) >> 24);
    const auto saved = g.save(noise, "A", kName);
    // Has to be read before the unmount, which takes the files with it.
    const auto left = namesIn(root / "A");
    ::umount(root.c_str());
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.error.find("No space left"), std::string::npos) << saved.error;
    EXPECT_TRUE(left.empty());
}

TEST(FileGallery, AnAlbumListsItsPhotosNewestFirstAndNothingElse) {
    const fs::path root = freshFolder("list");
    services::FileGallery g(root);
    const auto older = g.save(gradient(4, 4), "A", "P_2024-01-01_10-00-00.png");
    const auto newer = g.save(gradient(4, 4), "A", "P_2024-01-01_09-00-00.png");
    // The file named 10-00-00 is set two hours back, so it is older than the one named 09-00-00.
    // Name order and time order then disagree, and the list has to follow the write time.
    fs::last_write_time(older.path, fs::file_time_type::clock::now() - std::chrono::hours(2));
    // A folder with a photo's extension, a hidden file and a text file must all be left out of the
    // list.
    fs::create_directories(root / "A" / "folder.png");
    writeFile(root / "A" / ".hidden.png", {1, 2, 3});
    writeFile(root / "A" / "notes.txt", {1, 2, 3});
    EXPECT_EQ(g.photos("A"), (std::vector<std::string>{newer.path, older.path}));
    EXPECT_TRUE(g.photos("Missing").empty());
    EXPECT_TRUE(g.photos("..").empty());
}

}  // namespace
