// What the game tells the page around it (web/page.js) in the browser build: that its first
// frame is drawn (the page then takes its loading bar away). Natively nothing.
#pragma once

namespace frontend::web {

// `ms` since the game started.
void firstFrameDrawn(double ms);

}  // namespace frontend::web
