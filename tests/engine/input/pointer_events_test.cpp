/*
 * Drives a scripted finger over pictures and world objects and compares the journal of pointer
 * events they receive. UiScene supplies the world, the input system and the finger; record
 * attaches a handler that writes under a given label, and take hands back the entries so far, so
 * each comparison covers just the events since the last one. Finger calls such as press, move,
 * release and tap run frames themselves, whereas down, moveTo and cancel need a world step after
 * them. One test builds its own canvas with a camera to check dragging at several screen sizes.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_util.h"
#include "support/engine/ui_fixture.h"

namespace {

using namespace eng;
using uitest::Journal;
using uitest::UiScene;

TEST(PointerEvents, DragBeginsAtTenScreenPixelsFromThePress) {
    struct Case {
        Vec2 offset;
        bool drags;
    };
    // The cases sit on both sides of a distance of 10: (6, 7.9) is about 9.92 long and stays a
    // click, while (-6, -8) is exactly 10 and drags. The length counts, not either axis alone.
    for (const Case c : {Case{{9.9f, 0}, false}, Case{{6, 7.9f}, false}, Case{{10, 0}, true},
                         Case{{-6, -8}, true}}) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        UiScene s;
        s.record(s.picture("Tool", {0, 0}), "tool");
        const Vec2 at = UiScene::screen({0, 0});
        s.finger.press(at);
        // Two equal moves: the first covers at most 5 pixels and reports nothing, the second
        // reaches the full offset.
        s.finger.move(at + c.offset, 2);
        s.finger.release();
        const Journal j = s.take();
        if (c.drags) {
            // The drag begins on the move that reaches the threshold; its delta is that move's.
            const Vec2 last = c.offset * 0.5f;
            const std::string drag = "tool drag " + std::to_string(static_cast<int>(last.x)) + "," +
                                     std::to_string(static_cast<int>(last.y));
            // The click still comes after a drag because the finger lifts over the picture it
            // pressed. For (-6, -8) the halved offset gives the entry "tool drag -3,-4".
            EXPECT_EQ(
                j, (Journal{"tool down", "tool begin", drag, "tool up", "tool click", "tool end"}));
        } else {
            EXPECT_EQ(j, (Journal{"tool down", "tool up", "tool click"}));
        }
    }
}

// Deltas are taken between successive positions: 400 - 30 = 370 across and 12 up, not the 400
// travelled since the press.
TEST(PointerEvents, DragMovesCarryTheDeltaSinceTheLastEventAndStayWithThePressedObject) {
    UiScene s;
    s.record(s.picture("Tool", {0, 0}), "tool");
    s.record(s.picture("Other", {400, 0}), "other");
    s.finger.press(UiScene::screen({0, 0}));
    s.finger.move(UiScene::screen({30, 0}), 1);
    s.finger.move(UiScene::screen({400, 12}), 1);  // over the other picture: still the tool's
    s.finger.release();
    EXPECT_EQ(s.take(), (Journal{"tool down", "tool begin", "tool drag 30,0", "tool drag 370,12",
                                 "tool up", "tool end"}));  // released elsewhere: no click
}

TEST(PointerEvents, ADragComponentDisabledMidDragAndEnabledAgainGetsTheRestOfTheDrag) {
    UiScene s;
    auto& tool = s.picture("Tool", {0, 0});
    auto& drag = s.record(tool, "tool");
    auto& neverOn = s.record(tool, "disabled");
    // Switched off before the press and left so, this second handler on the same object must add
    // nothing to the journal.
    neverOn.setEnabled(false);
    const Vec2 at = UiScene::screen({0, 0});
    s.finger.press(at);
    s.finger.move(at + Vec2{20, 0}, 1);
    // The move to 40 goes unreported while the component is off, but it still shifts the reference
    // point: the next delta is 45 - 40 = 5, not 45 - 20 = 25.
    drag.setEnabled(false);
    s.finger.move(at + Vec2{40, 0}, 1);
    drag.setEnabled(true);
    s.finger.move(at + Vec2{45, 5}, 1);
    s.finger.release();
    EXPECT_EQ(s.take(), (Journal{"tool down", "tool begin", "tool drag 20,0", "tool drag 5,5",
                                 "tool up", "tool click", "tool end"}));
}

TEST(PointerEvents, APressGoesToTheNearestAncestorWithAnEnabledHandler) {
    UiScene s;
    auto& panel = s.picture("Panel", {0, 0}, {600, 600});
    s.record(panel, "panel");
    auto& icon = s.picture("Icon", {0, 0}, {100, 100}, &panel);
    auto& iconHandler = s.record(icon, "icon");
    iconHandler.setEnabled(false);  // a disabled handler does not make a receiver
    s.finger.tap(UiScene::screen({10, 10}));
    EXPECT_EQ(s.take(), (Journal{"panel down", "panel up", "panel click"}));
    iconHandler.setEnabled(true);
    s.finger.tap(UiScene::screen({10, 10}));
    EXPECT_EQ(s.take(), (Journal{"icon down", "icon up", "icon click"}));
}

TEST(PointerEvents, HitsPassThroughAGroupWhoseHitBlockingIsOff) {
    UiScene s;
    s.record(s.picture("Below", {0, 0}), "below");
    auto& above = s.picture("Above", {0, 0});  // later sibling: drawn on top
    s.record(above, "above");
    auto& group = above.add<CanvasGroup>();
    group.blocksRaycasts = false;
    s.finger.tap(UiScene::screen({0, 0}));
    EXPECT_EQ(s.take(), (Journal{"below down", "below up", "below click"}));
    group.blocksRaycasts = true;
    s.finger.tap(UiScene::screen({0, 0}));
    EXPECT_EQ(s.take(), (Journal{"above down", "above up", "above click"}));
    // A picture that does not catch hits lets them through as well.
    above.get<Picture>()->raycastTarget = false;
    s.finger.tap(UiScene::screen({0, 0}));
    EXPECT_EQ(s.take(), (Journal{"below down", "below up", "below click"}));
}

TEST(PointerEvents, TheTopmostGraphicWinsAndADrawingOrderOverrideLiesOnTop) {
    UiScene s;
    auto& tool = s.picture("Tool", {0, 0});
    s.record(tool, "tool");
    s.record(s.picture("Customer", {50, 0}), "customer");
    s.finger.tap(UiScene::screen({30, 0}));  // both there: the customer is drawn later
    EXPECT_EQ(s.take(), (Journal{"customer down", "customer up", "customer click"}));
    auto& front = tool.add<Canvas>();
    // A nested canvas with its own sorting lifts the tool above its later sibling, so the point
    // that went to the customer now goes to the tool.
    front.overrideSorting = true;
    front.sortingLayerName = "Drag";
    front.sortingOrder = 20;
    s.finger.tap(UiScene::screen({30, 0}));
    EXPECT_EQ(s.take(), (Journal{"tool down", "tool up", "tool click"}));
    s.finger.tap(UiScene::screen({140, 0}));  // only the customer is there
    EXPECT_EQ(s.take(), (Journal{"customer down", "customer up", "customer click"}));
}

TEST(PointerEvents, TwoFingersHoldTwoThings) {
    UiScene s;
    s.record(s.picture("Left", {-400, 0}), "left");
    s.record(s.picture("Right", {400, 0}), "right");
    const Vec2 l = UiScene::screen({-400, 0}), r = UiScene::screen({400, 0});
    // The ids 7 and 9 belong to the fingers; the input system numbers its pointers from 0, here in
    // the order they went down. Both presses are handled in the one step that follows.
    s.finger.down(l, 7);
    s.finger.down(r, 9);
    s.world.step();
    s.finger.moveTo(l + Vec2{0, 30}, 7);
    s.finger.moveTo(r + Vec2{-20, 0}, 9);
    s.world.step();
    ASSERT_NE(s.input.pointer(0), nullptr);
    ASSERT_NE(s.input.pointer(1), nullptr);
    EXPECT_EQ(s.input.pointer(0)->pointerDrag.get(), s.world.find("Left"));
    EXPECT_EQ(s.input.pointer(1)->pointerDrag.get(), s.world.find("Right"));
    s.finger.release(7);
    EXPECT_EQ(s.take(),
              (Journal{"left down", "right down", "left begin", "left drag 0,30", "right begin",
                       "right drag -20,0", "left up", "left click", "left end"}));
    EXPECT_NE(s.input.pointer(1), nullptr);  // the other finger still holds its thing
    // Going back from -20 to the start gives a delta of +20; the finger's own last position
    // counts, untouched by the other finger's release.
    s.finger.move(r, 1, 9);
    s.finger.release(9);
    EXPECT_EQ(s.take(), (Journal{"right drag 20,0", "right up", "right click", "right end"}));
}

TEST(PointerEvents, TheWorldHitTestIsAskedOnlyWhenNoGraphicCatchesThePress) {
    UiScene s;
    auto& area = s.world.createObject("ShampooArea");
    s.record(area, "area");
    std::vector<Vec2> asked;
    s.input.setWorldHitTest([&](Vec2 p) -> GameObject* {
        asked.push_back(p);
        return p.x < 500 ? &area : nullptr;
    });
    s.record(s.picture("Button", {0, 0}), "button");
    s.finger.press({100, 100});
    // Holding still must not put further questions to the hit test; the total checked at the end
    // leaves no room for one a frame.
    s.finger.hold(30);
    s.finger.release();
    EXPECT_EQ(s.take(), (Journal{"area down", "area up", "area click"}));
    s.finger.tap(UiScene::screen({0, 0}));
    EXPECT_EQ(s.take(), (Journal{"button down", "button up", "button click"}));
    s.finger.tap({1800, 100});  // nothing there at all
    EXPECT_TRUE(s.take().empty());
    EXPECT_EQ(asked.size(), 4u);  // press and release of the area, and the empty tap's press
}

TEST(PointerEvents, AnObjectDeactivatedMidDragReceivesNothingMoreAndACancelGivesNoClick) {
    UiScene s;
    auto& tool = s.picture("Tool", {0, 0});
    s.record(tool, "tool");
    const Vec2 at = UiScene::screen({0, 0});
    s.finger.press(at, 3);
    s.finger.move(at + Vec2{15, 0}, 1, 3);
    // The move made while the tool is inactive is lost. The tool is active again before the
    // cancel, which is why the up and the end still arrive, without a click.
    tool.SetActive(false);
    s.finger.move(at + Vec2{30, 0}, 1, 3);
    tool.SetActive(true);
    s.finger.cancel(3);
    s.world.step();
    EXPECT_EQ(s.take(),
              (Journal{"tool down", "tool begin", "tool drag 15,0", "tool up", "tool end"}));
}

}  // namespace

namespace {

using namespace eng;

// Moves its object by each drag's delta over the canvas's scale factor, as the tools do.
class Follow : public Component {
  public:
    ENG_COMPONENT(Follow)
    explicit Follow(const Canvas& c) : canvas_(&c) {}
    bool handlesPointer() const override { return true; }
    void OnDrag(const PointerEventData& e) override {
        Transform& t = transform();
        // Event deltas are in screen pixels and anchored positions in canvas units. At a scale
        // factor of 2, a delta of 300 pixels must move the object 150 units; without the division
        // it would run ahead of the finger.
        t.setAnchoredPosition(t.anchoredPosition() + e.delta / canvas_->scaleFactor());
    }

  private:
    // Borrowed, not owned: the canvas must live as long as this component receives drags.
    const Canvas* canvas_;
};

TEST(PointerEvents, ADraggedThingStaysUnderTheFingerOnAScaledCameraCanvas) {
    for (const Vec2 screen : {Vec2{1280, 720}, Vec2{2560, 1440}, Vec2{2400, 1080}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        World w;
        auto& input = w.system<InputSystem>();
        input.setScreenSize(screen);
        ScriptedInput finger(w);
        auto& camObject = w.createObject("Main Camera");
        auto& cam = camObject.add<Camera>();
        camObject.transform().setLocalPosition({0, 0, -10});
        auto& root = w.createObject("Canvas");
        auto& canvas = root.add<Canvas>();
        canvas.worldCamera = &cam;
        auto& tool = w.createObject("Tool", &root);
        tool.add<Picture>();
        tool.transform().setAnchoredPosition({-500, 100});
        tool.add<Follow>(canvas);
        // One frame runs before anything is measured, so the canvas has its scale for this screen
        // size when the start point is computed.
        w.step();

        const Vec2 start = worldToScreenPoint(&cam, tool.transform().position());
        const Vec2 end = start + Vec2{300, -140};
        finger.drag(start, end, 10);
        const Vec2 now = worldToScreenPoint(&cam, tool.transform().position());
        // The ten deltas add up to the whole path of (300, -140), so a wrong scale would leave a
        // gap far above this tolerance.
        EXPECT_NEAR(now.x, end.x, 0.05f);
        EXPECT_NEAR(now.y, end.y, 0.05f);
    }
}

}  // namespace

namespace {

using namespace eng;
using uitest::Journal;
using uitest::UiScene;

TEST(ScriptedInput, TapsAndDragsObjectsWhereverTheyAppear) {
    UiScene s;
    s.input.setScreenSize({1280, 720});  // the scripted finger asks for the layout itself
    auto& tool = s.picture("Tool", {-600, 300});
    s.record(tool, "tool");
    auto& bin = s.picture("Bin", {600, -300});
    s.record(bin, "bin");
    // The screen's centre is at x 640 and the scale at this size is 2/3, so -600 canvas units land
    // at 640 - 400 = 240 pixels.
    EXPECT_NEAR(s.finger.screenPointOf(tool).x, 640 - 600 * 2.0f / 3.0f, 1e-3f);
    s.finger.tap(bin);
    EXPECT_EQ(s.take(), (Journal{"bin down", "bin up", "bin click"}));
    s.finger.drag(tool, bin, 4, 2);
    const Journal j = s.take();
    // Down, begin, four drags, up and end make eight entries; the drags sit at indices 2 to 5 and
    // are not compared.
    ASSERT_EQ(j.size(), 8u);
    EXPECT_EQ(j.front(), "tool down");
    EXPECT_EQ(j[1], "tool begin");
    EXPECT_EQ(j[6], "tool up");  // released over the bin: no click for the tool
    EXPECT_EQ(j[7], "tool end");
}

}  // namespace
