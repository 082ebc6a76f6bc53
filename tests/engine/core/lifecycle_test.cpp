/*
 * Attaches a journalling component to objects and checks which lifecycle calls come, and in what
 * order, as the objects are activated, deactivated and destroyed. Creation and enabling happen at
 * once, inside add or SetActive, while the start waits for the next step and destruction for the
 * end of one. A last test checks what reparenting does to a transform.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

using namespace eng;

// Records every lifecycle call into a shared journal.
struct Probe : Component {
    ENG_COMPONENT(Probe)
    explicit Probe(std::vector<std::string>& j, std::string n = "p")
        : journal(j), name(std::move(n)) {}
    // The journal has its own words for the calls: Awake is written as created.
    void Awake() override { journal.push_back(name + ":created"); }
    void OnEnable() override { journal.push_back(name + ":enabled"); }
    void Start() override { journal.push_back(name + ":started"); }
    // Counted instead of journalled, so the expected journals do not depend on how many frames
    // have run.
    void Update() override { ++updates; }
    void OnDisable() override { journal.push_back(name + ":disabled"); }
    void OnDestroy() override { journal.push_back(name + ":destroyed"); }
    std::vector<std::string>& journal;
    std::string name;
    int updates = 0;
};

TEST(Lifecycle, ActiveObjectCreatesAndEnablesInsideAddThenStartsNextFrame) {
    std::vector<std::string> j;  // outlives the world, whose teardown still reports
    World w;
    auto& o = w.createObject("A");
    auto& p = o.add<Probe>(j);
    EXPECT_EQ(j, (std::vector<std::string>{"p:created", "p:enabled"}));
    EXPECT_EQ(p.updates, 0);
    w.step();
    EXPECT_EQ(j.back(), "p:started");
    // The start and the first update fall in the same step.
    EXPECT_EQ(p.updates, 1);
}

TEST(Lifecycle, InactiveObjectIsCreatedOnFirstActivation) {
    std::vector<std::string> j;  // outlives the world, whose teardown still reports
    World w;
    auto& o = w.createObject("A");
    o.SetActive(false);
    o.add<Probe>(j);
    w.steps(3);
    EXPECT_TRUE(j.empty());
    o.SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"p:created", "p:enabled"}));
    w.step();
    EXPECT_EQ(j.back(), "p:started");
    // Going off and on again repeats only the disabling and enabling; creation and start are not
    // repeated.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"p:created", "p:enabled", "p:started", "p:disabled",
                                           "p:enabled"}));
}

TEST(Lifecycle, DeactivatingAnAncestorDisablesAndDestroyTakesEffectAtFrameEnd) {
    std::vector<std::string> j;  // outlives the world, whose teardown still reports
    World w;
    auto& root = w.createObject("Root");
    auto& child = w.createObject("Child", &root);
    child.add<Probe>(j);
    Ref<GameObject> ref(child);
    root.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays set; it is inactive only through its parent.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(j.back(), "p:disabled");
    root.SetActive(true);
    w.destroy(root);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    w.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(j.back(), "p:destroyed");
}

TEST(Lifecycle, ReparentKeepsWorldPlacement) {
    World w;
    auto& a = w.createObject("A");
    a.transform().setLocalPosition({10, 0, 0});
    a.transform().setLocalScale({2, 2, 1});
    auto& b = w.createObject("B");
    b.transform().setLocalPosition({12, 4, 0});
    // With true the world placement is kept and the local one worked out from the parent: (12 -
    // 10) / 2 = 1 and 4 / 2 = 2.
    b.setParent(&a, true);
    EXPECT_NEAR(b.transform().position().x, 12, 1e-4);
    EXPECT_NEAR(b.transform().localPosition().x, 1, 1e-4);
    EXPECT_NEAR(b.transform().localPosition().y, 2, 1e-4);
    // With false the local placement is kept instead, so the local x of 1 becomes the world x.
    b.setParent(nullptr, false);
    EXPECT_NEAR(b.transform().position().x, 1, 1e-4);
}

}  // namespace
