// The test programs that open a display check leaks as the salon command does: the
// suppressions and the pinning live with the front-end (frontend/leak_check.h); this part is
// linked into every such program whole, so the suppressions always come along.
#include "leak_options.h"

#include "frontend/leak_check.h"

namespace frontend::testing {

void pinLoadedLibraries() {
    frontend::pinLoadedLibraries();
}

}  // namespace frontend::testing
