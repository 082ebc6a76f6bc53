/*
 * Draws small scenes through a real display and reads pixels back, so layout, sorting, fills,
 * text, particles and atlas upload are tested together. A test builds its scene on a Fixture,
 * calls draw(), then samples with px(), whose y counts up from the bottom as the scene's does.
 * Samples are kept away from shape edges, where rounding could decide the colour. The letterbox
 * arithmetic and the digest are checked without drawing, and the atlas tests look at page sizes as
 * well as pixels.
 */
#include "frontend/renderer.h"

#include <gtest/gtest.h>

#include "engine/particles/particle_system.h"
#include "engine/ui/text.h"
#include "support/frontend/fixture.h"

namespace frontend {
namespace {

using testing::Fixture;
using Px = std::array<int, 3>;

// Compares channel by channel, each within tol of 255, so blending and scaling may round without
// failing a test.
bool near(Px a, Px b, int tol = 6) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tol) return false;
    return true;
}

TEST(Renderer, DrawsTheFixtureSceneInOrder) {
    Fixture f(200, 100);
    // Drawing order: later siblings on top.
    f.picture("Green", 0, 0, 40, 40, "", {0, 1, 0, 1});
    f.picture("RedOnTop", 20, 0, 40, 40, "red");
    // An override: drawn first in the hierarchy, but its canvas sorts it onto "Drag".
    auto& over = f.rect("Override", 70, 0, 30, 30);
    auto& oc = over.add<eng::Canvas>();
    oc.overrideSorting = true;
    oc.sortingLayerName = "Drag";
    over.add<eng::Picture>().color = {1, 1, 0, 1};
    // Moved to the front of the hierarchy, where it would be drawn first and end up under the blue
    // picture of the same place. Only its sorting layer can bring the yellow out on top.
    over.setSiblingIndex(0);
    f.picture("UnderOverride", 70, 0, 30, 30, "", {0, 0, 1, 1});
    // Alpha over black.
    f.picture("Half", 110, 0, 20, 20, "", {1, 1, 1, 0.5f});
    // A quarter of a horizontal fill.
    auto& fill = f.picture("Fill", 140, 0, 40, 20);
    fill.type = eng::ImageType::Filled;
    fill.fillMethod = eng::FillMethod::Horizontal;
    // A quarter of 40 pixels is 10, so x 140..150 is lit: the sample at 144 falls inside and the
    // one at 160 outside.
    fill.fillAmount = 0.25f;
    // Mirrored through a negative scale: blue comes out on the left.
    auto& mirror = f.picture("Mirror", 0, 50, 40, 20, "halves");
    // The picture turns over in place: it still covers x 0..40, with its halves swapped.
    mirror.transform().setLocalScale({-1, 1, 1});
    f.picture("Plain", 50, 50, 40, 20, "halves");
    f.draw();

    EXPECT_TRUE(near(f.px(10, 20), {0, 255, 0})) << "below the overlap";
    EXPECT_TRUE(near(f.px(30, 20), {255, 0, 0})) << "the later sibling covers the earlier";
    EXPECT_TRUE(near(f.px(85, 15), {255, 255, 0})) << "the override lies on top";
    // White at half alpha over black gives about 128. Equal red and green show that the blend adds
    // no tint.
    const Px half = f.px(120, 10);
    EXPECT_NEAR(half[0], 128, 3);
    EXPECT_EQ(half[0], half[1]);
    EXPECT_TRUE(near(f.px(144, 10), {255, 255, 255})) << "inside the fill";
    EXPECT_TRUE(near(f.px(160, 10), {0, 0, 0})) << "past the fill amount";
    EXPECT_TRUE(near(f.px(5, 60), {0, 0, 255})) << "mirrored: blue on the left";
    EXPECT_TRUE(near(f.px(35, 60), {255, 0, 0}));
    EXPECT_TRUE(near(f.px(55, 60), {255, 0, 0})) << "unmirrored: red on the left";
    EXPECT_TRUE(near(f.px(195, 95), {0, 0, 0})) << "nothing drawn there";
}

