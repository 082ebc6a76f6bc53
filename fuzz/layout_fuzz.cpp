// Fuzz target: a level layout file of any bytes, extending itself or any other name (each
// file it extends reads as the same bytes, so chains and loops both get inputs). A layout
// either reads, answers for its objects and tools, or is refused with a LayoutError naming
// where; any other exception escapes and fails the run. Built with libFuzzer under the fuzz
// preset; the tests replay its corpus through the same entry point.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const auto layout =
            scenes::Layout::parse("fuzz.json", text, [&](const std::string& name) -> std::string {
                if (name.empty()) throw scenes::LayoutError("no file called \"\"");
                return text;
            });
        const char* objects[] = {"Canvas/Customer/Twig0", "Canvas/Customer", "Canvas"};
        for (const char* path : objects) {
            try {
                const auto e = layout.object(path);
                for (const char* field : {"spot", "size", "sprite", "z", "angle"}) {
                    if (!e.has(field)) continue;
                    try {
                        (void)e.vec2(field);
                    } catch (const scenes::LayoutError&) {
                    }
                    try {
                        (void)e.number(field);
                    } catch (const scenes::LayoutError&) {
                    }
                    try {
                        (void)e.text(field);
                    } catch (const scenes::LayoutError&) {
                    }
                }
            } catch (const scenes::LayoutError&) {
            }
        }
        try {
            const auto t = layout.tool("Shower");
            if (t.has("sprite")) (void)t.text("sprite");
        } catch (const scenes::LayoutError&) {
        }
        try {
            layout.requireAllUsed();
        } catch (const scenes::LayoutError&) {
        }
    } catch (const scenes::LayoutError& e) {
        if (std::string(e.what()).empty()) __builtin_trap();  // a refusal says where
    }
    return 0;
}
