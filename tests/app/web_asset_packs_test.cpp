// The browser build's asset packages, planned from the built game's scenes and assets: the
// screens around the levels need only "common", each level has a package of its own, every
// file is in exactly one package, and a scene finds every picture it needs in the packages the
// page fetches for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/web/asset_packs.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "scenes/shell_scenes.h"
#include "support/frontend/asset_dir.h"

namespace {

namespace fs = std::filesystem;
using frontend::web::AssetPlan;

const std::vector<std::string> kScreens{"Consent", "Splash", "MainMenu", "LevelSelection",
                                        "Loading"};
const std::vector<std::string> kLevels{"Customer1", "Customer2", "Customer3", "Customer4"};

const AssetPlan& plan() {
    static const AssetPlan p = [] {
        std::string error;
        auto made = frontend::web::planAssetPacks(frontend::testing::builtAssetDir(), error);
        EXPECT_TRUE(made) << error;
        return made.value_or(AssetPlan{});
    }();
    return p;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(fs::file_size(file), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

TEST(WebAssetPacks, TheScreensNeedOnlyCommonAndEachLevelHasAPackageOfItsOwn) {
    const AssetPlan& p = plan();
    ASSERT_FALSE(p.packs.empty());
    EXPECT_EQ(p.packs.front().name, "common");
    for (const std::string& screen : kScreens) {
        ASSERT_TRUE(p.scenePacks.count(screen)) << screen;
        EXPECT_TRUE(p.scenePacks.at(screen).empty()) << screen;
    }
    for (const std::string& level : kLevels) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(p.scenePacks.count(level));
        // A package no other level needs: opening this level fetches something of its own.
        bool own = false;
        for (const std::string& name : p.scenePacks.at(level)) {
            ASSERT_NE(p.pack(name), nullptr) << name;
            int needers = 0;
            for (const auto& [scene, packs] : p.scenePacks)
                needers += static_cast<int>(std::count(packs.begin(), packs.end(), name));
            own = own || needers == 1;
        }
        EXPECT_TRUE(own);
    }
    // The font, the layouts and the sounds come with the first screens.
    const std::set<std::string> common = p.filesFor("Consent");
    EXPECT_TRUE(common.count("fonts/DejaVuSans.ttf"));
    EXPECT_TRUE(common.count("layout/Customer3.json")) << "the level map reads the levels' files";
    // The ad network's pictures, which show over any scene.
    for (const char* ad : {"banner_back", "mrec_back", "close_button", "ad_mark", "panel_back"})
        EXPECT_TRUE(common.count(std::string("sprites/ads/") + ad + ".png")) << ad;
    EXPECT_TRUE(common.count("sounds/music/salon.wav"));
    EXPECT_TRUE(common.count("sounds/sfx/10.wav"));
    // The tools' loops come with the levels.
    EXPECT_FALSE(common.count("sounds/tool/0.wav"));
    for (const std::string& level : kLevels)
        EXPECT_TRUE(p.filesFor(level).count("sounds/tool/0.wav")) << level;
}

TEST(WebAssetPacks, EveryFileIsInExactlyOnePackage) {
    const fs::path root = frontend::testing::builtAssetDir();
    std::set<std::string> onDisk;
    for (const char* folder : {"sprites", "fonts", "layout", "ads", "sounds"})
        for (const auto& e : fs::recursive_directory_iterator(root / folder))
            if (e.is_regular_file())
                onDisk.insert(e.path().lexically_relative(root).generic_string());
    std::map<std::string, std::string> packOf;
    for (const auto& pack : plan().packs)
        for (const std::string& f : pack.files) {
            auto [it, added] = packOf.emplace(f, pack.name);
            EXPECT_TRUE(added) << f << " is in " << it->second << " and " << pack.name;
        }
    std::set<std::string> packed;
    for (const auto& entry : packOf) packed.insert(entry.first);
    EXPECT_EQ(packed, onDisk);
}

TEST(WebAssetPacks, EachSceneFindsEveryPictureItNeedsInItsPackages) {
    std::set<std::string> packed;
    for (const auto& pack : plan().packs) packed.insert(pack.files.begin(), pack.files.end());
    for (const std::string& scene : [] {
             std::vector<std::string> all = kScreens;
             all.insert(all.end(), kLevels.begin(), kLevels.end());
             return all;
         }()) {
        SCOPED_TRACE(scene);
        // Built on its own (not after the screens, as the plan builds it).
        eng::World w;
        eng::setUpEngine(w);
        scenes::registerGameScenes(w.scenes());
        ASSERT_TRUE(w.loadSceneNow(scene));
        const std::set<std::string> files = plan().filesFor(scene);
        const std::set<std::string> ids = frontend::web::spritesNeededBy(w);
        EXPECT_GT(ids.size(), 3u);
        for (const std::string& id : ids) {
            const std::string file = "sprites/" + id + ".png";
            // (A brush the scene makes in memory has no file.)
            if (packed.count(file)) {
                EXPECT_TRUE(files.count(file)) << id;
            }
        }
    }
}

TEST(WebAssetPacks, ThePackagesHoldEachFileAtItsPlaceAndAMissingFolderIsNamed) {
    const fs::path out = fs::temp_directory_path() / ("salon_packs_" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string assets = frontend::testing::builtAssetDir();
    std::string error;
    ASSERT_TRUE(frontend::web::writeAssetPacks(plan(), assets, out.string(), error)) << error;
    const auto manifest = nlohmann::json::parse(bytesOf(out / "packages.json"));
    EXPECT_EQ(manifest["scenes"]["Customer3"].get<std::vector<std::string>>(),
              plan().scenePacks.at("Customer3"));
    for (const auto& pack : plan().packs) {
        SCOPED_TRACE(pack.name);
        const auto& entry = manifest["packages"][pack.name];
        const std::string data = bytesOf(out / entry["file"].get<std::string>());
        EXPECT_EQ(data.size(), entry["bytes"].get<std::size_t>());
        ASSERT_EQ(entry["files"].size(), pack.files.size());
        // The first and the last file of each, byte for byte.
        for (const auto& f : {entry["files"].front(), entry["files"].back()}) {
            const std::string path = f[0].get<std::string>();
            const auto at = f[1].get<std::size_t>(), size = f[2].get<std::size_t>();
            ASSERT_LE(at + size, data.size()) << path;
            EXPECT_EQ(data.substr(at, size), bytesOf(fs::path(assets) / path)) << path;
        }
    }
    fs::remove_all(out);

    const fs::path empty =
        fs::temp_directory_path() / ("salon_no_assets_" + std::to_string(::getpid()));
    fs::create_directories(empty / "sprites");
    EXPECT_FALSE(frontend::web::planAssetPacks(empty.string(), error));
    EXPECT_NE(error.find("fonts"), std::string::npos) << error;
    fs::remove_all(empty);
}

}  // namespace
