// The window loop's turn in a browser. A page has one thread, shared with the browser: each
// turn the loop hands it back and goes on at the next animation frame, so the browser paces
// the game (vsync) and draws, takes input and loads in between. Natively there is no such
// hand-over and the window loop keeps its own pace.
#pragma once

#include "app/web/browser.h"

namespace frontend::web {

// Returns at the browser's next animation frame (natively at once).
void waitForAnimationFrame();

}  // namespace frontend::web
