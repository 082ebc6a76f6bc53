// `salon --bench peer-scene`: the busy scene (300 rotating sprites with alpha over a
// background, 50 text labels) built from the PNGs and font in $PEER_ASSETS, drawn in a window
// for 60 + 600 frames; prints the RESULT line the side-by-side comparison reads.
#pragma once

#include <iosfwd>

namespace frontend {

struct RunOptions;

int runPeerBench(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace frontend