TEST(Renderer, DrawsTextAndReportsWhatIsMissing) {
    Fixture f(200, 100);
    std::string error;
    // The font has to be set before the first draw that holds a label.
    ASSERT_TRUE(f.display->renderer().text().setFont(testing::fontPath(), error)) << error;
    auto& label = f.rect("Label", 0, 40, 200, 40).add<eng::Text>();
    label.text = "Salon";
    label.fontSize = 32;
    label.color = {1, 1, 1, 1};
    f.picture("Ghost", 0, 0, 10, 10, "no/such/sprite");
    f.draw();
    int lit = 0;
    // Counts bright pixels in the middle 100 columns of the label's box rather than testing fixed
    // points, so the exact glyph shapes do not matter.
    for (int y = 40; y < 80; ++y)
        for (int x = 50; x < 150; ++x) lit += f.px(x, y)[0] > 200;
    EXPECT_GT(lit, 50) << "the label's glyphs are drawn";
    int outside = 0;
    // Row 90 lies above the label's box, which ends at 80, so any light there has spilled out of
    // it.
    for (int x = 0; x < 200; ++x) outside += f.px(x, 90)[0] > 0;
    EXPECT_EQ(outside, 0);
    // A missing sprite does not stop the drawing; the log names the sprite and the object's path
    // in the hierarchy.
    EXPECT_TRUE(f.world.log().contains("renderer: missing sprite 'no/such/sprite' (Canvas/Ghost)"));
}

TEST(Renderer, RadialAndVerticalFills) {
    struct Case {
        eng::FillMethod method;
        int origin;
        float amount;
        int x, y;  // inside a 40x40 picture at (0, 0)
        bool lit;
    };
    // Points are in pixels of the 40x40 picture. For Radial90 at 0.5 the edge is the diagonal from
    // the bottom-left corner: (5, 30) lies above it and is lit, (30, 5) below it and is dark.
    const Case cases[] = {
        {eng::FillMethod::Vertical, 0, 0.5f, 20, 5, true},
        {eng::FillMethod::Vertical, 0, 0.5f, 20, 35, false},
        {eng::FillMethod::Vertical, 1, 0.5f, 20, 35, true},
        // 360 from the bottom, clockwise: a quarter covers the bottom-left quadrant.
        {eng::FillMethod::Radial360, 0, 0.25f, 8, 8, true},
        {eng::FillMethod::Radial360, 0, 0.25f, 32, 8, false},
        {eng::FillMethod::Radial360, 0, 0.25f, 8, 32, false},
        {eng::FillMethod::Radial360, 0, 1.0f, 32, 32, true},
        {eng::FillMethod::Radial90, 0, 0.5f, 5, 30, true},
        {eng::FillMethod::Radial90, 0, 0.5f, 30, 5, false},
    };
    for (const Case& c : cases) {
        Fixture f(100, 50);
        auto& p = f.picture("Fill", 0, 0, 40, 40);
        p.type = eng::ImageType::Filled;
        p.fillMethod = c.method;
        p.fillOrigin = c.origin;
        p.fillAmount = c.amount;
        f.draw();
        EXPECT_EQ(f.px(c.x, c.y)[0] > 128, c.lit)
            << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount "
            << c.amount << " at " << c.x << "," << c.y;
    }
}

