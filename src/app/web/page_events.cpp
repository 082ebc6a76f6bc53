#include "app/web/page_events.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

EM_JS(void, salon_first_frame_drawn, (double ms), {
    if (Module["salonPage"]) Module["salonPage"].firstFrameDrawn(ms);
});
#endif

namespace frontend::web {

void firstFrameDrawn([[maybe_unused]] double ms) {
#ifdef __EMSCRIPTEN__
    salon_first_frame_drawn(ms);
#endif
}

}  // namespace frontend::web
