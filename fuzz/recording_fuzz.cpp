// Fuzz target: a recorded play (salon --replay FILE), read only (the game never runs). A read
// either gives a recording whose numbers lie in their stated ranges, and whose text read
// again gives the same recording, or says why not, naming the line. Built with libFuzzer
// under the fuzz preset; the tests replay its corpus through the same entry point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/replay/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const frontend::ParsedRecording parsed = frontend::parseRecording(text);
    if (!parsed.recording) {
        if (parsed.error.empty()) __builtin_trap();  // a refusal says why
        return 0;
    }
    const frontend::Recording& r = *parsed.recording;
    if (r.frames.size() > static_cast<std::size_t>(frontend::kMaxRecordedFrames)) __builtin_trap();
    for (const auto& f : r.frames) {
        if (f.ticks < 0 || f.ticks > frontend::kMaxRecordedFrameTicks) __builtin_trap();
        if (f.events.size() > frontend::kMaxEventsPerFrame) __builtin_trap();
        for (const auto& e : f.events) {
            const auto p = e.pointer.position;
            if (!std::isfinite(p.x) || !std::isfinite(p.y) ||
                std::fabs(p.x) > frontend::kMaxRecordedCoordinate ||
                std::fabs(p.y) > frontend::kMaxRecordedCoordinate)
                __builtin_trap();
        }
    }
    // What was read is written back to the same recording.
    const frontend::ParsedRecording again = frontend::parseRecording(frontend::formatRecording(r));
    if (!again.recording || !(*again.recording == r)) __builtin_trap();
    return 0;
}
