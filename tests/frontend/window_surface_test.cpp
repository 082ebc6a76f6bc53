// Which OpenGL drivers draw on the CPU: there a window's frames go through its own surface.
#include "frontend/window_surface.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(SoftwareRasterizer, IsToldByTheRendererString) {
    struct Case {
        const char* renderer;
        bool software;
    };
    for (const Case& c : {
             Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
             Case{"softpipe", true},
             Case{"Software Rasterizer", true},
             Case{"Mesa X11 swrast", true},
             Case{"GDI Generic", true},
             Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
             Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.7, DRM 3.49, 6.1.0-13-amd64)", false},
             Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
             Case{"", false},
         }) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(isSoftwareRasterizer(c.renderer), c.software);
    }
}

}  // namespace
}  // namespace frontend
