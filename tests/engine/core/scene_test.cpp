/*
 * Builds small worlds, loads scenes into them and checks what can be found, logged or reported
 * afterwards. Scenes are registered as builder functions under a name, and a load runs the builder
 * against the same world. loadSceneNow acts at once and returns whether the scene started, while
 * loadScene only leaves a request that a later step carries out once the gate, if one is set,
 * agrees. Two shorter tests cover per-world statics and the lookup of a child by index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

using namespace eng;

struct NeedsTarget : Component {
    ENG_COMPONENT(NeedsTarget)
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> items;
    // Both rules are declared here and evaluated by the load, so a level that breaks one is
    // refused before it starts.
    void check(SceneCheck& c) const override {
        c.require("target", target);
        c.requireExactly("items", items, 2);
    }
};

struct Counter {
    int value = 0;
};

void buildLevel(World& w, bool complete) {
    auto& root = w.createObject("Root");
    auto& a = w.createObject("A", &root);
    auto& holder = w.createObject("Holder", &root);
    auto& n = holder.add<NeedsTarget>();
    // Leaving out only this assignment breaks exactly one rule, since items still holds two
    // references, even though both name the same object.
    if (complete) n.target = &a;
    n.items = {&a, &a};
}

TEST(SceneCheck, AMissingReferenceNamesSceneObjectAndFieldAndTheSceneDoesNotStart) {
    World w;
    w.scenes().add("Good", [](World& w) { buildLevel(w, true); });
    w.scenes().add("Broken", [](World& w) { buildLevel(w, false); });
    EXPECT_TRUE(w.loadSceneNow("Good"));
    EXPECT_TRUE(w.find("Root/Holder")->activeInHierarchy());

    EXPECT_FALSE(w.loadSceneNow("Broken"));
    ASSERT_EQ(w.sceneErrors().size(), 1u);
    EXPECT_EQ(
        w.sceneErrors()[0],
        "Scene \"Broken\": object \"Root/Holder\" (NeedsTarget): field \"target\" is not set");
    // Good had an object at this same path, so a null here shows that the refused load leaves
    // neither the old scene's holder nor the new one's.
    EXPECT_EQ(w.find("Root/Holder"), nullptr);
    EXPECT_FALSE(w.loadSceneNow("Nowhere"));
}

TEST(Scenes, LoadingReplacesTheSceneAtFrameEndAndKeepsSurvivors) {
    World w;
    w.scenes().add("First", [](World& w) {
        w.createObject("Level1");
        auto& keeper = w.createObject("Keeper");
        w.keepOnLoad(keeper);
    });
    w.scenes().add("Second", [](World& w) { w.createObject("Level2"); });
    ASSERT_TRUE(w.loadSceneNow("First"));
    // Indices follow the order of registration from zero, so 1 is Second. The request leaves
    // Level1 in place until the step.
    w.loadScene(1);
    EXPECT_NE(w.find("Level1"), nullptr);
    w.step();
    EXPECT_EQ(w.find("Level1"), nullptr);
    EXPECT_NE(w.find("Level2"), nullptr);
    EXPECT_NE(w.find("Keeper"), nullptr);
    EXPECT_EQ(w.activeSceneName(), "Second");
}

TEST(Scenes, AGateHoldsALoadUntilItSaysYesAndALaterLoadAsksForItsOwnScene) {
    World w;
    for (const char* name : {"Menu", "Level", "Map"})
        w.scenes().add(name, [name](World& w) { w.createObject(std::string(name) + "Root"); });
    std::vector<std::string> asked;
    bool levelReady = false;
    w.setSceneGate([&](const std::string& scene) {
        asked.push_back(scene);
        // Only Level can be held; other names pass at once, which lets Map overtake it below.
        return scene != "Level" || levelReady;
    });
    ASSERT_TRUE(w.loadSceneNow("Menu"));
    w.loadScene("Level");
    w.steps(3);  // held: the menu runs on, the load is still asked for
    EXPECT_EQ(w.activeSceneName(), "Menu");
    EXPECT_NE(w.find("MenuRoot"), nullptr);
    ASSERT_NE(w.pendingSceneName(), nullptr);
    EXPECT_EQ(*w.pendingSceneName(), "Level");
    EXPECT_EQ(asked, (std::vector<std::string>{"Level", "Level", "Level"}));

    levelReady = true;
    w.step();
    EXPECT_EQ(w.activeSceneName(), "Level");
    EXPECT_EQ(w.find("MenuRoot"), nullptr);
    EXPECT_EQ(w.pendingSceneName(), nullptr);

    // Going elsewhere while held: the newer load wins.
    levelReady = false;
    w.loadScene("Level");
    w.step();
    w.loadScene("Map");
    w.step();
    EXPECT_EQ(w.activeSceneName(), "Map");
    EXPECT_EQ(w.pendingSceneName(), nullptr);
}

TEST(Statics, BelongToOneRun) {
    {
        World w;
        w.statics<Counter>().value = 5;
        EXPECT_EQ(w.statics<Counter>().value, 5);
    }
    // A second world starts from a new Counter with its initial value, although the first one had
    // stored 5.
    World fresh;
    EXPECT_EQ(fresh.statics<Counter>().value, 0);
}

TEST(Lookup, ChildOutOfRangeIsLoggedNotFatal) {
    World w;
    auto& p = w.createObject("P");
    w.createObject("C", &p);
    EXPECT_EQ(p.child(0)->name(), "C");
    EXPECT_EQ(p.child(3), nullptr);
    EXPECT_NE(w.log().messages().back().find("Child 3 of 'P'"), std::string::npos);
}

}  // namespace
