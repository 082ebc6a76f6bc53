// Whether the window system can carry out a switch of this window to full screen. On X11 a
// window manager does it (the desktop standard's full-screen state): without one nothing
// resizes the window, while SDL takes it for the screen's size and the frame would be drawn
// cropped into it. Other platforms do it themselves.
#pragma once

#include <SDL.h>

namespace frontend {

// True where full screen can be had (or the platform cannot tell); false on an X display
// whose window manager offers no full screen, or that has none.
bool canFullscreen(SDL_Window* window);

}  // namespace frontend
