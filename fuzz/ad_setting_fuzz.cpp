// Fuzz target: the ad network's setting file, any bytes as its JSON text. It either gives a
// setting whose chances lie from 0 to 1 and whose latencies are in order, or nothing with
// the reason; it never throws. Built with libFuzzer under the fuzz preset; the tests replay
// its corpus through the same entry point.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/ad_setting.h"

namespace {

bool sound(const services::AdUnitFigures& f) {
    return f.fillChance >= 0 && f.fillChance <= 1 && f.showFailure >= 0 && f.showFailure <= 1 &&
           f.latencyMin >= 0 && f.latencyMin <= f.latencyMax;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto setting = services::parseAdNetworkSetting(text, "fuzz.json", why);
    if (!setting) {
        if (why.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (!sound(setting->defaults)) __builtin_trap();
    for (const auto& [name, f] : setting->formats)
        if (!sound(f)) __builtin_trap();
    for (const auto& [name, f] : setting->units)
        if (!sound(f)) __builtin_trap();
    if (!(setting->startSeconds >= 0)) __builtin_trap();
    (void)setting->figuresFor("banner", "unit");
    return 0;
}
