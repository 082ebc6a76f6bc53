// The cached composition of a frame's unchanged back draws exactly what drawing every
// picture afresh draws, frame after frame, while things move above, inside and below it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/renderer.h"
#include "support/frontend/fixture.h"

namespace frontend {
namespace {

using testing::Fixture;

// A small salon: a room, layers over each other (some see-through, one filled part way), a
// hint that moves over them and a tool above, in a screen letterboxed into its output.
struct Scene {
    explicit Scene(bool composing) : f(240, 100) {
        f.display->renderer().setReferenceSize({200, 100});
        f.display->renderer().setComposing(composing);
        room = &f.picture("Room", 0, 0, 200, 100, "halves");
        f.picture("Chair", 20, 10, 80, 60, "", {0.2f, 0.6f, 0.9f, 1});
        body = &f.picture("Body", 40, 5, 60, 70, "red", {1, 1, 1, 0.7f});
        auto& fill = f.picture("Foam", 30, 30, 70, 50, "", {1, 1, 1, 0.45f});
        fill.type = eng::ImageType::Filled;
        fill.fillMethod = eng::FillMethod::Radial360;
        fill.fillAmount = 0.6f;
        f.picture("Face", 55, 40, 30, 30, "halves", {1, 0.9f, 0.8f, 0.85f});
        hint = &f.picture("Hint", 10, 60, 20, 20, "", {1, 1, 0, 0.6f});
        f.picture("Hair", 45, 60, 50, 25, "", {0.4f, 0.2f, 0.1f, 0.9f});
        tool = &f.picture("Tool", 150, 20, 30, 40, "red", {1, 1, 1, 0.8f});
    }
    DrawStats draw() {
        const DrawStats s = f.display->draw(f.world);
        f.frame = f.display->renderer().readPixels();
        return s;
    }
    Fixture f;
    eng::Picture* room = nullptr;
    eng::Picture* body = nullptr;
    eng::Picture* hint = nullptr;
    eng::Picture* tool = nullptr;
};

TEST(ComposedDrawing, FramesMatchThoseDrawnWhole) {
    Scene cached(true), whole(false);
    // What changes in each frame, done to both scenes alike.
    const std::vector<std::pair<std::string, std::function<void(Scene&, int)>>> steps = {
        {"still", [](Scene&, int) {}},
        {"the hint moves",
         [](Scene& s, int i) {
             s.hint->transform().setAnchoredPosition({20.0f + 3.5f * i, 70.0f + 0.5f * i});
         }},
        {"the tool turns",
         [](Scene& s, int i) { s.tool->transform().setLocalRotationZ(7.0f * i); }},
        {"a layer under the hint fades",
         [](Scene& s, int i) {
             if (i % 4 == 0) s.body->color.a = 0.5f - 0.1f * static_cast<float>(i / 4);
         }},
        {"the room changes its picture",
         [](Scene& s, int i) {
             if (i == 2) s.room->sprite = "red";
         }},
    };
    int framesFromCache = 0;
    for (const auto& [name, change] : steps) {
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(name + ", frame " + std::to_string(i));
            change(cached, i);
            change(whole, i);
            const DrawStats a = cached.draw();
            const DrawStats b = whole.draw();
            EXPECT_FALSE(b.cached);
            if (a.cached) ++framesFromCache;
            ASSERT_EQ(cached.f.frame.pixels.size(), whole.f.frame.pixels.size());
            EXPECT_TRUE(cached.f.frame.pixels == whole.f.frame.pixels);
        }
    }
    EXPECT_GE(framesFromCache, 15) << "most frames should have come from the composition";
}

// Under a hint that moves for a while, the pictures below it are kept drawn on their own and
// each region starts from them; once one of them changes they are drawn again as before.
TEST(ComposedDrawing, RegionsStartFromTheStillPicturesUnderAMovingHint) {
    Scene cached(true), whole(false);
    int fromBase = 0;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        for (Scene* s : {&cached, &whole}) {
            s->hint->transform().setAnchoredPosition({20.0f + 2.5f * i, 70.0f - 0.5f * i});
            if (i == 30) s->body->color.a = 0.4f;  // a picture under the hint
        }
        const DrawStats a = cached.draw();
        whole.draw();
        EXPECT_TRUE(cached.f.frame.pixels == whole.f.frame.pixels);
        if (a.baseItems > 0) {
            ++fromBase;
            EXPECT_EQ(a.baseItems, 5) << "the room, chair, body, foam and face";
        }
        if (i == 30) {
            EXPECT_EQ(a.baseItems, 0) << "the body changed";
        }
    }
    EXPECT_GE(fromBase, 8) << "kept once still for a while, until the body changed";
}

