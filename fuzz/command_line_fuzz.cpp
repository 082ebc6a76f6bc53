// Fuzz target: the salon command's options, parsed only (the game never runs). The input is
// the arguments separated by zero bytes. A parse either goes on with options in their stated
// ranges or ends with 0 (help) or 2 (a message on the error stream). Built with libFuzzer
// under the fuzz preset; the tests replay its corpus through the same entry point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args{"salon"};
    std::string arg;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0) args.push_back(arg);
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    frontend::RunOptions options;
    std::ostringstream out, err;
    const auto code =
        frontend::parseCommandLine(static_cast<int>(args.size()), argv.data(), options, out, err);
    if (code) {
        if (*code != 0 && *code != 2) __builtin_trap();
        if (*code == 2 && err.str().empty()) __builtin_trap();  // a refusal says why
        return 0;
    }
    if (options.seconds && !(std::isfinite(*options.seconds) && *options.seconds > 0))
        __builtin_trap();
    if (options.frames && *options.frames < 1) __builtin_trap();
    if (!(std::isfinite(options.taskSeconds) && options.taskSeconds > 0)) __builtin_trap();
    return 0;
}
