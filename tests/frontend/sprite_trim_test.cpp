// Sprites are kept trimmed to their visible pixels; these draw a picture with a clear margin
// both ways (trimmed from the atlas, and whole from a texture of its own) and compare.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "frontend/image.h"
#include "frontend/renderer.h"
#include "support/frontend/fixture.h"

namespace frontend::testing {
void pinLoadedLibraries();  // leak_options.cpp
}

namespace frontend {
namespace {

namespace fs = std::filesystem;

// A 40x30 picture: clear except a coloured, partly see-through patch at [9, 31) x [5, 22).
Image margined() {
    Image img = testing::solid(40, 30, {0, 0, 0, 0});
    for (int y = 5; y < 22; ++y)
        for (int x = 9; x < 31; ++x) {
            auto* p = img.at(x, y);
            p[0] = static_cast<std::uint8_t>(x * 8);
            p[1] = static_cast<std::uint8_t>(y * 11);
            p[2] = static_cast<std::uint8_t>(255 - x * 5);
            p[3] = (x + y) % 5 == 0 ? 120 : 255;
        }
    return img;
}

TEST(SpriteTrim, KeepsTheVisiblePartAndGivesTheWholePictureBack) {
    SpriteRegistry reg;
    reg.add("m", margined());
    reg.add("clear", testing::solid(20, 12, {0, 0, 0, 0}));
    reg.add("full", testing::halves(6, 4));
    reg.pack(64);
    const SpriteRegion* r = reg.region("m");
    ASSERT_TRUE(r);
    // The patch and one clear pixel around it.
    EXPECT_EQ(r->offsetX, 8);
    EXPECT_EQ(r->offsetY, 4);
    EXPECT_EQ(r->width, 24);
    EXPECT_EQ(r->height, 19);
    EXPECT_EQ(r->fullWidth, 40);
    EXPECT_EQ(r->fullHeight, 30);
    const Image back = reg.image("m");
    EXPECT_EQ(back.pixels, margined().pixels);

    const SpriteRegion* c = reg.region("clear");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->width * c->height, 1) << "a clear sprite keeps one pixel";
    EXPECT_EQ(reg.spriteSize("clear")->width, 20);
    EXPECT_EQ(reg.image("clear").pixels, testing::solid(20, 12, {0, 0, 0, 0}).pixels);
    EXPECT_EQ(reg.region("full")->width, 6) << "nothing to trim";
    EXPECT_FALSE(reg.spriteSize("nope"));
    EXPECT_TRUE(reg.image("nope").empty());