TEST(Renderer, LetterboxesTheReferenceScreen) {
    const Letterbox wide = Letterbox::fit({1920, 1080}, 1000, 400);
    // The smaller ratio wins: 400/1080 is about 0.370 and 1000/1920 about 0.521. The screen is
    // then about 711 pixels wide, which leaves bars of about 144 on either side.
    EXPECT_FLOAT_EQ(wide.scale, 400.0f / 1080.0f);
    EXPECT_NEAR(wide.offsetX, (1000 - 1920 * wide.scale) / 2, 1e-3);
    EXPECT_FLOAT_EQ(wide.offsetY, 0);
    // Output pixels count down from the top and screen units up from the bottom, so output row 400
    // maps to y 0.
    const eng::Vec2 bottomLeft = wide.toScreen(wide.offsetX, 400);
    EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-3);
    const eng::Vec2 centre = wide.toScreen(500, 200);
    EXPECT_NEAR(centre.x, 960, 1e-2);
    EXPECT_NEAR(centre.y, 540, 1e-2);
}

TEST(Renderer, DrawsNothingInTheLetterboxBars) {
    // A tall output (100x200) of a wide screen (200x100): bars of 75 pixels above and below.
    Fixture f(100, 200);
    // The renderer, the canvas and the root have to agree on the 200x100 screen. It is drawn at
    // half scale, 50 pixels high, and (200 - 50) / 2 gives the bars.
    f.display->renderer().setReferenceSize({200, 100});
    f.root->get<eng::Canvas>()->referenceResolution = {200, 100};
    f.root->transform().setSizeDelta({200, 100});
    f.picture("Inside", 0, 0, 200, 100, "", {0, 1, 0, 1});
    // This picture and the next touch the screen's lower and upper edges. Unclipped, each would
    // paint 50 pixels of red into a bar.
    f.picture("BelowTheScreen", 0, -100, 200, 100, "red");
    f.picture("AboveTheScreen", 0, 100, 200, 100, "red");
    f.draw();
    ASSERT_EQ(f.frame.height, 200);
    // Rows 74 and 126 lie just outside the screen, 0 and 199 at the ends of the output.
    for (int y : {0, 40, 74, 126, 160, 199}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(near(f.px(50, y), {0, 0, 0})) << "a bar stays black";
    }
    EXPECT_TRUE(near(f.px(50, 100), {0, 255, 0})) << "the screen itself is drawn";
}

TEST(Renderer, LargePicturesKeepTheirTextureOnTheSoftwareRenderer) {
    Fixture f(1920, 1080);
    // A 480x270 sprite stretched four times each way; the samples sit near two opposite corners,
    // so losing the texture in either part shows.
    f.sprites.add("big", testing::solid(480, 270, {0, 200, 0, 255}));
    f.picture("Big", 0, 0, 1920, 1080, "big");
    f.draw();
    EXPECT_TRUE(near(f.px(1900, 20), {0, 200, 0}));
    EXPECT_TRUE(near(f.px(20, 1060), {0, 200, 0}));
}

TEST(Renderer, DigestChangesOnlyWithWhatIsShown) {
    Fixture f(100, 50);
    auto& p = f.picture("P", 0, 0, 10, 10, "red");
    const auto a = f.display->renderer().digest(f.world);
    // Asking twice without a change has to give the same value, or comparing digests would tell
    // nothing.
    EXPECT_EQ(a, f.display->renderer().digest(f.world));
    p.transform().setLocalRotationZ(10);
    const auto b = f.display->renderer().digest(f.world);
    EXPECT_NE(a, b);
    // Compared with the digest after the turn, so the change of alpha has to count by itself.
    p.color.a = 0.5f;
    EXPECT_NE(b, f.display->renderer().digest(f.world));
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

TEST(Renderer, DrawsParticlesWhereTheyAre) {
    testing::Fixture f(100, 50);
    auto& emitter = f.rect("Sparkles", 40, 20, 10, 10);
    auto& ps = emitter.add<eng::ParticleSystem>();
    // Without speed the particles stay at the emitter's centre, (45, 25). At size 12 they reach
    // about 6 pixels from it, well short of the sample at y 40.
    ps.startSpeed = eng::FloatRange(0);
    ps.startSize = eng::FloatRange(12);
    // Both start colours are the same red, so the green channel has to stay 0 whichever is used.
    ps.startColor = ps.startColor2 = {1, 0, 0, 1};
    ps.Emit(3);
    ASSERT_EQ(ps.particleCount(), 3u);
    f.draw();
    EXPECT_GT(f.px(45, 25)[0], 200) << "a dot at the emitter";
    EXPECT_EQ(f.px(45, 25)[1], 0);
    EXPECT_EQ(f.px(45, 40)[0], 0) << "nothing beyond the dot's size";
}

}  // namespace
}  // namespace frontend

