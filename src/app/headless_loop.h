// The headless run, after set-up: the fixed step frame after frame, as fast as the machine
// goes, for --frames, --seconds or 300 frames. A frame is drawn only when a screenshot needs
// it: one PNG a second of game time into --shots, and the last frame into --screenshot.
#pragma once

#include <iosfwd>

namespace eng {
class World;
}

namespace frontend {

struct RunOptions;
struct RunSession;

// Runs the loop; kExitOk, kExitIo when a screenshot could not be written, or 128 + the signal
// when SIGINT or SIGTERM stopped it (its last frame finished, no last screenshot).
int runHeadlessLoop(RunSession& session, const RunOptions& options, std::ostream& err);

// Says in the log that `signal` stopped the run after `frames` frames; the run's exit code.
int stoppedBySignal(eng::World& world, int signal, long frames);

}  // namespace frontend
