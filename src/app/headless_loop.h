// The headless run, after set-up: the fixed step frame after frame, as fast as the machine
// goes, for --frames, --seconds or 300 frames. A frame is drawn only when a screenshot needs
// it: one PNG a second of game time into --shots, and the last frame into --screenshot.
#pragma once

#include <iosfwd>

namespace frontend {

struct RunOptions;
struct RunSession;

// Runs the loop; kExitOk, or kExitIo when a screenshot could not be written.
int runHeadlessLoop(RunSession& session, const RunOptions& options, std::ostream& err);

}  // namespace frontend
