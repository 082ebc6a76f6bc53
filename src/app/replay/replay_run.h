// salon --replay FILE: a recorded play (app/replay/recording.h) played again headless, frame
// by frame as the recorded loop ran it: the same pointer events handed to the input system,
// the same trips to the background and back through the platform, the same keys, the same
// real duration of each frame, from the same start (scene, seed, ads, consent, network, and
// the preference store's values, held in memory so the replay never changes what the player
// kept). Each recorded state hash is checked after its frame; the first that differs ends
// the replay, naming the frame. The final state hash is printed and compared with the
// recording's.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "app/replay/recording.h"

namespace eng {
class Prefs;
}

namespace frontend {

struct RunOptions;
struct RunSession;

// Reads the recording named by options.replayFile (a regular file of at most
// kMaxRecordingBytes) and makes the options of its run: headless, with the recording's
// scene, seed, ads, consent and network, the headless surface of the window's width. Nothing
// to go on; else kExitUsage with "salon: recording FILE: line N: why" on `err`.
std::optional<int> prepareReplay(RunOptions& options, std::ostream& err);

// Sets the store's values to the recorded ones (in memory: nothing is written).
void seedPrefs(eng::Prefs& prefs, const std::vector<RecordedPref>& values);

// Plays the recording in the set-up session. kExitOk when every recorded hash and the final
// one matched (or the recording was cut short and carries none to end with),
// kExitDiverged when one did not (the frame and both hashes on `err`), kExitIo when a
// screenshot could not be written, 128 + the signal when one stopped it.
int runReplay(RunSession& session, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace frontend
