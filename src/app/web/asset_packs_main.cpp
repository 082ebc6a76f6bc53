// Packs a native build's assets for the browser build's page (see asset_packs.h):
//
//   web_asset_packs ASSET_DIR OUT_DIR
//
// writes OUT_DIR/packages.json and one .data file a package, and prints each package's size.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/web/asset_packs.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: web_asset_packs ASSET_DIR OUT_DIR\n";
        return 2;
    }
    std::string error;
    const auto plan = frontend::web::planAssetPacks(argv[1], error);
    if (!plan || !frontend::web::writeAssetPacks(*plan, argv[1], argv[2], error)) {
        std::cerr << "web_asset_packs: " << error << "\n";
        return 1;
    }
    for (const auto& pack : plan->packs)
        std::printf("web_asset_packs: %-22s %4zu files\n", pack.name.c_str(), pack.files.size());
    for (const auto& [scene, packs] : plan->scenePacks) {
        std::string names;
        for (const auto& p : packs) names += " " + p;
        std::printf("web_asset_packs: %-16s needs common%s\n", scene.c_str(), names.c_str());
    }
    return 0;
}
