// The first scene of a run, made ready on a worker while the window opens.
#pragma once

#include <string>

#include "app/app.h"
#include "engine/core/math.h"

namespace eng {
class World;
}

namespace frontend {

class SpriteRegistry;

// Why the first scene cannot start: an exit code (kExitOk: it can) and what to print.
struct StartProblem {
    int exitCode = kExitOk;
    std::string message;
};

// Lists the sprites, builds the first scene and, when `readPixels`, reads the sprites it
// shows; every picture the scene names must have its file.
StartProblem loadFirstScene(eng::World& world, SpriteRegistry& sprites, const std::string& scene,
                            const std::string& assetDir, eng::Vec2 reference, bool readPixels);

}  // namespace frontend
