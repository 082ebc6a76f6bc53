/*
 * Gets a run's first scene ready in stages: list the sprite files, build the scene, lay it out,
 * check that its pictures have files, then read pixels if asked and register the scratch pictures.
 * The first stage that fails ends the work with an exit code and the full message; nothing is
 * printed here. The order matters, since the check needs both the sprite list and the built
 * objects.
 */
#include "app/first_scene.h"

#include <filesystem>
#include <functional>
#include <vector>

#include "app/app.h"
#include "app/autoplay.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "frontend/scene_sprites.h"
#include "frontend/sprites.h"

namespace frontend {
namespace fs = std::filesystem;
namespace {

void collectMissingSprites(const eng::GameObject& o,
                           const std::function<bool(const std::string&)>& has,
                           std::vector<std::string>& out) {
    // Goes on after a miss, so one run reports every missing picture in the tree. A picture with
    // no sprite name is not a miss.
    for (const auto* p : o.getAll<eng::Picture>())
        if (!p->sprite.empty() && !has(p->sprite))
            out.push_back("sprite '" + p->sprite + "' used by '" + o.path() + "'");
    for (const eng::GameObject* c : o.children()) collectMissingSprites(*c, has, out);
}

}  // namespace

StartProblem loadFirstScene(eng::World& world, SpriteRegistry& sprites, const std::string& scene,
                            const std::string& assetDir, eng::Vec2 reference, bool readPixels) {
    const std::string spriteDir = (fs::path(assetDir) / "sprites").string();
    std::string error;
    if (!sprites.addFolder(spriteDir, error))
        return {kExitAsset, "salon: missing or corrupt asset: " + error + "\n"};
    if (!world.loadSceneNow(scene)) {
        std::string m = "salon: scene '" + scene + "' cannot start:\n";
        for (const auto& e : world.sceneErrors()) m += "  " + e + "\n";
        return {kExitScene, m};
    }
    eng::layoutCanvases(world, reference);
    std::vector<std::string> missing;
    for (const eng::GameObject* r : world.roots())
        collectMissingSprites(
            *r, [&](const std::string& id) { return sprites.contains(id); }, missing);
    if (!missing.empty()) {
        std::string m;
        // The sprite's name is cut back out of the line: "sprite '" is 8 characters long, so for
        // 'demo/star' the closing quote is at 17 and 9 characters are taken. Changing the wording
        // in collectMissingSprites means changing the 8 here.
        for (const auto& line : missing)
            m += "salon: missing asset: " + line + " (no " + spriteDir + "/" +
                 line.substr(8, line.find('\'', 8) - 8) + ".png)\n";
        return {kExitAsset, m};
    }
    // The scratch surfaces' pictures are drawn from pixels of their own: read, not laid out.
    if (readPixels && !prepareSceneSprites(world, sprites, error, scratchSurfacePictures(world)))
        return {kExitAsset, "salon: missing or corrupt asset: " + error + "\n"};
    if (!registerScratchPictures(world, spriteDir, error, readPixels ? &sprites : nullptr))
        return {kExitAsset, "salon: missing or corrupt asset: " + error + "\n"};
    return {};
}

}  // namespace frontend
