// Shows a window's frames by writing the pixels that changed straight into the window's own
// surface (SDL's window framebuffer: on X11, memory shared with the server) and sending only
// those rectangles, in place of OpenGL's buffer swap. Where OpenGL draws in software (no GPU)
// the swap copies and sends the whole window every frame; this costs what changed. The
// pixels come from the renderer's kept frame (its composition), read back exactly, so the
// window shows what the swap would have shown. After anything that may have spoilt what the
// window shows (uncovered, resized, restored, a frame presented by the swap, a new surface)
// the whole frame is sent once.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

namespace frontend {

class Renderer;

class WindowSurfacePresenter {
  public:
    // Takes the window's surface; nullptr, with SDL's reason in `error`, when it has none.
    // (Sets SDL's hint that the window framebuffer is the system's own, not one more OpenGL
    // texture: SDL reads it when the window first asks for a surface.)
    static std::unique_ptr<WindowSurfacePresenter> open(SDL_Window* window, std::string& error);

    enum class Result {
        Sent,    // the window shows the frame
        NotNow,  // the surface is not the output's size yet (mid-resize): present another way
        Failed,  // the surface could not be had or sent: present another way from now on
    };
    // Sends the frame the renderer last drew into its composition: the regions it changed, or
    // all of it (see above). `error` says why on Failed.
    Result present(const Renderer& renderer, std::string& error);
    // What the window shows may no longer be the last frame: the next present sends it whole.
    void invalidate() { whole_ = true; }

  private:
    explicit WindowSurfacePresenter(SDL_Window* window) : window_(window) {}
    SDL_Window* window_;
    bool whole_ = true;
    const SDL_Surface* surface_ = nullptr;
    int w_ = 0, h_ = 0;
};

// Whether an OpenGL renderer string names a rasteriser that draws on the CPU (Mesa's
// llvmpipe, softpipe, swrast; Windows' generic GDI one).
bool isSoftwareRasterizer(std::string_view glRenderer);
// GL_RENDERER of the current OpenGL context ("" when there is none).
std::string currentGlRenderer();

}  // namespace frontend
