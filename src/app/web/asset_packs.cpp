/*
 * Decides which package each asset file goes into, then writes the packages. planAssetPacks lists
 * the files, builds the registered scenes to learn which sprites they name, and groups sprite
 * folders by the set of levels naming them. Levels claim whole folders, while screens claim single
 * pictures. writeAssetPacks joins each package's files and records their offsets in the manifest.
 * The plan holds paths relative to the asset folder, so both steps must be given the same one.
 */
#include "app/web/asset_packs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>

#include "app/autoplay.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "frontend/scene_sprites.h"
#include "frontend/sprites.h"
#include "game/customer/face_reactions.h"
#include "game/treatment/customer_manager.h"
#include "scenes/shell_scenes.h"

namespace frontend::web {
namespace fs = std::filesystem;
namespace {

// The folders of the assets the page gets (the others are the asset build's own).
const std::vector<std::string> kFolders{"sprites", "fonts", "layout", "ads", "sounds"};

// The tools' loops sound only in the levels (the other clips, the music and the effects,
// from the first screen on).
const std::string kLevelSounds = "sounds/tool/";

// The ad network's views (banners, full-screen ads) show over any scene, made as the ads
// come: their pictures are wanted from the first screen on, whatever the scenes name.
const std::string kAdPictures = "ads";

// The screens around the levels: what they need is in "common".
bool isScreen(const std::string& scene) {
    // Any scene not listed here counts as a level, so a new screen has to be added or its sprites
    // are grouped as a level's.
    for (const char* s : {scenes::kConsentScene, scenes::kSplashScene, scenes::kMenuScene,
                          scenes::kMapScene, scenes::kLoadingScene})
        if (scene == s) return true;
    return false;
}

// Gives the immediate parent only: "boy/head" gives "boy", "a/b/c" gives "a/b", and an id without
// a slash gives an empty folder name. Nested folders are therefore packed separately from their
// parents.
std::string folderOf(const std::string& id) {
    const auto slash = id.rfind('/');
    return slash == std::string::npos ? std::string() : id.substr(0, slash);
}

// The files below `dir`, relative to `root`, sorted.
bool listFiles(const fs::path& root, const fs::path& dir, std::vector<std::string>& out,
               std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "no folder " + dir.string() + " (build the native assets first)";
        return false;
    }
    // The error_code overloads keep a failed listing from throwing. An error ends the loop, and
    // the check after it turns a partial list into a failure.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        std::error_code kind;
        if (it->is_regular_file(kind))
            out.push_back(it->path().lexically_relative(root).generic_string());
    }
    if (ec) {
        error = "cannot list " + dir.string() + ": " + ec.message();
        return false;
    }
    std::sort(out.begin(), out.end());
    return true;
}

bool readFile(const fs::path& path, std::vector<char>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        error = "cannot open " + path.string();
        return false;
    }
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    bytes.resize(ec ? 0 : static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A count short of the size asked for is an error, as the manifest's offsets rely on whole
    // files. An empty file passes with 0 bytes.
    if (ec || in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        error = "cannot read " + path.string();
        return false;
    }
    return true;
}

