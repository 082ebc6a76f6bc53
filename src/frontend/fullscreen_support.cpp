/*
 * Asks the X server, through properties on its root window, whether a window manager is running
 * and lists full screen among its features. canFullscreen() finds the display behind the SDL
 * window and makes both queries with rootListHas(); in a build without X11 support it answers yes
 * at once.
 */
#include "frontend/fullscreen_support.h"

#include <SDL_syswm.h>

#if defined(SALON_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace frontend {

#if defined(SALON_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Whether a list property of the root window holds `wanted` (with `anyValue`: anything).
bool rootListHas(Display* display, Atom property, Atom type, Atom wanted, bool anyValue) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096,
                                          False, type, &actualType, &format, &count, &after, &data);
    bool found = false;
    if (status == Success && data && format == 32 && count > 0) {
        // Xlib hands over format 32 items as longs, 8 bytes each on 64-bit Linux, so they are not
        // read as 32-bit integers.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = anyValue || items[i] == wanted;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace
#endif

bool canFullscreen(SDL_Window* window) {
#if defined(SALON_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Without X11 details, such as under Wayland or with a null window, there is nothing to ask,
    // and the answer is yes.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // A running window manager names its own window on the root, and lists what it offers.
    return rootListHas(display, check, XA_WINDOW, None, true) &&
           rootListHas(display, supported, XA_ATOM, fullscreen, false);
#else
    (void)window;
    return true;
#endif
}

}  // namespace frontend