namespace frontend {
namespace {

TEST(Renderer, AtlasPagesAreAsBigAsTheyNeedAndServeASecondDisplay) {
    testing::Fixture f(100, 50);
    f.picture("P", 0, 0, 10, 10, "red");
    f.draw();
    ASSERT_EQ(f.sprites.pages().size(), 1u);
    const Image& page = f.sprites.pages()[0];
    // Four small sprites (the renderer's own two among them), side by side on one shelf.
    EXPECT_LE(page.width, 80) << "a few small sprites make a small page";
    EXPECT_LE(page.height, 40);
    EXPECT_TRUE(f.sprites.pagePixelsReleased()) << "uploaded, the pixels are let go";
    EXPECT_TRUE(page.pixels.empty());
    EXPECT_TRUE(near(f.px(5, 5), {255, 0, 0}));

    // Another display on the same sprites paints the pages again for its upload.
    DisplayConfig c;
    c.headless = true;
    c.width = 100;
    c.height = 50;
    std::string error;
    // Shares the sprites whose pixels were just released, so its upload depends on their being
    // painted again.
    auto second = Display::open(c, f.sprites, f.world.log(), error);
    ASSERT_TRUE(second) << error;
    second->renderer().setReferenceSize({100, 50});
    second->draw(f.world);
    const Image shot = second->renderer().readPixels();
    // The image read back has its first row at the top, so 5 up from the bottom is row 50 - 1 - 5
    // = 44.
    const auto* p = shot.at(5, shot.height - 1 - 5);
    EXPECT_TRUE(near({p[0], p[1], p[2]}, {255, 0, 0}));
    f.draw();
    EXPECT_TRUE(near(f.px(5, 5), {255, 0, 0})) << "the first display still draws";
}

TEST(Renderer, TheTextAtlasGrowsForBigLabels) {
    testing::Fixture f(1600, 200);
    std::string error;
    ASSERT_TRUE(f.display->renderer().text().setFont(testing::fontPath(), error)) << error;
    auto& small = f.rect("Small", 0, 150, 400, 50).add<eng::Text>();
    small.text = "small";
    small.fontSize = 24;
    small.color = {1, 1, 1, 1};
    f.draw();
    // The width that serves the small label alone, kept to compare with after the big one.
    const int first = f.display->renderer().text().atlasWidth();
    // Wider than the first atlas: it starts over bigger, and both labels are drawn.
    auto& big = f.rect("Big", 0, 0, 1600, 140).add<eng::Text>();
    big.text = "A label far wider than the atlas";
    big.fontSize = 96;
    big.color = {1, 1, 1, 1};
    f.draw();
    EXPECT_GT(f.display->renderer().text().atlasWidth(), first);
    // Growing is not counted as a reset.
    EXPECT_EQ(f.display->renderer().text().resets(), 0);
    // Counts bright pixels in a box, x1 and y1 excluded. The two labels' boxes do not overlap, so
    // neither can make up for the other's missing glyphs.
    auto lit = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += f.px(x, y)[0] > 200;
        return n;
    };
    // The small label was first drawn from the old atlas, so its glyphs have to be there again
    // after the growth.
    EXPECT_GT(lit(0, 150, 400, 200), 50) << "the small label";
    EXPECT_GT(lit(0, 0, 1600, 140), 2000) << "the big label";
}

}  // namespace
}  // namespace frontend
