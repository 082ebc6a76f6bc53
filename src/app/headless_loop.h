// The headless run, after set-up: the fixed step frame after frame, as fast as the machine
// goes, for --frames, --seconds or 300 frames. A frame is drawn only when a screenshot needs
// it: one PNG a second of game time into --shots, and the last frame into --screenshot.
#pragma once

#include <iosfwd>

#include "engine/core/time.h"

namespace eng {
class World;
}

namespace frontend {

struct RunOptions;
struct RunSession;

// What a headless run plays in place of fixed steps with no input (a recorded play).
class HeadlessFeed {
  public:
    virtual ~HeadlessFeed() = default;
    // How many frames there are (--frames and --seconds do not count then).
    virtual long frames() const = 0;
    // Hands the input of frame `frame` to the world; the frame's real duration.
    virtual eng::Ticks before(eng::World& world, long frame) = 0;
    // After frame `frame`; false ends the run there (no last screenshot).
    virtual bool after(eng::World& world, long frame) = 0;
};

// Watches the frames of a run (the recorder): after each one.
class FrameWatch {
  public:
    virtual ~FrameWatch() = default;
    virtual void afterFrame(eng::World& world) = 0;
};

// Runs the loop; kExitOk, kExitIo when a screenshot could not be written, or 128 + the signal
// when SIGINT or SIGTERM stopped it (its last frame finished, no last screenshot).
int runHeadlessLoop(RunSession& session, const RunOptions& options, std::ostream& err,
                    HeadlessFeed* feed = nullptr, FrameWatch* watch = nullptr);

// Says in the log that `signal` stopped the run after `frames` frames; the run's exit code.
int stoppedBySignal(eng::World& world, int signal, long frames);

}  // namespace frontend
