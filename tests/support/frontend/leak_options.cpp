// The X11, D-Bus and OpenGL driver libraries keep allocations until the process ends. Their
// leaks are suppressed by library name; pinLoadedLibraries() keeps the drivers loaded to the
// end so the leak report can still name them (SDL unloads them when video stops).
#include "leak_options.h"

#include <dlfcn.h>
#include <link.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libGLX.so\n"
           "leak:libGL.so\n"
           "leak:libEGL\n"
           "leak:libglapi.so\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n"
           "leak:libxcb\n";
}

namespace frontend::testing {

void pinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace frontend::testing
