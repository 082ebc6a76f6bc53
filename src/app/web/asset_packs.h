// The assets of the browser build in packages, so that the page's first frame waits for few
// of them: "common" holds what the screens around the levels need (the sprite folders they
// name, and the pictures of the levels' folders they show), the font, the layouts, the ad
// units, the music and effects, and every sprite folder no game scene names; each other
// package holds the rest of the sprite folders levels name, grouped by the levels naming them
// ("Customer3"; "Customer1_Customer4" for folders both name; "levels" for those all of them
// name, with the tools' sounds). The plan
// comes from the scenes themselves: each is built, as the game builds it, from the layouts
// among the assets, and what it names is listed.
//
// The page reads packages.json: each package's file (its name and a hash of what it holds),
// size and files (path below the assets folder, offset and size in the package), and the
// packages each scene needs besides "common".
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {
class World;
}

namespace frontend::web {

inline constexpr const char* kCommonPack = "common";
inline constexpr const char* kLevelsPack = "levels";  // the folders every level names

struct AssetPack {
    std::string name;
    std::vector<std::string> files;  // below the assets folder ("sprites/boy/head.png"), sorted
};

struct AssetPlan {
    std::vector<AssetPack> packs;  // "common" first
    // Every game scene, with the packages it needs besides "common" (none for the screens).
    std::map<std::string, std::vector<std::string>> scenePacks;

    const AssetPack* pack(const std::string& name) const;
    // The files a scene has at hand once its packages are in: "common"'s and its own.
    std::set<std::string> filesFor(const std::string& scene) const;
};

// The sprite ids a built scene needs: those its objects name, the scratch surfaces' pictures
// and brushes, and the faces' and lips' pictures the level switches to.
std::set<std::string> spritesNeededBy(const eng::World& world);

// Builds every game scene from `assetDir`'s layouts and plans the packages of `assetDir`'s
// sprites, fonts, layout, ads and sounds folders. Nothing, with `error`, when a folder is
// missing or a scene cannot be built.
std::optional<AssetPlan> planAssetPacks(const std::string& assetDir, std::string& error);

// Writes each package (`outDir`/<name>.<hash>.data: its files one after another) and
// `outDir`/packages.json. False, with `error`, when a file cannot be read or written.
bool writeAssetPacks(const AssetPlan& plan, const std::string& assetDir, const std::string& outDir,
                     std::string& error);

}  // namespace frontend::web
