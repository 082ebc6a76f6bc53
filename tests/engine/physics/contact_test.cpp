/*
 * Moves areas about in small worlds and checks which contact events arrive, to whom and in what
 * order. The square helper builds most objects: an area of side 1, a Recorder and, if wanted, a
 * moving body; moveTo places them. A world step runs a contact pass that compares the placements,
 * ends contacts that are over, then begins new ones, telling one side after the other. Recorder
 * writes its events into a journal shared by the objects of a test, so the order of entries is the
 * order of delivery. Other tests query the contact system directly or load scenes with bad areas.
 */
#include "engine/physics/contact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/contact_system.h"
#include "engine/physics/trigger_area.h"

namespace {

using namespace eng;
using Journal = std::vector<std::string>;

// Writes "<own object> enter|exit <other object>/<other tag>" for every contact event, and
// runs an optional reaction inside the handler.
struct Recorder : Component {
    ENG_COMPONENT(Recorder)
    explicit Recorder(Journal& j) : journal(j) {}
    // The entry goes in before the reaction runs, so whatever the reaction causes is written after
    // the begin that caused it.
    void OnTriggerEnter2D(const Contact& c) override {
        write("enter", c);
        if (onEnter) onEnter(c);
    }
    void OnTriggerExit2D(const Contact& c) override { write("exit", c); }
    void write(const char* what, const Contact& c) {
        journal.push_back(gameObject().name() + " " + what + " " + c.name() + "/" + c.tag());
    }
    // A reference to the test's journal, written even while the world shuts down, so the journal
    // must be declared before the world.
    Journal& journal;
    std::function<void(const Contact&)> onEnter;
};

struct Marker : Component {
    ENG_COMPONENT(Marker)
    int value = 7;
};

// A square area of side 1 centred at `at`, with a recorder.
GameObject& square(World& w, Journal& j, std::string name, std::string tag, Vec2 at, bool moving) {
    auto& o = w.createObject(std::move(name));
    o.setTag(std::move(tag));
    o.transform().setLocalPosition({at.x, at.y, 0});
    o.add<BoxArea>(Vec2{1, 1});
    // Contacts need at least one side with a moving body, on the object or above it, so this flag
    // decides which pairs can report at all.
    if (moving) o.add<MovingBody>();
    o.add<Recorder>(j);
    return o;
}

// Sets the local position, which is sure to equal the world position only while no parent is
// moved, turned or scaled.
void moveTo(GameObject& o, Vec2 p) {
    o.transform().setLocalPosition({p.x, p.y, 0});
}

TEST(Contacts, BeginAndEndReachBothSidesWithTheOtherObjectsNameTagAndComponents) {
    Journal j;  // outlives the world, whose teardown ends contacts
    World w;
    auto& foam = square(w, j, "Foam1", "Foam", {0, 0}, false);
    foam.add<Marker>();
    auto& shower = square(w, j, "Shower", "Tool", {5, 0}, true);
    int seenMarker = 0;
    shower.get<Recorder>()->onEnter = [&](const Contact& c) {
        if (auto* m = c.get<Marker>()) seenMarker = m->value;
        EXPECT_EQ(&c.own, shower.get<BoxArea>());
        EXPECT_EQ(&c.other, foam.get<BoxArea>());
        EXPECT_EQ(&c.gameObject, &foam);
    };
    w.step();
    EXPECT_TRUE(j.empty());

    // Boxes of side 1 meet while their centres are less than 1 apart on both axes. Here that is
    // 0.9 and 0.3, an overlap of 0.1 by 0.7; at 2.1 further down they are clear.
    moveTo(shower, {0.9f, 0.3f});
    w.step();
    EXPECT_EQ(j, (Journal{"Foam1 enter Shower/Tool", "Shower enter Foam1/Foam"}));
    EXPECT_EQ(seenMarker, 7);
    EXPECT_TRUE(w.system<ContactSystem>().touching(*foam.get<BoxArea>(), *shower.get<BoxArea>()));

    j.clear();
    w.steps(3);  // a standing contact reports nothing more
    EXPECT_TRUE(j.empty());

    moveTo(shower, {2.1f, 0});
    w.step();
    EXPECT_EQ(j, (Journal{"Foam1 exit Shower/Tool", "Shower exit Foam1/Foam"}));
    EXPECT_EQ(w.system<ContactSystem>().contactCount(), 0u);
}

TEST(Contacts, AreasWithoutAMovingBodyNeverTouch) {
    Journal j;  // outlives the world, whose teardown ends contacts
    World w;
    auto& hair = square(w, j, "Hair", "Hair", {0, 0}, false);
    square(w, j, "Dust", "Dust", {0.5f, 0}, false);
    w.steps(3);
    EXPECT_TRUE(j.empty());
    EXPECT_TRUE(
        w.system<ContactSystem>().overlaps(*hair.get<BoxArea>(), *w.find("Dust")->get<BoxArea>()));

    // A moving body on an ancestor carries the areas below it.
    auto& tools = w.createObject("Tools");
    tools.add<MovingBody>();
    // Reparenting alone makes the contact: Tools sits at the origin, so the hair does not shift,
    // and only the moving body above it is new.
    hair.setParent(&tools);
    w.step();
    EXPECT_EQ(j, (Journal{"Hair enter Dust/Dust", "Dust enter Hair/Hair"}));

    // Two areas of one moving body never touch each other.
    j.clear();
    auto& jaw = w.createObject("Jaw", &hair);
    jaw.add<PolygonArea>(std::vector<Vec2>{{-1, -1}, {1, -1}, {0, 1}});
    jaw.add<Recorder>(j);
    // Out of reach of both at first. At (0.5, 0) the triangle overlaps hair and dust alike, yet
    // only dust reports, since jaw and hair hang under the same moving body.
    jaw.transform().setPosition({3, 3, 0});
    w.step();
    EXPECT_TRUE(j.empty());
    jaw.transform().setPosition({0.5f, 0, 0});
    w.step();
    EXPECT_EQ(j, (Journal{"Dust enter Jaw/Untagged", "Jaw enter Dust/Dust"}));
}

TEST(Contacts, PlacementFollowsReparentingAndOutlivesDestroyedParents) {
    Journal j;
    World w;
    square(w, j, "Bin", "Bin", {10, 0}, false);
    auto& hand = w.createObject("Hand");
    hand.transform().setLocalPosition({10, 0, 0});
    auto& copy = square(w, j, "Copy", "Twizzer", {0, 5}, true);
    w.step();
    EXPECT_TRUE(j.empty());
    copy.setParent(&hand, false);  // local (0, 5) under the hand: (10, 5)
    w.step();
    EXPECT_TRUE(j.empty());
    copy.transform().setLocalPosition({0, 0, 0});
    w.step();
    EXPECT_EQ(j.size(), 2u);
    // Keeps the world place (10, 0) while letting go of the hand, so destroying the hand neither
    // takes the copy along nor moves it.
    copy.setParent(nullptr, true);
    w.destroy(hand);
    w.step();
    j.clear();
    w.steps(2);
    EXPECT_TRUE(j.empty()) << "kept its world placement over the bin";
    // Exits come only if the contact was still standing, which shows that the quiet frames above
    // were a kept contact and not a lost one.
    moveTo(copy, {0, 0});
    w.step();
    EXPECT_EQ(j, (Journal{"Bin exit Copy/Twizzer", "Copy exit Bin/Bin"}));
}

TEST(Contacts, AContactEndsOnDisableDeactivationDestructionAndSeparation) {
    struct Case {
        const char* what;
        std::function<void(World&, GameObject& layer, GameObject& tool)> act;
    };
    const std::vector<Case> cases{
        {"layer area disabled",
         [](World&, GameObject& l, GameObject&) { l.get<BoxArea>()->setEnabled(false); }},
        {"tool area disabled",
         [](World&, GameObject&, GameObject& t) { t.get<BoxArea>()->setEnabled(false); }},
        {"layer deactivated", [](World&, GameObject& l, GameObject&) { l.SetActive(false); }},
        {"tool's parent deactivated",
         [](World&, GameObject&, GameObject& t) { t.parent()->SetActive(false); }},
        {"layer destroyed", [](World& w, GameObject& l, GameObject&) { w.destroy(l); }},
        {"tool moved away",
         [](World&, GameObject&, GameObject& t) {
             moveTo(t, {3, 3});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Journal j;  // outlives the world, whose teardown ends contacts
        World w;
        auto& layer = square(w, j, "Web", "Web", {0, 0}, false);
        auto& hand = w.createObject("Hand");
        auto& tool = square(w, j, "Cleaner", "Tool", {0.5f, 0.5f}, true);
        // The extra parent lets a case switch the tool off from above; it stays at the origin, so
        // the tool does not shift.
        tool.setParent(&hand);
        w.step();
        ASSERT_EQ(j.size(), 2u);
        j.clear();
        c.act(w, layer, tool);
        EXPECT_TRUE(j.empty()) << "no end inside the call that caused it";
        // Ends are delivered by the pass in this step and not inside the act, so handlers do not
        // run in the middle of the caller's code.
        w.step();
        if (std::string(c.what) == "layer destroyed")
            EXPECT_EQ(j, (Journal{"Cleaner exit Web/Web"}));  // the destroyed side hears nothing
        else
            EXPECT_EQ(j, (Journal{"Web exit Cleaner/Tool", "Cleaner exit Web/Web"}));
        EXPECT_EQ(w.system<ContactSystem>().contactCount(), 0u);
        j.clear();
        w.steps(2);
        EXPECT_TRUE(j.empty());
    }
}

TEST(Contacts, EventsReachDisabledComponentsAndASwitchOffAndOnBetweenPassesIsANewContact) {
    Journal j;  // outlives the world, whose teardown ends contacts
    World w;
    auto& drop = square(w, j, "Drop", "WaterDrop", {0, 0}, false);
    square(w, j, "Towel", "Tool", {0, 0}, true);
    // Only the Recorder is off; its area stays on. Contacts go by the area, so Drop still writes
    // its entry.
    drop.get<Recorder>()->setEnabled(false);
    w.step();
    EXPECT_EQ(j, (Journal{"Drop enter Towel/Tool", "Towel enter Drop/WaterDrop"}));
    j.clear();
    // The overlap is the same in both passes, but the area was off in between: the old contact
    // ends and a new one begins in a single step.
    drop.get<BoxArea>()->setEnabled(false);
    drop.get<BoxArea>()->setEnabled(true);
    w.step();
    EXPECT_EQ(j, (Journal{"Drop exit Towel/Tool", "Towel exit Drop/WaterDrop",
                          "Drop enter Towel/Tool", "Towel enter Drop/WaterDrop"}));
}

TEST(Contacts, AnAreaSwitchedOffInABeginHandlerLeavesTheOtherSidesBeginAndEndsInTheNextPass) {
    Journal j;  // outlives the world, whose teardown ends contacts
    World w;
    auto& item = square(w, j, "Twig", "Item", {0, 0}, false);
    auto& tweezers = square(w, j, "Tweezers", "Twizzer", {0.2f, 0}, true);
    // The item reacts first (created first): it switches its own area off, as a pick does,
    // and the tweezers lose their area too.
    item.get<Recorder>()->onEnter = [&](const Contact& c) {
        item.get<BoxArea>()->setEnabled(false);
        c.other.setEnabled(false);
        j.push_back("(switched off)");
    };
    // Both areas are off after the first handler, yet the tweezers still hear of this begin, since
    // one side has already been told. The ends wait for the next pass.
    w.step();
    EXPECT_EQ(
        j, (Journal{"Twig enter Tweezers/Twizzer", "(switched off)", "Tweezers enter Twig/Item"}));
    j.clear();
    w.step();
    EXPECT_EQ(j, (Journal{"Twig exit Tweezers/Twizzer", "Tweezers exit Twig/Item"}));
    EXPECT_FALSE(tweezers.get<BoxArea>()->enabled());
}

TEST(Contacts, ABeginNotYetDeliveredWhenItsAreaIsSwitchedOffNeverBeginsNorEnds) {
    Journal j;
    World w;
    auto& first = square(w, j, "Item1", "Item", {0, 0}, false);
    // The tweezers at 0.4 reach both items. The items overlap each other too, but neither has a
    // moving body, so there are just two possible contacts.
    square(w, j, "Item2", "Item", {0.8f, 0}, false);
    auto& tweezers = square(w, j, "Tweezers", "Twizzer", {0.4f, 0}, true);
    // Switching the tweezers' area off here finds the first pair half delivered and the second not
    // yet begun: the first is completed and the second is dropped, so Item2 gets neither a begin
    // nor, later, an end.
    first.get<Recorder>()->onEnter = [&](const Contact& c) { c.other.setEnabled(false); };
    w.step();
    EXPECT_EQ(j, (Journal{"Item1 enter Tweezers/Twizzer", "Tweezers enter Item1/Item"}));
    j.clear();
    w.step();
    EXPECT_EQ(j, (Journal{"Item1 exit Tweezers/Twizzer", "Tweezers exit Item1/Item"}));
    j.clear();
    // Switched on again, it touches both.
    first.get<Recorder>()->onEnter = nullptr;
    tweezers.get<BoxArea>()->setEnabled(true);
    w.step();
    EXPECT_EQ(j.size(), 4u);
}

TEST(Contacts, AHandlerThatDestroysTheOtherObjectGetsItsEndWhenItGoes) {
    Journal j;  // outlives the world, whose teardown ends contacts
    World w;
    auto& bin = square(w, j, "DropArea", "Bin", {0, 0}, false);
    auto& copy = square(w, j, "Copy", "Twizzer", {0, 0}, true);
    // Destruction is asked for in the middle of the delivery, and the copy still gets its own
    // begin. By the end of the step it is gone, and the bin alone hears the end.
    bin.get<Recorder>()->onEnter = [&](const Contact& c) { w.destroy(c.gameObject); };
    Ref<GameObject> copyRef(copy);
    w.step();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(j, (Journal{"DropArea enter Copy/Twizzer", "Copy enter DropArea/Bin",
                          "DropArea exit Copy/Twizzer"}));
    j.clear();
    w.steps(2);
    EXPECT_TRUE(j.empty());
}

TEST(Contacts, ReplacingTheSceneEndsContactsWithKeptObjectsAndSurvivesHandlersThatDoIt) {
    Journal j;
    World w;
    w.scenes().add("Salon", [&](World& world) {
        square(world, j, "Layer", "Foam", {0, 0}, false);
    });
    w.scenes().add("Menu", [&](World& world) { world.createObject("Title"); });
    // Created outside the scene builders and kept on load, the tool lives through all the loads
    // below, while Layer belongs to Salon.
    auto& tool = square(w, j, "Shower", "Tool", {0, 0}, true);
    w.keepOnLoad(tool);
    ASSERT_TRUE(w.loadSceneNow("Salon"));
    w.step();
    ASSERT_EQ(j.size(), 2u);
    j.clear();
    ASSERT_TRUE(w.loadSceneNow("Menu"));
    // No step comes between the load and this check: replacing the scene delivers the end itself,
    // and only to the survivor.
    EXPECT_EQ(j, (Journal{"Shower exit Layer/Foam"}));

    // A begin handler that replaces the scene at once frees the layer in the middle of the
    // delivery: the shower (created first, so told first) hears the end, the layer nothing.
    j.clear();
    ASSERT_TRUE(w.loadSceneNow("Salon"));
    tool.get<Recorder>()->onEnter = [&](const Contact&) { w.loadSceneNow("Menu"); };
    w.step();
    EXPECT_EQ(j, (Journal{"Shower enter Layer/Foam", "Shower exit Layer/Foam"}));
    EXPECT_EQ(w.system<ContactSystem>().contactCount(), 0u);
    w.steps(2);
}

TEST(Contacts, NoneWhileTheTimeScaleIsZero) {
    Journal j;  // outlives the world, whose teardown ends contacts
    World w;
    square(w, j, "Foam", "Foam", {0, 0}, false);
    auto& tool = square(w, j, "Shower", "Tool", {5, 0}, true);
    w.time().setTimeScale(0);
    // Passes over the foam and away again while time stands still; that crossing is not reported,
    // then or later.
    moveTo(tool, {0, 0});
    w.steps(5);
    EXPECT_TRUE(j.empty());
    moveTo(tool, {5, 0});
    w.steps(5);
    moveTo(tool, {0.4f, 0});
    w.step();
    EXPECT_TRUE(j.empty());
    w.time().setTimeScale(1);
    w.step();
    EXPECT_EQ(j, (Journal{"Foam enter Shower/Tool", "Shower enter Foam/Foam"}));
}

TEST(Contacts, BoxesFollowRotationScaleAndMirroringOfTheirObjects) {
    Journal j;  // outlives the world, whose teardown ends contacts
    World w;
    auto& probe = square(w, j, "Probe", "Tool", {0, 0}, true);
    // Small enough to act almost as a point: it reaches 0.05 to each side of its centre, so the
    // cases below stay further than that from an edge.
    probe.get<BoxArea>()->setSize({0.1f, 0.1f});
    auto& parent = w.createObject("Panel");
    auto& bar = w.createObject("Bar", &parent);
    auto& area = bar.add<BoxArea>(Vec2{4, 0.2f}, Vec2{1, 0});  // reaches from x -1 to 3
    bar.add<Recorder>(j);
    auto& contacts = w.system<ContactSystem>();

    struct Case {
        const char* what;
        float parentRotation;
        Vec2 parentScale;
        float barRotation;
        Vec2 probeAt;
        bool touching;
    };
    // The bar ends 3 from its origin and is 0.1 thick to each side. Turned 45 degrees, (2, 2) is
    // about 2.83 along it; with a 90 degree parent the total is 135 degrees and points at (-2, 2).
    // Doubled, the end moves to 6; ten times the height makes the half thickness 1, so y 0.9 is
    // inside; mirrored, the bar runs from -3 to 1.
    const std::vector<Case> cases{
        {"plain, at the far end", 0, {1, 1}, 0, {2.9f, 0}, true},
        {"plain, beyond the end", 0, {1, 1}, 0, {3.2f, 0}, false},
        {"turned 45 degrees, on the diagonal", 0, {1, 1}, 45, {2, 2}, true},
        {"turned 45 degrees, off the diagonal", 0, {1, 1}, 45, {2, 0}, false},
        {"parent turned 90 and bar 45", 90, {1, 1}, 45, {-2, 2}, true},
        {"parent scaled twice", 0, {2, 2}, 0, {5.8f, 0}, true},
        {"parent scaled twice, beyond", 0, {2, 2}, 0, {6.3f, 0}, false},
        {"thin side scaled", 0, {1, 10}, 0, {1, 0.9f}, true},
        {"mirrored", 0, {-1, 1}, 0, {-2.9f, 0}, true},
        {"mirrored, old side empty", 0, {-1, 1}, 0, {2.9f, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        parent.transform().setLocalRotationZ(c.parentRotation);
        parent.transform().setLocalScale({c.parentScale.x, c.parentScale.y, 1});
        bar.transform().setLocalRotationZ(c.barRotation);
        moveTo(probe, c.probeAt);
        w.step();
        EXPECT_EQ(contacts.touching(area, *probe.get<BoxArea>()), c.touching);
        EXPECT_EQ(contacts.contains(area, c.probeAt), c.touching);
    }
}

TEST(Contacts, ABoxCanCoverItsObjectsRectangle) {
    World w;
    auto& canvas = w.createObject("Canvas");
    canvas.transform().setLocalScale({0.01f, 0.01f, 1});  // 100 reference pixels a unit
    auto& drop = w.createObject("Drop", &canvas);
    drop.transform().setSizeDelta({200, 100});
    // With the pivot at the lower left corner the rectangle's middle is at (100, 50) from the
    // origin, which becomes the box's offset.
    drop.transform().setPivot({0, 0});
    drop.transform().setLocalPosition({100, 0, 0});
    auto& box = drop.add<BoxArea>();
    box.fitToRect();
    EXPECT_EQ(box.size(), (Vec2{200, 100}));
    EXPECT_EQ(box.offset(), (Vec2{100, 50}));
    auto& contacts = w.system<ContactSystem>();
    // In world units the box spans x 1 to 3 and y 0 to 1: position 100 and width 200, times 0.01.
    // The points tried lie 0.1 inside or outside its edges.
    EXPECT_TRUE(contacts.contains(box, {1.1f, 0.1f}));
    EXPECT_TRUE(contacts.contains(box, {2.9f, 0.9f}));
    EXPECT_FALSE(contacts.contains(box, {0.9f, 0.5f}));
    EXPECT_FALSE(contacts.contains(box, {2, 1.1f}));
}

// Corners are 30 degrees apart, starting at (radius, 0) and going anticlockwise, with no repeat of
// the first at the end.
std::vector<Vec2> twelveCorners(float radius) {
    std::vector<Vec2> out;
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 12.0f;
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

TEST(Contacts, ATwelveCornerPolygonIsSplitAndTouchesAlongItsWholeOutline) {
    Journal j;  // outlives the world, whose teardown ends contacts
    World w;
    auto& beard = w.createObject("Beard");
    auto& poly = beard.add<PolygonArea>(twelveCorners(2));
    beard.add<Recorder>(j);
    std::vector<ConvexPiece> pieces;
    ASSERT_EQ(poly.localPieces(pieces), "");
    EXPECT_EQ(pieces.size(), 2u);

    auto& trimmer = square(w, j, "Trimmer", "Tool", {0, 0}, true);
    trimmer.get<BoxArea>()->setSize({0.1f, 0.1f});
    auto& contacts = w.system<ContactSystem>();
    // Points just inside and just outside the outline all the way round, so both pieces
    // (and the seam between them) are tried.
    for (int i = 0; i < 24; ++i) {
        // Steps of 15 degrees hit corners at even i and edge middles at odd i. The outline is 2
        // from the centre at a corner and 2 * cos(15) = 1.93 at an edge middle, so 1.8 is inside
        // everywhere and 2.1 leaves the small box outside.
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 24.0f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        SCOPED_TRACE(i);
        moveTo(trimmer, dir * 1.8f);
        w.step();
        EXPECT_TRUE(contacts.touching(poly, *trimmer.get<BoxArea>()));
        moveTo(trimmer, dir * 2.1f);
        w.step();
        EXPECT_FALSE(contacts.touching(poly, *trimmer.get<BoxArea>()));
    }
    moveTo(trimmer, {0, 0});
    w.step();
    j.clear();
    // Crossing the seam inside the polygon is one standing contact, not an end and a begin.
    for (float y = -1.5f; y <= 1.5f; y += 0.25f) {
        // The first move goes from the centre down to -1.5 and the rest climb by 0.25; all lie
        // within the polygon, so the journal must stay empty.
        moveTo(trimmer, {0, y});
        w.step();
    }
    EXPECT_TRUE(j.empty());
}

TEST(Contacts, ABadPolygonIsRefusedByTheSceneCheckNamingItsObject) {
    World w;
    w.scenes().add("Salon", [](World& world) {
        auto& face = world.createObject("Face");
        auto& beard = world.createObject("Beard", &face);
        // Three points on the line y = x enclose no area. The box below has a width of 0, and Fine
        // is correct, so two errors are expected and not three.
        beard.add<PolygonArea>(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}});
        auto& cut = world.createObject("Injury", &face);
        cut.add<BoxArea>(Vec2{0, 1});
        world.createObject("Fine").add<PolygonArea>(twelveCorners(1));
    });
    EXPECT_FALSE(w.loadSceneNow("Salon"));
    const auto& errors = w.sceneErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"Face/Beard\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("PolygonArea"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("has its points on one line"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"Face/Injury\""), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("positive width and height"), std::string::npos) << errors[1];
    EXPECT_EQ(w.find("Beard"), nullptr);
}

TEST(Contacts, ABadPolygonMadeWhileRunningIsSkippedWithALogLineNamingItsObject) {
    Journal j;  // outlives the world, whose teardown ends contacts
    World w;
    auto& tool = square(w, j, "Tool", "Tool", {0, 0}, true);
    auto& layer = w.createObject("Layer");
    auto& poly = layer.add<PolygonArea>(std::vector<Vec2>{
        {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}});
    layer.add<Recorder>(j);
    w.steps(3);
    EXPECT_TRUE(j.empty());
    int lines = 0;
    // Three steps ran, but the line must appear just once, so a shape that stays bad does not
    // flood the log.
    for (const auto& m : w.log().messages())
        if (m.find("\"Layer\" (PolygonArea) is skipped") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);

    // Mended, it works; scaled to nothing, it is skipped again (and said once).
    poly.setPoints({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
    // New points are taken up by the next pass, which sees a square of side 2 around the tool.
    w.step();
    EXPECT_EQ(j, (Journal{"Tool enter Layer/Untagged", "Layer enter Tool/Tool"}));
    // A scale of 0 across flattens the area to a line. The standing contact ends, as if the area
    // had been switched off.
    layer.transform().setLocalScale({0, 1, 1});
    w.steps(2);
    EXPECT_EQ(j.back(), "Layer exit Tool/Tool");
    EXPECT_TRUE(w.log().messages().back().find("scale of 0") != std::string::npos);
    (void)tool;
}

TEST(Contacts, EventsOfOnePassComeInTheSameOrderEveryRun) {
    // Builds everything anew for each run, so the journals agree only if the order does not depend
    // on things that vary between runs, such as memory addresses.
    auto run = [] {
        Journal j;  // outlives the world, whose teardown ends contacts
        World w;
        std::vector<GameObject*> tools;
        for (int i = 0; i < 3; ++i)
            square(w, j, "Layer" + std::to_string(i), "L", {float(i) * 3, 0}, false);
        for (int i = 0; i < 3; ++i)
            tools.push_back(
                &square(w, j, "Tool" + std::to_string(i), "T", {100, float(i) * 10}, true));
        w.step();
        // All three tools land at once, each over a different layer, in reverse order.
        moveTo(*tools[0], {6, 0});
        moveTo(*tools[1], {3, 0});
        moveTo(*tools[2], {0, 0});
        w.step();
        // Tool 2 moves from layer 0 to layer 1 (which tool 1 holds too) in one frame.
        moveTo(*tools[2], {3.2f, 0});
        // At 3.2 tool 2 has left layer 0 and overlaps both layer 1 and tool 1, which stand at 3:
        // one end and two begins in one pass.
        w.step();
        Journal out = j;  // before the world's teardown ends the rest
        return out;
    };
    const Journal first = run();
    EXPECT_EQ(first,
              (Journal{
                  "Layer0 enter Tool2/T", "Tool2 enter Layer0/L",  // by creation of the areas
                  "Layer1 enter Tool1/T", "Tool1 enter Layer1/L", "Layer2 enter Tool0/T",
                  "Tool0 enter Layer2/L", "Layer0 exit Tool2/T",
                  "Tool2 exit Layer0/L",  // ends before begins
                  "Layer1 enter Tool2/T", "Tool2 enter Layer1/L", "Tool1 enter Tool2/T",
                  "Tool2 enter Tool1/T",  // two moving bodies touch too
              }));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run(), first);
}

TEST(Contacts, AreasAtAPointForPressAndRelease) {
    Journal j;  // outlives the world, whose teardown ends contacts
    World w;
    auto& tap = square(w, j, "TapArea", "Untagged", {0, 0}, false);
    auto& other = square(w, j, "Other", "Untagged", {0.5f, 0}, false);
    auto& contacts = w.system<ContactSystem>();
    // The first box covers x -0.5 to 0.5 and the second 0 to 1, so 0.3 is in both. They are listed
    // in order of creation.
    EXPECT_EQ(contacts.areasAt({0.3f, 0}),
              (std::vector<TriggerArea*>{tap.get<BoxArea>(), other.get<BoxArea>()}));
    EXPECT_EQ(contacts.areasAt({-0.4f, 0.4f}), (std::vector<TriggerArea*>{tap.get<BoxArea>()}));
    EXPECT_TRUE(contacts.areasAt({3, 3}).empty());
    // Queries see the placement of now, without waiting for a pass, and only live areas.
    moveTo(tap, {3, 3});
    EXPECT_EQ(contacts.areasAt({3, 3}), (std::vector<TriggerArea*>{tap.get<BoxArea>()}));
    tap.get<BoxArea>()->setEnabled(false);
    EXPECT_TRUE(contacts.areasAt({3, 3}).empty());
}

}  // namespace