// Two changes far apart are two regions; with nothing opaque under them, each must go back
// to black before it is drawn again, or what was there shows through.
TEST(ComposedDrawing, RegionsApartOverNothingOpaqueAreEachDrawnFromBlack) {
    struct Pair {
        explicit Pair(bool composing) : f(200, 100) {
            f.display->renderer().setComposing(composing);
            left = &f.picture("Left", 10, 10, 20, 20, "red", {1, 1, 1, 0.5f});
            right = &f.picture("Right", 160, 60, 20, 20, "halves", {1, 1, 1, 0.5f});
        }
        Fixture f;
        eng::Picture* left = nullptr;
        eng::Picture* right = nullptr;
    };
    Pair cached(true), whole(false);
    int fromCache = 0;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        for (Pair* p : {&cached, &whole}) {
            p->left->transform().setAnchoredPosition({20.0f + 2.0f * i, 20.0f + i});
            p->right->transform().setAnchoredPosition({170.0f - 2.0f * i, 70.0f});
        }
        if (cached.f.display->draw(cached.f.world).cached) ++fromCache;
        whole.f.display->draw(whole.f.world);
        EXPECT_TRUE(cached.f.display->renderer().readPixels().pixels ==
                    whole.f.display->renderer().readPixels().pixels);
    }
    EXPECT_EQ(fromCache, 5);
}

// A sprite first shown mid-run goes up on an atlas page of its own: only the picture that
// shows it is drawn again, and the frames still match those drawn whole.
TEST(ComposedDrawing, ASpriteComingOntoTheAtlasRedrawsOnlyWhereItShows) {
    Scene cached(true), whole(false);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const std::size_t pagesBefore = cached.f.sprites.pages().size();
        if (i == 2)
            for (Scene* s : {&cached, &whole}) {
                s->f.sprites.add("green", testing::solid(8, 8, {0, 200, 0, 255}));
                s->tool->sprite = "green";
            }
        const DrawStats a = cached.draw();
        whole.draw();
        EXPECT_TRUE(cached.f.frame.pixels == whole.f.frame.pixels);
        if (i == 0) continue;
        EXPECT_TRUE(a.cached) << "drawn from the composition, not whole";
        if (i == 2) {
            EXPECT_GT(cached.f.sprites.pages().size(), pagesBefore) << "a page of its own";
        }
    }
}

TEST(ComposedDrawing, CapturesComeFromACompositionOfTheirOwnAndMatchThoseDrawnWhole) {
    Scene cached(true), whole(false);
    int fromCache = 0;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("capture " + std::to_string(i));
        for (Scene* s : {&cached, &whole}) {
            s->hint->transform().setAnchoredPosition({20.0f + 9.0f * i, 70.0f - 2.0f * i});
            if (i == 5) s->tool->transform().setLocalRotationZ(30);
            if (i == 6) s->room->sprite = "red";  // most of the screen: drawn whole
            // (The output's own frames in between, as a window draws them.)
            s->draw();
        }
        const Image a = cached.f.display->captureScreen(cached.f.world);
        const Image b = whole.f.display->captureScreen(whole.f.world);
        if (cached.f.display->lastCaptureStats().cached) ++fromCache;
        ASSERT_EQ(a.width, 200);
        ASSERT_EQ(a.height, 100);
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        EXPECT_TRUE(a.pixels == b.pixels);
        // The output's composition is left as it was: its next frame is still exact.
        EXPECT_TRUE(cached.draw().cached);
        whole.draw();
        EXPECT_TRUE(cached.f.frame.pixels == whole.f.frame.pixels);
    }
    EXPECT_EQ(fromCache, 6) << "all but the first capture and the one after the room changed";
}

TEST(ComposedDrawing, CapturesAndOtherTargetsLeaveTheOutputsCompositionExact) {
    Scene s(true);
    for (int i = 0; i < 4; ++i) s.draw();
    EXPECT_TRUE(s.draw().cached);
    const Image screen = s.f.display->captureScreen(s.f.world);
    EXPECT_EQ(screen.width, 200);
    EXPECT_EQ(screen.height, 100);
    // The capture did not disturb the composition of the output: still exact.
    Scene whole(false);
    whole.draw();
    EXPECT_TRUE(s.draw().cached);
    EXPECT_TRUE(s.f.frame.pixels == whole.f.frame.pixels);
}

}  // namespace
}  // namespace frontend
