// The loader's fuzz corpus, replayed through the fuzz target's own entry point (a crash or
// a broken promise there traps), and what the hand-made seeds must decode to.
#include <gtest/gtest.h>

#include <filesystem>

#include "png_bytes.h"
#include "services/gallery/png_codec.h"

// The fuzz target's entry point, declared by hand under the name libFuzzer prescribes. It needs C
// linkage here, or the linker would not find the definition.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

// SALON_FUZZ_CORPUS comes from the build as a path string.
const fs::path kCorpus = fs::path(SALON_FUZZ_CORPUS) / "png_loader";

TEST(LoaderCorpus, EveryInputRunsThroughTheFuzzTarget) {
    // Counted so that an empty folder fails the test instead of passing with nothing run; a
    // missing one makes the iterator throw.
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(kCorpus)) {
        SCOPED_TRACE(e.path().filename().string());
        const auto bytes = gallery_test::readFile(e.path());
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
        ++files;
    }
    EXPECT_GT(files, 0u) << "the corpus is where the build says";
}

TEST(LoaderCorpus, EveryKindOfPngDecodesToRgbaAndTheRestIsRefused) {
    // Results are 8-bit RGBA whatever the source: a white 1-bit gray becomes 255, and pictures
    // without transparency get alpha 255. The wide picture is shrunk to a longest side of 1024,
    // and its height, 30 x 1024 / 2100 = 14.6, becomes 15.
    struct Case {
        const char* file;
        int w, h;  // 0: refused
        std::uint8_t firstRgba[4];
    } cases[] = {
        {"rgb_4x4.png", 4, 4, {0, 1, 2, 255}},
        {"rgba_3x2.png", 3, 2, {255, 0, 0, 128}},
        {"gray_5x3.png", 5, 3, {10, 10, 10, 255}},
        {"gray1_9x2.png", 9, 2, {255, 255, 255, 255}},
        {"palette_4x2.png", 4, 2, {255, 0, 0, 0}},
        {"rgb16_2x2.png", 2, 2, {1, 3, 5, 255}},
        {"graya_2x2.png", 2, 2, {100, 100, 100, 255}},
        {"interlaced_20x12.png", 20, 12, {}},
        {"wide_2100x30.png", 1024, 15, {}},
        {"truncated.png", 0, 0, {}},
        {"no_end.png", 0, 0, {}},
        {"big_header.png", 0, 0, {}},
        {"text.png", 0, 0, {}},
        {"text_claims_2gb.png", 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto bytes = gallery_test::readFile(kCorpus / c.file);
        ASSERT_FALSE(bytes.empty());
        eng::RgbaImage img;
        std::string why;
        const bool ok = services::decodePng(bytes, services::PngLimits{}, img, why);
        EXPECT_EQ(ok, c.w > 0) << why;
        if (!ok) continue;
        EXPECT_EQ(img.width, c.w);
        EXPECT_EQ(img.height, c.h);
        // An entry left as {} is all zeros and skips the pixel check. Red is tested as well as
        // alpha because the palette case expects a fully transparent red, {255, 0, 0, 0}.
        if (c.firstRgba[3] != 0 || c.firstRgba[0] != 0) {
            EXPECT_EQ(std::vector<std::uint8_t>(img.pixels.begin(), img.pixels.begin() + 4),
                      std::vector<std::uint8_t>(c.firstRgba, c.firstRgba + 4));
        }
    }
}

}  // namespace
