#include "app/web/browser_turn.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// (The wait unwinds and rewinds the C++ stack: the build links with ASYNCIFY.)
EM_ASYNC_JS(void, salon_wait_for_animation_frame, (), {
    if (Module["salonPage"]) Module["salonPage"].turns++;
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});
#endif

namespace frontend::web {

void waitForAnimationFrame() {
#ifdef __EMSCRIPTEN__
    salon_wait_for_animation_frame();
#endif
}

}  // namespace frontend::web
