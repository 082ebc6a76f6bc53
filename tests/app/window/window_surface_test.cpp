// A window whose frames go through its own surface (only what changed is sent, from the kept
// composition) shows, pixel for pixel, what the same frames drawn whole and presented by
// OpenGL's swap show: two windows side by side on one X server draw the same world, one each
// way, and the screen is compared as a picture moves, after the windows are resized, and after
// one was covered and uncovered (what it showed is lost, and its exposure must bring the whole
// frame back). Screenshots, from a composition of their own, match those drawn whole too.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "frontend/display.h"
#include "support/frontend/fixture.h"
#include "virtual_screen.h"

namespace frontend {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kW = 640, kH = 360;

// A smooth picture, so that filtering at any scale shows in the pixels.
Image gradient(int w, int h) {
    Image img = testing::solid(w, h, {0, 0, 0, 255});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = img.at(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            p[2] = static_cast<std::uint8_t>(((x ^ y) & 7) * 30);
        }
    return img;
}

class WindowSurface : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::onPath("Xvfb")) GTEST_SKIP() << "Xvfb not installed";
        dir_ = fs::temp_directory_path() / ("salon_window_surface_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        xvfb_ = std::make_unique<testing::Xvfb>(
            std::to_string(2 * kW) + "x" + std::to_string(kH) + "x24", dir_.string());
        if (xvfb_->display().empty()) GTEST_SKIP() << "Xvfb did not start";
        setenv("DISPLAY", xvfb_->display().c_str(), 1);
        ASSERT_NO_FATAL_FAILURE(testing::loadDisplayDrivers(/*opengl=*/true));
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sprites_.add("gradient", gradient(97, 61));
        sprites_.add("piece", testing::halves(24, 16));
        sprites_.pack();
        swap_ = openAt(0, DisplayConfig::Present::Swap);
        surface_ = openAt(kW, DisplayConfig::Present::Surface);
        ASSERT_TRUE(swap_ && surface_);
        ASSERT_FALSE(swap_->presentsThroughSurface());
        ASSERT_TRUE(surface_->presentsThroughSurface()) << "the window has no surface";
        // As the window loop draws; the other draws every picture every frame.
        surface_->renderer().setComposing(true);

        auto& root = world_.createObject("Canvas");
        auto& canvas = root.add<eng::Canvas>();
        canvas.renderMode = eng::RenderMode::ScreenSpaceOverlay;
        canvas.referenceResolution = {kW, kH};
        root.transform().setSizeDelta({kW, kH});
        auto& back = world_.createObject("Back", &root);
        back.transform().setSizeDelta({kW - 40.0f, kH - 30.0f});
        back.add<eng::Picture>().sprite = "gradient";
        // Still, see-through layers between: kept drawn on their own once the piece has moved
        // over them a while.
        for (int i = 0; i < 4; ++i) {
            auto& layer = world_.createObject("Layer" + std::to_string(i), &root);
            layer.transform().setSizeDelta({300.0f - 40 * i, 200.0f - 30 * i});
            layer.transform().setPosition({250.0f + 30 * i, 160.0f + 10 * i, 0});
            auto& p = layer.add<eng::Picture>();
            p.sprite = i % 2 ? "gradient" : "piece";
            p.color = {1, 0.8f, 0.6f, 0.3f + 0.1f * i};
        }
        auto& piece = world_.createObject("Piece", &root);
        piece.transform().setSizeDelta({70, 45});
        piece.transform().setPosition({320, 180, 0});
        piece.transform().setRotationZ(17);
        auto& p = piece.add<eng::Picture>();
        p.sprite = "piece";
        p.color = {1, 1, 1, 0.7f};
        piece_ = &piece;
    }
    void TearDown() override {
        testing::pinLoadedLibraries();
        swap_.reset();
        surface_.reset();
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
        xvfb_.reset();
        fs::remove_all(dir_);
    }

    std::unique_ptr<Display> openAt(int x, DisplayConfig::Present present) {
        DisplayConfig c;
        c.width = kW;
        c.height = kH;
        c.windowX = x;
        c.windowY = 0;
        c.vsync = false;
        c.present = present;
        c.title = "salon surface test";
        std::string error;
        auto d = Display::open(c, sprites_, world_.log(), error);
        EXPECT_TRUE(d) << error;
        if (d) d->renderer().setReferenceSize({kW, kH});
        return d;
    }

    // The window loop's part: whatever may have changed the windows is told to the displays.
    void pump() {
        const auto until = Clock::now() + std::chrono::milliseconds(200);
        while (Clock::now() < until) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_WINDOWEVENT) {
                    swap_->windowChanged();
                    surface_->windowChanged();
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Draws and presents a frame in both windows; what the surface's window drew.
    DrawStats frame() {
        DrawStats kept;
        for (Display* d : {swap_.get(), surface_.get()}) {
            const DrawStats s = d->draw(world_);
            d->present();
            if (d == surface_.get()) kept = s;
        }
        return kept;
    }
    // The two windows' pixels on the screen, the same within a few seconds.
    void expectSame(const std::string& step, int w, int h) {
        SCOPED_TRACE(step);
        std::string why;
        for (const auto until = Clock::now() + std::chrono::seconds(3); Clock::now() < until;) {
            const Image screen = testing::readScreen(dir_.string());
            why = compare(screen, w, h);
            if (why.empty()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << why;
    }
    static std::string compare(const Image& screen, int w, int h) {
        if (screen.width < 2 * kW || screen.height < h) return "no screen";
        long differ = 0, lit = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* a = screen.at(x, y);
                const std::uint8_t* b = screen.at(kW + x, y);
                if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) ++differ;
                if (a[0] + a[1] + a[2] > 0) ++lit;
            }
        if (differ) return std::to_string(differ) + " pixels differ";
        if (lit < static_cast<long>(w) * h / 2) return "the picture is not shown";
        return "";
    }

    fs::path dir_;
    std::unique_ptr<testing::Xvfb> xvfb_;
    eng::World world_;
    SpriteRegistry sprites_;
    std::unique_ptr<Display> swap_, surface_;
    eng::GameObject* piece_ = nullptr;
};

