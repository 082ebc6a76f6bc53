// A monkey run of the salon command (--monkey SECONDS): the monkey (monkey.h) plays for that
// much game time, headless at the fixed step or (--window) in the window at the game's pace,
// and the invariants (invariants.h) are checked after every frame. The first breach stops the
// run with the seed, the frame and the scene on `err` and in the log: kExitBreach. Otherwise
// one closing line on `out` says what was played.
#pragma once

#include <iosfwd>

namespace frontend {

struct RunOptions;
struct RunSession;

int runMonkeyHeadless(RunSession& session, const RunOptions& options, std::ostream& out,
                      std::ostream& err);
int runMonkeyInWindow(RunSession& session, const RunOptions& options, std::ostream& out,
                      std::ostream& err);

}  // namespace frontend
