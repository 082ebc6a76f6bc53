// Whether the salon command runs in a browser page (the WebAssembly build). The few places
// that differ there ask this; the page itself is web/ at the top of the repository.
#pragma once

namespace frontend::web {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

}  // namespace frontend::web
