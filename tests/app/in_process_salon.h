// The salon command run inside the test program: its arguments parsed as the command line
// parses them, then the run, with what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "scenes/level_scenes.h"

namespace app_testing {

struct SalonRun {
    int code = 0;
    std::string out, err;
};

// `args` without the program's name; the level scenes unless `registerScenes` says otherwise.
inline SalonRun runSalonInProcess(
    const std::vector<std::string>& args,
    const frontend::SceneRegistration& registerScenes = scenes::registerLevelScenes) {
    std::vector<const char*> argv{"salon"};
    for (const auto& a : args) argv.push_back(a.c_str());
    frontend::RunOptions options;
    std::ostringstream out, err;
    SalonRun r;
    if (auto code = frontend::parseCommandLine(static_cast<int>(argv.size()), argv.data(), options,
                                               out, err))
        r.code = *code;
    else
        r.code = frontend::runSalon(options, registerScenes, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace app_testing
