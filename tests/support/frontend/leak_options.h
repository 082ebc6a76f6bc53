// Leak checking in test programs that open real displays (leak_options.cpp).
#pragma once

namespace frontend::testing {

// Keeps every library loaded now loaded to the end of the program, so that the leak report
// can still name the display drivers (SDL unloads them when video stops).
void pinLoadedLibraries();

}  // namespace frontend::testing
