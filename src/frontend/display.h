// Where frames go: a resizable window (accelerated renderer), or an offscreen surface drawn
// by SDL's software renderer, which needs no video device at all. In a window where OpenGL
// draws in software, a frame is shown by sending only what changed (window_surface.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frontend/events.h"
#include "frontend/image.h"
#include "frontend/renderer.h"
#include "frontend/sdl_handles.h"
#include "frontend/sprites.h"
#include "frontend/window_surface.h"

namespace eng {
class Log;
class World;
}  // namespace eng

namespace frontend {

struct DisplayConfig {
    bool headless = false;
    // Headless: draw with OpenGL through SDL's offscreen video driver (EGL) when it can be had,
    // else with the software renderer.
    bool offscreenGl = false;
    int width = 1920, height = 1080;  // offscreen size, or the window's first size
    bool vsync = true;
    bool fullscreen = false;
    // How a window's frames reach the screen: OpenGL's buffer swap, or the changed regions
    // written into the window's own surface (window_surface.h); by default the surface where
    // OpenGL draws in software, the swap where there is a GPU.
    enum class Present { Auto, Swap, Surface };
    Present present = Present::Auto;
    int windowX = SDL_WINDOWPOS_CENTERED, windowY = SDL_WINDOWPOS_CENTERED;
    std::string title = "Salon";
};

// Raises glibc's heap trimming threshold and top pad: a software OpenGL driver allocates and
// frees megabytes a frame, and trimming the heap after each would dominate the frame. Keeps all
// threads to one heap, so that what one frees another uses again.
void tuneHeapForDrawing();
// Heap memory touched now and held until let go. Made on a worker while the window opens and
// let go as the first frame starts, it is what that frame's textures (a software driver takes
// their memory from the heap) and buffers are made in: pages faulted in already, not faulted
// in one by one on the main thread before the first frame shows. Sized for what that frame
// takes, it holds nothing the game would not take a moment later.
class HeapReserve {
  public:
    HeapReserve() = default;
    explicit HeapReserve(std::size_t bytes);
    void release() { blocks_.clear(); }

  private:
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    std::vector<std::unique_ptr<unsigned char[], Free>> blocks_;
};

class Display {
  public:
    // nullptr, with a message in `error`, when no window or renderer could be had.
    static std::unique_ptr<Display> open(const DisplayConfig& config, SpriteRegistry& sprites,
                                         eng::Log& log, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    Renderer& renderer() { return *renderer_; }
    bool headless() const { return headless_; }
    SDL_Window* window() const { return window_.get(); }
    std::string rendererName() const;

    // Draws the world (layout, draw list) into the back buffer / surface; no present.
    DrawStats draw(eng::World& world);
    // How long the last draw took to lay out, build the draw list and make its sprites ready
    // (build), and to draw that list (draw), in microseconds.
    std::int64_t lastBuildUs() const { return buildUs_; }
    std::int64_t lastDrawUs() const { return drawUs_; }
    void present();
    // Whether frames are sent through the window's surface (else presented by the renderer).
    bool presentsThroughSurface() const { return surfacePresent_ != nullptr; }
    // The frame as it stands now, RGB of the output's size. In a window the world is drawn
    // again for it (a presented back buffer cannot be read back).
    Image capture(eng::World& world);
    // The world as it stands drawn at the reference screen's size (no letterbox bars), RGB.
    // While the renderer composes, from a composition of its own: what did not change since
    // the last capture is not drawn again.
    Image captureScreen(eng::World& world);
    // Draws the composition captureScreen keeps, reading nothing back: a run that will take
    // screenshots has its first drawn whole while it starts, so that a screenshot in play
    // draws only what changed since. Nothing where captures have no composition.
    void prepareCapture(eng::World& world);
    // What the last capture drew (cached: it came from the last capture's composition).
    const DrawStats& lastCaptureStats() const { return captureStats_; }

    // Window only: letterbox in window coordinates, for pointer mapping.
    Letterbox windowLetterbox() const;
    bool fullscreen() const { return fullscreen_; }
    // Switches full screen; false when the window system refused. Back in a window, the
    // window has the size it had before (or its first size).
    bool setFullscreen(bool on);
    // The window's size or place changed, or may just have (a switch the window manager
    // carries out later): the next draw sets the renderer's output again, so that the frame
    // is drawn for the window as it is now, not as it was when last set. (SDL learns the new
    // size as it asks for it, before the window has it, and then sets nothing again when the
    // window reaches that size: the driver would go on drawing into a buffer of the old size.)
    // What the window shows may be spoilt too (uncovered, restored): the next frame is sent
    // whole.
    void windowChanged();

  private:
    Display() = default;
    // Window only: the window's surface in place of the swap, as `how` and the driver say.
    void chooseHowToPresent(DisplayConfig::Present how);
    WindowPtr window_;
    SurfacePtr surface_;
    RendererPtr sdl_;
    TexturePtr target_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<WindowSurfacePresenter> surfacePresent_;
    eng::Log* log_ = nullptr;
    bool fullscreen_ = false;
    int windowedW_ = 0, windowedH_ = 0;  // the window's size out of full screen
    bool outputStale_ = false;
    std::int64_t buildUs_ = 0, drawUs_ = 0;
    DrawStats captureStats_;
    bool headless_ = false;
    bool videoStarted_ = false;
};

}  // namespace frontend
