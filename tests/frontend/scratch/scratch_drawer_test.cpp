#include "frontend/scratch_drawer.h"

#include <gtest/gtest.h>

#include "game/scratch/scratch_mask.h"
#include "game/scratch/scratch_materials.h"
#include "support/frontend/fixture.h"

namespace frontend {
namespace testing {
void pinLoadedLibraries();  // leak_options.cpp
}
namespace {

using testing::Fixture;
using Px = std::array<int, 3>;

bool near(Px a, Px b, int tol = 6) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tol) return false;
    return true;
}

const Px kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0};

struct ScratchFixture : Fixture {
    // gl: drawn with OpenGL on an offscreen window where one can be had (else as without).
    explicit ScratchFixture(bool gl = false)
        : Fixture(200, 100), drawer(addScratchDrawer(reopen(gl).renderer())) {
        sprites.add("surface", testing::solid(40, 20, {255, 0, 0, 255}));
        sprites.pack();
    }
    Display& reopen(bool gl) {
        if (!gl) return *display;
        display.reset();
        DisplayConfig c;
        c.headless = true;
        c.offscreenGl = true;
        c.width = 200;
        c.height = 100;
        std::string error;
        display = Display::open(c, sprites, world.log(), error);
        EXPECT_TRUE(display) << error;
        testing::pinLoadedLibraries();  // the OpenGL driver's own leaks stay nameable
        display->renderer().setReferenceSize({200, 100});
        return *display;
    }
    // A canvas picture carrying a surface drawn through a mask of the given size.
    std::shared_ptr<game::ScratchMask> imageCard(float x, float y, float w, float h, int maskW,
                                                 int maskH) {
        auto& p = picture("Card", x, y, w, h, "surface");
        auto& m = p.gameObject().add<game::ScratchImageMaterial>();
        m.material = std::make_shared<game::SurfaceMaterial>();
        auto mask = std::make_shared<game::ScratchMask>(maskW, maskH);
        m.material->maskTex = mask;
        return mask;
    }
    static void rub(game::ScratchMask& mask, float x, float y, float w, float h) {
        mask.stamp(game::AlphaImage::filled(4, 4, 255), x, y, w, h, game::MaskBlend::Add);
    }
    ScratchDrawer& drawer;
};

class ScratchDrawerTest : public ::testing::TestWithParam<bool> {};

