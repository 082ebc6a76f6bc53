// Whether this build can start worker threads. The browser build runs on the page's one
// thread: what runs on a worker elsewhere (the first scene's build, sprite decoding, opening
// the sound device, the analytics check, writing screenshots) runs inline there.
#pragma once

namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

}  // namespace eng
