// Each level's own customer and salon corner, as the built game draws them: every picture a
// level shows or switches to was built, and no two levels share a face, a body, hair or a
// room.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/ui/picture.h"
#include "frontend/scene_sprites.h"
#include "game/customer/face_reactions.h"
#include "game/treatment/customer_manager.h"
#include "scenes/level_scenes.h"
#include "support/frontend/asset_dir.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kLevels{"Customer1", "Customer2", "Customer3", "Customer4"};

// Every sprite the level's objects name, and those its faces switch to.
std::set<std::string> spritesOfLevel(eng::World& w) {
    std::set<std::string> ids = frontend::spritesNamedBy(w);
    if (const auto* f = w.findComponent<game::FaceReactions>(true))
        ids.insert({f->neutral, f->happy, f->wince});
    if (const auto* f = w.findComponent<game::GirlFace>(true)) {
        const auto& e = f->eyeSprites;
        const auto& l = f->lipSprites;
        ids.insert({e.neutral, e.happy, e.wince, e.closed, l.neutral, l.wince, l.smile});
    }
    if (const auto* cm = w.findComponent<game::Customer_Manager>(true))
        ids.insert(cm->lips_SP.begin(), cm->lips_SP.end());
    return ids;
}

TEST(LevelArt, EveryPictureALevelShowsOrSwitchesToIsBuilt) {
    const fs::path sprites = fs::path(frontend::testing::builtAssetDir()) / "sprites";
    for (const std::string& level : kLevels) {
        SCOPED_TRACE(level);
        eng::World w;
        eng::setUpEngine(w);
        scenes::registerLevelScenes(w.scenes());
        ASSERT_TRUE(w.loadSceneNow(level));
        const std::set<std::string> ids = spritesOfLevel(w);
        // The faces' pictures are among them (the set is not just what shows at first).
        EXPECT_GT(ids.size(), 60u);
        for (const std::string& id : ids) EXPECT_TRUE(fs::exists(sprites / (id + ".png"))) << id;
    }
}

// A parent sees four people in four rooms: the pictures of the customer's face, body and
// hair as the level begins, and of the room, differ from level to level.
TEST(LevelArt, EachLevelHasItsOwnCustomerAndRoom) {
    const std::vector<std::string> parts{
        "Canvas/Background",    "Canvas/Customer/Head",      "Canvas/Customer/Body",
        "Canvas/Customer/Eyes", "Canvas/Customer/DustLayer", "Canvas/DandruffPanel",
    };
    std::map<std::string, std::set<std::string>> seen;
    for (const std::string& level : kLevels) {
        eng::World w;
        eng::setUpEngine(w);
        scenes::registerLevelScenes(w.scenes());
        ASSERT_TRUE(w.loadSceneNow(level)) << level;
        for (const std::string& path : parts) {
            SCOPED_TRACE(level + " " + path);
            const auto* o = w.find(path);
            ASSERT_NE(o, nullptr);
            const auto* p = o->get<eng::Picture>();
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(seen[path].insert(p->sprite).second) << p->sprite << " is another level's";
        }
    }
}

}  // namespace
