// What the game tells the page around it (web/page.js) in the browser build: that its first
// frame is drawn (the page then takes its loading bar away), and that the game has ended (the
// page offers to play again). Natively nothing.
#pragma once

namespace frontend::web {

// `ms` since the game started.
void firstFrameDrawn(double ms);
// `code` is the salon command's exit code.
void gameEnded(int code);

}  // namespace frontend::web
