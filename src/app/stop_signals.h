// SIGINT and SIGTERM in a headless run. SDL turns them into a quit event, but a headless run
// pumps no events, so while a StopSignals lives the two signals only note that the run is to
// stop: the loop finishes its frame (the preference store commits at its end), sees
// `received()`, and the run ends with 128 + the signal (130, 143). A window run keeps SDL's
// handling: the signal closes the window.
#pragma once

namespace frontend {

class StopSignals {
  public:
    // Installs the handlers (the signal noted so far forgotten); the old ones come back when
    // this goes.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked the run to stop, or 0.
    static int received();
    // The exit code of a run stopped by `signal`.
    static int exitCodeFor(int signal) { return 128 + signal; }
};

}  // namespace frontend
