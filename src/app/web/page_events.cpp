/*
 * Passes two moments of the run to the page's `salonPage` object; where the page has no such
 * object, or the build is native, both calls do nothing.
 */
#include "app/web/page_events.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

EM_JS(void, salon_first_frame_drawn, (double ms), {
    if (Module["salonPage"]) Module["salonPage"].firstFrameDrawn(ms);
});
EM_JS(void, salon_game_ended, (int code), {
    if (Module["salonPage"]) Module["salonPage"].gameEnded(code);
});
#endif

namespace frontend::web {

void firstFrameDrawn([[maybe_unused]] double ms) {
#ifdef __EMSCRIPTEN__
    salon_first_frame_drawn(ms);
#endif
}

void gameEnded([[maybe_unused]] int code) {
#ifdef __EMSCRIPTEN__
    salon_game_ended(code);
#endif
}

}  // namespace frontend::web