std::uint64_t fnv1a(const std::vector<char>& bytes, std::uint64_t h = 1469598103934665603ull) {
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

// The pointer goes into `packs`, so it is good only while that vector is unchanged.
const AssetPack* AssetPlan::pack(const std::string& name) const {
    for (const AssetPack& p : packs)
        if (p.name == name) return &p;
    return nullptr;
}

// A scene the plan does not know gets only the files of "common", and a package name with no
// package adds nothing.
std::set<std::string> AssetPlan::filesFor(const std::string& scene) const {
    std::set<std::string> out;
    auto take = [&](const std::string& name) {
        if (const AssetPack* p = pack(name)) out.insert(p->files.begin(), p->files.end());
    };
    take(kCommonPack);
    if (auto it = scenePacks.find(scene); it != scenePacks.end())
        for (const std::string& name : it->second) take(name);
    return out;
}

// A set, so a picture named by several objects counts once. The face and customer components are
// optional: a scene without one simply adds nothing for it.
std::set<std::string> spritesNeededBy(const eng::World& world) {
    std::set<std::string> ids = spritesNamedBy(world);
    ids.merge(scratchPictures(world));
    if (const auto* f = world.findComponent<game::FaceReactions>(true))
        ids.insert({f->neutral, f->happy, f->wince});
    if (const auto* f = world.findComponent<game::GirlFace>(true)) {
        const auto& e = f->eyeSprites;
        const auto& l = f->lipSprites;
        ids.insert({e.neutral, e.happy, e.wince, e.closed, l.neutral, l.wince, l.smile});
    }
    if (const auto* cm = world.findComponent<game::Customer_Manager>(true))
        ids.insert(cm->lips_SP.begin(), cm->lips_SP.end());
    ids.erase("");
    return ids;
}

// Works in three steps: split the files into sprites by folder and the rest, build each scene to
// see what it names, then hand out the files. The scenes must all be built before any folder is
// placed, because a folder's package depends on the full set of levels naming it.
std::optional<AssetPlan> planAssetPacks(const std::string& assetDir, std::string& error) {
    const fs::path root(assetDir);
    std::map<std::string, std::vector<std::string>> filesOfFolder;  // sprite folder: its files
    std::vector<std::string> others;
    for (const std::string& folder : kFolders) {
        std::vector<std::string> files;
        if (!listFiles(root, root / folder, files, error)) return std::nullopt;
        for (std::string& f : files) {
            if (folder == "sprites") {
                // "sprites/boy/head.png" is the sprite "boy/head", of the folder "boy".
                const std::string id = fs::path(f.substr(8)).replace_extension().generic_string();
                filesOfFolder[folderOf(id)].push_back(std::move(f));
            } else {
                others.push_back(std::move(f));
            }
        }
    }

    // Every game scene built in build order, in one world as the game runs them (what the
    // screens keep across loads is there for the levels).
    eng::World world;
    eng::setUpEngine(world);
    scenes::registerGameScenesFrom(world.scenes(), (root / "layout").string());
    std::vector<std::string> levels;
    std::set<std::string> screenSprites;
    std::map<std::string, std::set<std::string>> levelsOfFolder;
    for (const std::string& scene : world.scenes().names()) {
        if (!world.loadSceneNow(scene)) {
            error = "the scene " + scene + " cannot be built:";
            for (const auto& e : world.sceneErrors()) error += " " + e;
            return std::nullopt;
        }
        const bool screen = isScreen(scene);
        if (!screen) levels.push_back(scene);
        for (const std::string& id : spritesNeededBy(world)) {
            // A screen's need is kept picture by picture, a level's by folder, so that a screen
            // showing one portrait does not pull a whole level folder into "common".
            if (screen)
                screenSprites.insert(id);
            else
                levelsOfFolder[folderOf(id)].insert(scene);
        }
    }

    AssetPlan plan;
    AssetPack common{kCommonPack, {}};
    std::map<std::string, AssetPack> groups;  // by name
    for (std::string& f : others) {
        // rfind from position 0 tests for a prefix. Without levels there is no scene to ask for
        // the "levels" package, so the tools' sounds go to "common" too.
        if (f.rfind(kLevelSounds, 0) != 0 || levels.empty()) {
            common.files.push_back(std::move(f));
            continue;
        }
        groups[kLevelsPack].name = kLevelsPack;
        groups[kLevelsPack].files.push_back(std::move(f));
        for (const std::string& level : levels) {
            auto& packs = plan.scenePacks[level];
            // This runs again for each tool sound, and the check keeps the package listed once per
            // level.
            if (std::find(packs.begin(), packs.end(), kLevelsPack) == packs.end())
                packs.push_back(kLevelsPack);
        }
    }
    for (auto& [folder, files] : filesOfFolder) {
        auto named = levelsOfFolder.find(folder);
        if (named == levelsOfFolder.end() || folder == kAdPictures) {  // screens', ads', no scene's
            common.files.insert(common.files.end(), files.begin(), files.end());
            continue;
        }
        // A level may show any picture of a folder it names; a screen shows what it names
        // (the level map's portraits of the customers).
        const std::set<std::string>& by = named->second;
        // The set is never empty here and is ordered, so folders named by the same levels get the
        // same name and share one package. With three levels, a folder named by Customer1 and
        // Customer4 goes to "Customer1_Customer4", and one named by all three goes to "levels". If
        // there is just one level, its folders go to "levels" as well.
        const std::string name =
            by.size() == levels.size()
                ? std::string(kLevelsPack)
                : std::accumulate(std::next(by.begin()), by.end(), *by.begin(),
                                  [](std::string a, const std::string& b) { return a + "_" + b; });
        AssetPack& group = groups[name];
        group.name = name;
        for (std::string& f : files) {
            // The id is taken before the path is moved away. If the screens name every picture of
            // the folder, the group still exists but gets no file from it.
            const std::string id = fs::path(f.substr(8)).replace_extension().generic_string();
            (screenSprites.count(id) ? common : group).files.push_back(std::move(f));
        }
        for (const std::string& level : by) {
            auto& packs = plan.scenePacks[level];
            if (std::find(packs.begin(), packs.end(), name) == packs.end()) packs.push_back(name);
        }
    }
    for (const std::string& scene : world.scenes().names()) {
        // Indexing creates the missing entries, so the manifest lists the screens too, with empty
        // lists.
        auto& packs = plan.scenePacks[scene];  // (the screens' stay empty)
        std::sort(packs.begin(), packs.end());
    }
    // A fixed order makes the offsets and the hash independent of the order in which folders were
    // handled.
    std::sort(common.files.begin(), common.files.end());
    plan.packs.push_back(std::move(common));
    for (auto& [name, group] : groups) {
        std::sort(group.files.begin(), group.files.end());
        plan.packs.push_back(std::move(group));
    }
    return plan;
}

// Each package is built whole in memory, since its file name needs the hash of all its bytes. The
// first failure returns at once, leaving the packages already written in place.
bool writeAssetPacks(const AssetPlan& plan, const std::string& assetDir, const std::string& outDir,
                     std::string& error) {
    std::error_code ec;
    // The result is not looked at here: if the folder cannot be made, opening the first package
    // fails and gives the error.
    fs::create_directories(outDir, ec);
    nlohmann::json manifest;
    for (const AssetPack& pack : plan.packs) {
        std::vector<char> data;
        nlohmann::json files = nlohmann::json::array();
        for (const std::string& file : pack.files) {
            std::vector<char> bytes;
            if (!readFile(fs::path(assetDir) / file, bytes, error)) return false;
            // The offset is the package's size before this file is appended: files of 100 and 50
            // bytes are listed at 0 and 100.
            files.push_back({file, data.size(), bytes.size()});
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(data)));
        // Ten of the sixteen hex digits go into the name, so changed contents normally give a new
        // file name.
        const std::string fileName = pack.name + "." + std::string(hash, 10) + ".data";
        const fs::path path = fs::path(outDir) / fileName;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.close();
        // Tested after close(), which flushes, so that a late write error is seen as well.
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
        manifest["packages"][pack.name] = {
            {"file", fileName}, {"bytes", data.size()}, {"files", std::move(files)}};
    }
    manifest["scenes"] = plan.scenePacks;
    // The manifest comes last, so a failed package leaves no new manifest naming files that were
    // never written.
    const fs::path path = fs::path(outDir) / "packages.json";
    std::ofstream out(path, std::ios::trunc);
    out << manifest.dump(1) << "\n";
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace frontend::web