TEST_F(WindowSurface, ShowsWhatTheSwapShowsAsPicturesMoveAndWindowsChange) {
    pump();
    frame();
    expectSame("first frame", kW, kH);
    struct Move {
        const char* step;
        float x, y;
    };
    // A small step (one region), a jump (where it was and where it is, apart), over the edge
    // (screen points, y up).
    for (const Move& m : {Move{"small step", 332, 185}, Move{"jump", 90, 300},
                          Move{"half out", 630, 10}, Move{"back", 320, 180}}) {
        piece_->transform().setPosition({m.x, m.y, 0});
        frame();
        expectSame(m.step, kW, kH);
    }
    // A long glide over the still layers: regions start from them, kept drawn on their own.
    int fromBase = 0;
    for (int i = 0; i < 30; ++i) {
        piece_->transform().setPosition({200.0f + 7 * i, 120.0f + 3 * i, 0});
        if (frame().baseItems == 5) ++fromBase;
        if (i % 10 == 9) expectSame("gliding, frame " + std::to_string(i), kW, kH);
    }
    EXPECT_GE(fromBase, 5) << "the back and the four layers, kept drawn";
    // Both windows smaller: the picture letterboxed and scaled, every pixel sent anew.
    constexpr int kSmallW = 500, kSmallH = 250;
    SDL_SetWindowSize(swap_->window(), kSmallW, kSmallH);
    SDL_SetWindowSize(surface_->window(), kSmallW, kSmallH);
    pump();
    frame();
    expectSame("resized", kSmallW, kSmallH);
    piece_->transform().setPosition({360, 160, 0});
    frame();
    expectSame("moved after the resize", kSmallW, kSmallH);
    // Covered by another window and uncovered: what it showed is lost (the server keeps no
    // copy), though nothing changed in the frame.
    SDL_Window* cover = SDL_CreateWindow("cover", kW, 0, kW, kH, SDL_WINDOW_SHOWN);
    ASSERT_TRUE(cover) << SDL_GetError();
    SDL_Surface* s = SDL_GetWindowSurface(cover);
    ASSERT_TRUE(s) << SDL_GetError();
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 255, 255, 255));
    SDL_UpdateWindowSurface(cover);
    pump();
    SDL_DestroyWindow(cover);
    pump();
    frame();
    expectSame("uncovered", kSmallW, kSmallH);
}

// Screenshots (at the reference size, whatever the window's) come from a composition of
// their own, drawn again only where something changed since the last: as drawn whole.
TEST_F(WindowSurface, ScreenshotsFromTheirOwnCompositionMatchThoseDrawnWhole) {
    pump();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("screenshot " + std::to_string(i));
        piece_->transform().setPosition({100.0f + 90.0f * i, 80.0f + 40.0f * i, 0});
        frame();
        const Image kept = surface_->captureScreen(world_);
        ASSERT_EQ(kept.width, kW);
        ASSERT_EQ(kept.height, kH);
        EXPECT_TRUE(kept.pixels == swap_->captureScreen(world_).pixels);
        EXPECT_EQ(surface_->lastCaptureStats().cached, i > 0);
    }
    // The window's own frames are left as they were.
    piece_->transform().setPosition({320, 180, 0});
    frame();
    expectSame("the window after the screenshots", kW, kH);
}

}  // namespace
}  // namespace frontend
