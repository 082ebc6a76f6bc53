/*
 * Feeds the photo loader whole, scaled and broken pictures, mostly written to a fresh folder
 * first, and checks the pixels or the reason it gives. Good input comes from encoding generated
 * pictures, and broken input from damaging those bytes or declaring impossible sizes. A refused
 * file must leave the output image empty and explain itself in the text argument.
 */
#include "services/gallery/photo_loader.h"

#include <gtest/gtest.h>

#include "png_bytes.h"

namespace fs = std::filesystem;
using namespace gallery_test;

namespace {

TEST(PhotoLoader, AWholePngIsLoadedWithItsLongestSideLimited) {
    const fs::path dir = freshFolder("load");
    // The longest side is brought down to fit and the other follows in proportion: 1080 x 1024 /
    // 1920 = 576, and 300 x 256 / 1200 = 64. For 3000 x 1 the height would be 0.34, so it is held
    // at 1.
    struct Case {
        int w, h, fit;
        int expectW, expectH;
    } cases[] = {
        {40, 20, 1024, 40, 20},  // small pictures stay as they are
        {2048, 1024, 1024, 1024, 512}, {1920, 1080, 1024, 1024, 576},
        {300, 1200, 256, 64, 256},     {3000, 1, 1024, 1024, 1},  // no side becomes 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const fs::path p = dir / "p.png";
        writeFile(p, pngOf(gradient(c.w, c.h)));
        services::PngLimits limits;
        limits.fitSide = c.fit;
        eng::RgbaImage img;
        std::string why;
        ASSERT_TRUE(services::loadPhotoFile(p.string(), limits, img, why)) << why;
        EXPECT_EQ(img.width, c.expectW);
        EXPECT_EQ(img.height, c.expectH);
        EXPECT_EQ(img.pixels.size(), static_cast<std::size_t>(c.expectW) * c.expectH * 4);
    }
}

TEST(PhotoLoader, ScalingDownAveragesThePixels) {
    eng::RgbImage img;
    img.width = 4;
    img.height = 2;
    // Two equal rows of four pixels shrink to one row of two, so each result averages a 2 x 2
    // block. On the left, 0 and 200 give 100, 100 gives 50 and 50 gives 25; on the right, 10 and
    // 30 give 20. Picking a single pixel could not produce these values.
    img.pixels = {0, 0, 0, 200, 100, 50, 10, 10, 10, 30, 30, 30,
                  0, 0, 0, 200, 100, 50, 10, 10, 10, 30, 30, 30};
    services::PngLimits limits;
    limits.fitSide = 2;
    eng::RgbaImage out;
    std::string why;
    ASSERT_TRUE(services::decodePng(pngOf(img), limits, out, why)) << why;
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(out.pixels.begin(), out.pixels.end()),
              (std::vector<std::uint8_t>{100, 50, 25, 255, 20, 20, 20, 255}));
}

TEST(PhotoLoader, AnythingButAWholePngWithinTheLimitsGivesNothing) {
    const fs::path dir = freshFolder("bad");
    // The damaged cases start from this valid file, so the one change made is what gets it
    // refused. Dropping the last 12 bytes removes exactly the end chunk: 4 of length, 4 of type
    // and 4 of checksum, with no data.
    const auto good = pngOf(gradient(32, 32));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool directory = false;
        const char* reason;
    } cases[] = {
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2),
         false, "truncated"},
        {"end chunk missing", std::vector<std::uint8_t>(good.begin(), good.end() - 12), false,
         "PNG"},
        {"wrong signature",
         [&] {
             auto b = good;
             // Changes the P of the PNG signature, leaving all the other bytes valid.
             b[1] = 'J';
             return b;
         }(),
         false, "signature"},
        {"huge declared size", headerOnly(100000, 100000), false, "limits"},
        {"too many pixels", headerOnly(9000, 9000), false, "limits"},
        {"a side too long", headerOnly(16385, 2), false, "limits"},
        {"zero width", headerOnly(0, 10), false, "limits"},
        {"header only", headerOnly(64, 64), false, "truncated"},
        {"empty file", {}, false, "empty"},
        {"a text file named .png",
         {'h', 'e', 'l', 'l', 'o', '\n', 'w', 'o', 'r', 'l', 'd', '\n'},
         false,
         "signature"},
        {"a directory", {}, true, "folder"},
        // (58 bytes that had the decoder allocate the 2 GB their text chunk claims)
        {"a text chunk claiming 2 GB",
         {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
          0x52, 0x00, 0x00, 0x08, 0x34, 0x00, 0x00, 0x00, 0x1e, 0x01, 0x03, 0x00, 0x00, 0x00, 0xe3,
          0x42, 0x4e, 0xbd, 0x00, 0x00, 0x00, 0x01, 0x62, 0x4b, 0x47, 0x44, 0x01, 0xff, 0xf8, 0x00,
          0x25, 0x74, 0xf8, 0x00, 0x25, 0x74, 0x45, 0x58, 0x74, 0x64, 0x61, 0x65, 0x4e},
         false,
         "runs past the end"},
        {"bad checksum in the header",
         [&] {
             auto b = good;
             // The signature takes 8 bytes, the header's length and type 8, and its data 13, so
             // byte 29 is the first of the header's checksum.
             b[29] ^= 0xff;
             return b;
         }(),
         false, "PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path p = dir / (std::string(c.what) + ".png");
        // The folder also gets a .png name, so the extension alone must not be enough for it to be
        // opened as a photo.
        if (c.directory)
            fs::create_directories(p);
        else
            writeFile(p, c.bytes);
        eng::RgbaImage img;
        std::string why;
        EXPECT_FALSE(services::loadPhotoFile(p.string(), services::PngLimits{}, img, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // A decoder that stops halfway must not hand back a partly filled picture.
        EXPECT_TRUE(img.empty());
    }
    eng::RgbaImage img;
    std::string why;
    EXPECT_FALSE(services::loadPhotoFile((dir / "missing.png").string(), {}, img, why));
    // A link to a whole photo is not followed.
    writeFile(dir / "good.png", good);
    // The link's target loads on its own, so the refusal can come just from the link.
    fs::create_symlink(dir / "good.png", dir / "link.png");
    EXPECT_FALSE(services::loadPhotoFile((dir / "link.png").string(), {}, img, why));
    EXPECT_NE(why.find("symbolic link"), std::string::npos) << why;
}

}  // namespace
