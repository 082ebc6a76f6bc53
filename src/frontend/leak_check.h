// Leak checking of programs that open real displays (the salon command and the test
// programs): the X11, D-Bus and OpenGL driver libraries keep allocations until the process
// ends, so the leak checker of the sanitizer build is told to ignore those libraries (by
// name, in leak_check.cpp), and pinLoadedLibraries keeps them loaded to the end so that the
// report can still name them. (Outside the sanitizer build both do nothing that matters.)
#pragma once

namespace frontend {

// Keeps every library loaded now loaded to the end of the program (SDL unloads the display
// drivers when video stops). Call it once the display is open.
void pinLoadedLibraries();

}  // namespace frontend
