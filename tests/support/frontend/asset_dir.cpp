/*
 * Picks the assets folder at run time, treating an empty SALON_ASSETS as unset.
 */
#include "support/frontend/asset_dir.h"

#include <cstdlib>

namespace frontend::testing {

std::string builtAssetDir() {
    if (const char* e = std::getenv("SALON_ASSETS"); e && *e) return e;
    return SALON_BUILD_ASSET_DIR;
}

}  // namespace frontend::testing