TEST_P(ScratchDrawerTest, HidesTheSurfaceWhereTheMaskIsRubbedAndUploadsOnlyWhatChanged) {
    ScratchFixture f(GetParam());
    // The picture is 40 x 20 pixels, drawn 80 x 40 at (10, 10); its mask is one texel a pixel.
    auto mask = f.imageCard(10, 10, 80, 40, 40, 20);
    f.rub(*mask, 0, 0, 20, 20);  // the left half, every texel 255
    f.draw();
    EXPECT_TRUE(near(f.px(20, 30), kBlack)) << "rubbed: hidden";
    EXPECT_TRUE(near(f.px(70, 30), kRed)) << "untouched: shown";
    EXPECT_EQ(f.drawer.uploadedPixels(), 40u * 20u) << "the first frame builds it all";

    // A later stamp at the lower right: only its rectangle goes up.
    f.rub(*mask, 30, 0, 4, 6);
    f.draw();
    EXPECT_EQ(f.drawer.uploadedPixels(), 40u * 20u + 4u * 6u);
    EXPECT_TRUE(near(f.px(10 + 2 * 32, 10 + 2 * 3), kBlack)) << "the new hole";
    EXPECT_TRUE(near(f.px(10 + 2 * 32, 10 + 2 * 10), kRed)) << "above it";

    // Nothing changed: nothing is uploaded.
    f.draw();
    EXPECT_EQ(f.drawer.uploadedPixels(), 40u * 20u + 4u * 6u);
    EXPECT_EQ(f.drawer.surfaceCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(SoftwareAndOpenGl, ScratchDrawerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OpenGl" : "Software"; });

TEST(ScratchDrawer, HalfRubbedTexelsHalveTheAlphaAndACoarseMaskCoversItsPixels) {
    ScratchFixture f;
    // A quarter-size mask: each texel covers 4 x 4 picture pixels.
    auto mask = f.imageCard(10, 10, 40, 20, 10, 5);
    mask->stamp(game::AlphaImage::filled(4, 4, 128), 0, 0, 5, 5, game::MaskBlend::Add);
    f.draw();
    const Px half = f.px(15, 20);
    EXPECT_NEAR(half[0], 127, 3) << "255 x (255 - 128) / 255 over black";
    EXPECT_TRUE(near(f.px(45, 20), kRed));
    const std::uint64_t built = f.drawer.uploadedPixels();
    f.rub(*mask, 9, 4, 1, 1);  // the top right texel
    f.draw();
    EXPECT_EQ(f.drawer.uploadedPixels() - built, 16u) << "one texel: its 4 x 4 pixels";
    EXPECT_TRUE(near(f.px(48, 28), kBlack));
    EXPECT_TRUE(near(f.px(44, 28), kRed));
}

TEST(ScratchDrawer, KeepsTheDrawingOrderAndFollowsANewMask) {
    ScratchFixture f;
    f.picture("Under", 0, 0, 100, 60, "", {0, 1, 0, 1});
    auto mask = f.imageCard(10, 10, 80, 40, 40, 20);
    f.picture("Over", 60, 0, 40, 20, "", {0, 0, 1, 1});
    f.rub(*mask, 0, 0, 20, 20);
    f.draw();
    EXPECT_TRUE(near(f.px(20, 30), kGreen)) << "the picture below shows through the hole";
    EXPECT_TRUE(near(f.px(70, 30), kRed));
    EXPECT_TRUE(near(f.px(70, 15), Px{0, 0, 255})) << "a later picture covers the surface";

    // The card makes a new mask (all 0): the surface is whole again, built once more.
    auto& material = *f.root->findChild("Card")->get<game::ScratchImageMaterial>()->material;
    material.maskTex = std::make_shared<game::ScratchMask>(40, 20);
    mask.reset();
    const std::uint64_t before = f.drawer.uploadedPixels();
    f.draw();
    EXPECT_TRUE(near(f.px(20, 30), kRed));
    EXPECT_EQ(f.drawer.uploadedPixels() - before, 40u * 20u);
    EXPECT_EQ(f.drawer.surfaceCount(), 1u) << "the old mask's texture is gone";

    // No mask bound yet: the plain picture.
    material.maskTex.reset();
    f.draw();
    EXPECT_TRUE(near(f.px(20, 30), kRed));
}

TEST(ScratchDrawer, DrawsTheWorldSpriteCarrier) {
    ScratchFixture f;
    auto& o = f.world.createObject("SpriteCard");
    o.transform().setLocalPosition({100, 50, 0});
    auto& s = o.add<game::ScratchSprite>();
    s.sprite = "surface";
    s.pixelsPerUnit = 0.5f;  // 40 x 20 pixels: 80 x 40 screen pixels, centred
    s.material = std::make_shared<game::SurfaceMaterial>();
    auto mask = std::make_shared<game::ScratchMask>(40, 20);
    s.material->maskTex = mask;
    f.rub(*mask, 20, 0, 20, 20);  // the right half
    f.draw();
    EXPECT_TRUE(near(f.px(70, 50), kRed));
    EXPECT_TRUE(near(f.px(130, 50), kBlack));
    EXPECT_TRUE(near(f.px(100, 85), kBlack)) << "outside the sprite";

    // A mask change makes the frame differ; once drawn, the frame is still.
    Renderer& r = f.display->renderer();
    const std::uint64_t drawn = r.digest(f.world);
    EXPECT_EQ(r.digest(f.world), drawn);
    f.rub(*mask, 0, 0, 4, 4);
    const std::uint64_t rubbed = r.digest(f.world);
    EXPECT_NE(rubbed, drawn);
    f.draw();
    EXPECT_TRUE(near(f.px(62, 32), kBlack));
    EXPECT_EQ(r.digest(f.world), r.digest(f.world));

    s.sprite = "no/such/sprite";
    f.draw();
    EXPECT_TRUE(f.world.log().contains("renderer: missing sprite 'no/such/sprite' (SpriteCard)"));
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

TEST(ScratchDrawerTrimmed, AMaskSpansTheWholePictureOfATrimmedSprite) {
    ScratchFixture f;
    // 40 x 20, clear but for a red patch over x 10..30, y 5..15: only the patch is kept.
    Image patchy = testing::solid(40, 20, {0, 0, 0, 0});
    for (int y = 5; y < 15; ++y)
        for (int x = 10; x < 30; ++x)
            std::copy_n(std::array<std::uint8_t, 4>{255, 0, 0, 255}.data(), 4, patchy.at(x, y));
    f.sprites.add("patchy", patchy);
    f.sprites.pack();
    ASSERT_LT(f.sprites.region("patchy")->width, 40) << "trimmed";
    auto mask = f.imageCard(10, 10, 80, 40, 40, 20);
    f.root->findChild("Card")->get<eng::Picture>()->sprite = "patchy";
    f.rub(*mask, 0, 0, 20, 20);  // the mask's left half: the patch's left half goes
    f.draw();
    // Picture pixel (x, y top-down) is drawn at screen (10 + 2x, 10 + 2 (20 - y)).
    EXPECT_TRUE(near(f.px(10 + 2 * 15, 30), kBlack)) << "rubbed part of the patch";
    EXPECT_TRUE(near(f.px(10 + 2 * 25, 30), kRed)) << "the rest of the patch";
    EXPECT_TRUE(near(f.px(10 + 2 * 35, 30), kBlack)) << "clear around it";
}

TEST(ScratchDrawerTrimmed, AFadedCarrierMakesNoTextureUntilItShows) {
    ScratchFixture f;
    auto mask = f.imageCard(10, 10, 80, 40, 40, 20);
    auto& card = *f.root->findChild("Card")->get<eng::Picture>();
    card.color.a = 0;
    f.rub(*mask, 0, 0, 20, 20);
    f.draw();
    EXPECT_EQ(f.drawer.surfaceCount(), 0u);
    EXPECT_TRUE(near(f.px(70, 30), kBlack));
    card.color.a = 1;
    f.draw();
    EXPECT_EQ(f.drawer.surfaceCount(), 1u);
    EXPECT_TRUE(near(f.px(20, 30), kBlack)) << "rubbed while faded: hidden";
    EXPECT_TRUE(near(f.px(70, 30), kRed));
}

}  // namespace
}  // namespace frontend
