// The scene's game manager: the instance follows the current scene, and the confetti.
#include "game/shell/game_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"

namespace {

using game::GameManager;

// A scene with a game manager and its confetti (hidden until the reveal).
void sceneWithManager(eng::World& world) {
    auto& gmObj = world.createObject("GameManager");
    auto& confetti = world.createObject("Confetti");
    confetti.SetActive(false);
    gmObj.add<GameManager>().P_Confitte = &confetti;
}

TEST(GameManager, InstanceNamesTheCurrentScenesManagerAndIsEmptyWithoutOne) {
    eng::World w;
    eng::setUpEngine(w);
    w.scenes().add("A", sceneWithManager);
    w.scenes().add("B", sceneWithManager);
    w.scenes().add("Plain", [](eng::World& world) { world.createObject("Nothing"); });
    EXPECT_EQ(GameManager::instance(w), nullptr);

    ASSERT_TRUE(w.loadSceneNow("A"));
    eng::Ref<GameManager> first = GameManager::instance(w);
    ASSERT_TRUE(first);

    w.loadScene("B");
    w.steps(2);
    EXPECT_FALSE(first) << "the first scene's manager went with its scene";
    GameManager* second = GameManager::instance(w);
    ASSERT_NE(second, nullptr) << "the new scene's own manager";
    EXPECT_FALSE(second->isDestroyed());

    w.loadScene("Plain");
    w.steps(2);
    EXPECT_EQ(GameManager::instance(w), nullptr) << "the old scene's manager is gone with it";
}

TEST(GameManager, ShowConfettiShowsItAndAManagerWithoutOneOnlyLogs) {
    eng::World w;
    eng::setUpEngine(w);
    w.scenes().add("A", sceneWithManager);
    ASSERT_TRUE(w.loadSceneNow("A"));
    GameManager* gm = GameManager::instance(w);
    ASSERT_NE(gm, nullptr);
    ASSERT_FALSE(gm->P_Confitte->activeSelf());
    gm->ShowConfetti();
    EXPECT_TRUE(gm->P_Confitte->activeInHierarchy());

    gm->P_Confitte = nullptr;
    gm->ShowConfetti();
    EXPECT_TRUE(w.log().contains("GameManager: P_Confitte is not set; no confetti"));
}

}  // namespace