    // A box grown by the margin stays inside the picture.
    const PixelBox edge = visibleBox(testing::halves(6, 4), 1);
    EXPECT_EQ(edge.x, 0);
    EXPECT_EQ(edge.width, 6);
}

TEST(SpriteTrim, FileSpritesLetTheirPixelsGoAndReadThemAgain) {
    const fs::path dir = fs::temp_directory_path() / ("salon_trim_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string error;
    ASSERT_TRUE(writePng((dir / "m.png").string(), margined(), error)) << error;
    SpriteRegistry reg;
    ASSERT_TRUE(reg.addFolder(dir.string(), error)) << error;
    reg.add("mem", margined());
    EXPECT_EQ(reg.heldSpritePixels(), 24u * 19) << "the file is only listed";
    ASSERT_TRUE(reg.load({"m"}, error)) << error;
    EXPECT_EQ(reg.heldSpritePixels(), 2u * 24 * 19) << "both trimmed";
    reg.pack(64);
    reg.restorePagePixels();
    EXPECT_EQ(reg.heldSpritePixels(), 24u * 19) << "only the sprite made in memory stays";
    const Image page = reg.pages()[0];
    reg.releasePagePixels();
    EXPECT_EQ(reg.pages()[0].pixels.capacity(), 0u) << "the page's memory is let go";
    EXPECT_EQ(reg.image("m").pixels, margined().pixels);
    reg.restorePagePixels();
    EXPECT_EQ(reg.pages()[0].pixels, page.pixels) << "painted again the same";
    fs::remove_all(dir);
}

struct Case {
    const char* name;
    std::function<void(eng::Picture&)> set;
};

// Draws the sprite whole from its own texture, as it was drawn before trimming.
struct Whole {
    bool on = false;
    TexturePtr texture;
};

// With OpenGL (filtered) the two agree within a level. The software renderer blits
// rectangles snapped to whole pixels, so there a trimmed picture may sit up to one texel
// away: each of its pixels must be found within that distance in the whole one.
class SpriteTrimDraw : public ::testing::TestWithParam<bool> {};

TEST_P(SpriteTrimDraw, TrimmedPicturesDrawAsTheWholeOnes) {
    const bool gl = GetParam();
    const Case cases[] = {
        {"simple", [](eng::Picture&) {}},
        {"mirrored",
         [](eng::Picture& p) {
             p.transform().setLocalScale({-1, 1, 1});
         }},
        {"rotated", [](eng::Picture& p) { p.transform().setLocalRotationZ(30); }},
        {"aspect", [](eng::Picture& p) { p.preserveAspect = true; }},
        {"horizontal",
         [](eng::Picture& p) {
             p.type = eng::ImageType::Filled;
             p.fillMethod = eng::FillMethod::Horizontal;
             p.fillAmount = 0.45f;
         }},
        {"vertical from the top",
         [](eng::Picture& p) {
             p.type = eng::ImageType::Filled;
             p.fillMethod = eng::FillMethod::Vertical;
             p.fillOrigin = 1;
             p.fillAmount = 0.6f;
         }},
        {"radial 360",
         [](eng::Picture& p) {
             p.type = eng::ImageType::Filled;
             p.fillMethod = eng::FillMethod::Radial360;
             p.fillAmount = 0.7f;
         }},
        {"radial 90 mirrored",
         [](eng::Picture& p) {
             p.type = eng::ImageType::Filled;
             p.fillMethod = eng::FillMethod::Radial90;
             p.fillOrigin = 2;
             p.fillAmount = 0.35f;
             p.transform().setLocalScale({-1, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::Fixture f(200, 120);
        f.sprites.add("m", margined());
        f.sprites.pack();
        if (gl) {
            f.display.reset();
            DisplayConfig dc;
            dc.headless = true;
            dc.offscreenGl = true;
            dc.width = 200;
            dc.height = 120;
            std::string error;
            f.display = Display::open(dc, f.sprites, f.world.log(), error);
            ASSERT_TRUE(f.display) << error;
            testing::pinLoadedLibraries();
            f.display->renderer().setReferenceSize({200, 120});
        }
        f.picture("Back", 0, 0, 200, 120, "", {0.2f, 0.5f, 0.3f, 1});
        eng::Picture& p = f.picture("P", 30.3f, 15.2f, 127, 93, "m");
        c.set(p);
        auto whole = std::make_shared<Whole>();
        const Image full = margined();
        f.display->renderer().addDrawer(Drawer{
            [whole, full, &p](Renderer& r, const eng::DrawItem& item) {
                if (!whole->on || item.graphic != &p) return false;
                if (!whole->texture) {
                    whole->texture.reset(SDL_CreateTexture(r.sdl(), SDL_PIXELFORMAT_ABGR8888,
                                                           SDL_TEXTUREACCESS_STATIC, full.width,
                                                           full.height));
                    SDL_UpdateTexture(whole->texture.get(), nullptr, full.pixels.data(),
                                      full.width * 4);
                    SDL_SetTextureBlendMode(whole->texture.get(), SDL_BLENDMODE_BLEND);
                }
                r.drawPicture(
                    p, item,
                    TextureRegion{whole->texture.get(), 0, 0, 1, 1, full.width, full.height});
                return true;
            },
            {},
            true,
            {}});
        f.draw();
        const Image trimmed = f.frame;
        whole->on = true;
        f.draw();
        ASSERT_EQ(trimmed.pixels.size(), f.frame.pixels.size());
        const Image& whole0 = f.frame;
        // (Where no OpenGL can be had the display falls back to the software renderer.)
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(f.display->renderer().sdl(), &info);
        const bool filtered = gl && !(info.flags & SDL_RENDERER_SOFTWARE);
        const int reach = filtered ? 0 : 4;  // output pixels a texel spans here, rounded up
        int off = 0;
        for (int y = 0; y < trimmed.height; ++y)
            for (int x = 0; x < trimmed.width; ++x) {
                bool found = false;
                for (int dy = -reach; dy <= reach && !found; ++dy)
                    for (int dx = -reach; dx <= reach && !found; ++dx) {
                        const int wx = x + dx, wy = y + dy;
                        if (wx < 0 || wy < 0 || wx >= whole0.width || wy >= whole0.height) continue;
                        found = true;
                        for (int k = 0; k < 3; ++k)
                            found =
                                found && std::abs(trimmed.at(x, y)[k] - whole0.at(wx, wy)[k]) <= 1;
                    }
                off += !found;
            }
        // The software rasteriser may also settle a few pixels along a fan's edges, cut
        // apart into triangles there, either way.
        EXPECT_LE(off, filtered ? 0 : 16) << "pixels unlike the whole picture's";
        whole->texture.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(SoftwareAndOpenGl, SpriteTrimDraw, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OpenGl" : "Software"; });

TEST(SpriteTrim, AClearSpriteDrawsNothing) {
    testing::Fixture f(60, 40);
    f.sprites.add("clear", testing::solid(20, 12, {0, 0, 0, 0}));
    f.sprites.pack();
    f.picture("Back", 0, 0, 60, 40, "red");
    eng::Picture& p = f.picture("P", 10, 5, 40, 30, "clear");
    p.preserveAspect = true;
    auto& fill = f.picture("F", 0, 0, 60, 40, "clear");
    fill.type = eng::ImageType::Filled;
    fill.fillMethod = eng::FillMethod::Radial360;
    fill.fillAmount = 0.8f;
    f.draw();
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 60; x += 3) EXPECT_EQ(f.px(x, y), (std::array<int, 3>{255, 0, 0}));
}

// A chunk that claims more bytes than the file holds (a 4x3 sprite whose placement text says
// it is 1.4 GB long) is refused as corrupt before any of it is allocated, and the same sprite
// with an honest chunk reads.
TEST(SpriteTrim, AChunkLongerThanItsFileIsRefusedUnread) {
    const fs::path corpus = fs::path(SALON_SPRITE_CORPUS);
    struct Case {
        const char* file;
        bool reads;
    } cases[] = {{"text_chunk_claims_1gb.png", false}, {"placed_4x3_in_10x8.png", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (corpus / c.file).string();
        PngHeader head;
        std::string why;
        EXPECT_EQ(readPngHeader(path, head, why), c.reads) << why;
        Image img;
        EXPECT_EQ(readWholePng(path, img, why), c.reads) << why;
        if (c.reads) {
            EXPECT_EQ(img.width, 10);
            EXPECT_EQ(img.height, 8);
        } else {
            EXPECT_NE(why.find("a chunk runs past its end"), std::string::npos) << why;
        }
    }
}

}  // namespace
}  // namespace frontend
