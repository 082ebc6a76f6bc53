// Where the build put the game's assets (sprites, fonts, sounds), for the front-end's tests.
#pragma once

#include <string>

namespace frontend::testing {

// The built assets folder, or $SALON_ASSETS when it is set.
std::string builtAssetDir();

}  // namespace frontend::testing
