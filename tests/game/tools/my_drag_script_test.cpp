// The drag component: pulse, press and release, flip, return, send-away and its edge cases.
#include "game/tools/my_drag_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "game/scratch/scratch_card.h"
#include "game/scratch/scratch_demo_ui.h"

namespace {

using namespace eng;
using game::MyDragScript;

// Waits in these tests are a nominal duration plus or minus a frame, so that a check lands clearly
// before or after the moment an effect ends, not on it.
constexpr double kFrame = 1.0 / 60.0;

// A camera, a canvas and one tool lying at the canvas centre, its rest place at (600, -300).
// A finger works the tool through the input layer: each press, move and release is a frame.
struct ToolScene {
    // Declared before `finger`, which is built from it: members are constructed in declaration
    // order.
    World w;
    ScriptedInput finger{w};
    Canvas* canvas = nullptr;
    GameObject* tool = nullptr;
    GameObject* rest = nullptr;
    MyDragScript* drag = nullptr;
    GameObject *hint = nullptr, *hint2 = nullptr, *shadow = nullptr;
    GameObject *show = nullptr, *show2 = nullptr, *tip1 = nullptr, *tip2 = nullptr;
    ParticleSystem* particles = nullptr;
    // Both listeners append here, so comparing the whole list checks the order and the number of
    // callbacks at once.
    std::vector<std::string> calls;
    game::ScratchCard* card = nullptr;  // the surface the tool rubs (kept inactive here)

    ToolScene() {
        setUpEngine(w);
        auto& cam = w.createObject("Main Camera").add<Camera>();
        auto& canvasObj = w.createObject("Canvas");
        canvasObj.transform().makeRect();
        canvas = &canvasObj.add<Canvas>();
        canvas->worldCamera = &cam;
        rest = &ui("Rest", {600, -300});
        rest->transform().setLocalRotationZ(30);
        tool = &ui("Tool", {0, 0});
        tool->add<CanvasGroup>();
        tool->add<MovingBody>();
        // A square of 80 by 80 around the pivot, switched off at first so that finding it on after
        // a press proves that the press did it.
        tool->add<PolygonArea>(std::vector<Vec2>{{-40, -40}, {40, -40}, {40, 40}, {-40, 40}})
            .setEnabled(false);
        hint = &ui("Hint", {0, 80}, tool);
        hint2 = &ui("Hint2", {0, 80}, tool);
        hint2->SetActive(false);
        shadow = &ui("Shadow", {5, -5}, tool);
        show = &ui("Show", {}, tool);
        // `show` starts hidden and `show2` visible, the opposite of what a press with isImageOn
        // leaves, so the swap can be seen.
        show->SetActive(false);
        show2 = &ui("Show2", {}, tool);
        tip1 = &ui("Tip1", {-30, 0}, tool);
        tip2 = &ui("Tip2", {30, 0}, tool);
        particles = &w.createObject("Water", tool).add<ParticleSystem>();
        drag = &tool->add<MyDragScript>();
        drag->canvas = canvas;
        drag->OutPos = rest;
        drag->IndicatorImg = hint;
        drag->IndicatorImg2 = hint2;
        drag->shadowImg = shadow;
        drag->show_Image = show;
        drag->show_Image2 = show2;
        drag->point1 = tip1;
        drag->point2 = tip2;
        drag->Particle = particles;
        // The two angles differ so that a test can tell from the particles' rotation which side is
        // in use: 120 when mirrored, 60 when not.
        drag->FlipPartLeft = {0, 0, 120};
        drag->FlipPartRight = {0, 0, 60};
        // The listeners hold `this`, so a scene must stay where it was built and not be copied or
        // moved.
        drag->PointerDown.AddListener([this] { calls.push_back("down"); });
        drag->PointerUp.AddListener([this] { calls.push_back("up"); });
        auto& surface = w.createObject("Surface");
        surface.SetActive(false);
        card = &surface.add<game::ScratchCard>();
        auto& watcher = surface.add<game::ScratchDemoUI>();
        watcher.Card = card;
        drag->_Scratch = &watcher;
        drag->_scratch_Card = card;
        w.step();  // lays out the canvas
    }

    // Without a parent the object goes directly under the canvas, so `canvas` must be set before
    // the first call. The rect is made before the size and anchored position that depend on it.
    GameObject& ui(std::string name, Vec2 at, GameObject* parent = nullptr) {
        auto& o = w.createObject(std::move(name), parent ? parent : &canvas->gameObject());
        o.transform().makeRect();
        o.transform().setSizeDelta({100, 100});
        o.transform().setAnchoredPosition(at);
        o.add<Picture>();
        return o;
    }

    // Goes through the canvas's worldCamera, so the result is in the same pixels the finger uses.
    // It is read afresh on each call because the tool moves.
    Vec2 screenOf(const GameObject& o) const {
        const Vec3 p = o.transform().position();
        return canvas->worldCamera->worldToScreenPoint(p).xy();
    }
    // Presses the tool where it lies (or `off` screen pixels from its pivot).
    void press(Vec2 off = {}) { finger.press(screenOf(*tool) + off); }
    // Moves the finger by this much in one frame (a drag once it is 10 pixels from the press).
    void moveBy(Vec2 screenDelta) { finger.move(finger.position() + screenDelta); }
    void release() { finger.release(); }
    void wait(double s) { w.runSeconds(s); }
    bool polygonOn() const { return tool->get<PolygonArea>()->enabled(); }
};

// Compares each component with an absolute tolerance, so z counts as well; some tests below rely
// on that for the scale.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MyDragScript, PressAndReleaseSwitchHintsPicturesAreaCallbacksAndDrawingOrder) {
    ToolScene s;
    s.drag->Indicate = game::Indicator::Yes;
    s.drag->isImageOn = true;
    s.drag->isCollider = true;
    // Turned after the scene's first step, so the 25 degrees restored on release must have been
    // read later than start-up. A tool at 0 would show neither the straightening nor the return.
    s.tool->transform().setRotationZ(25);
    EXPECT_FALSE(s.card->InputEnabled);  // switched off when the tool started
    s.press();
    EXPECT_TRUE(s.card->InputEnabled);  // scratching only while held
    EXPECT_TRUE(s.polygonOn());
    EXPECT_FALSE(s.tool->get<Picture>()->enabled());
    EXPECT_TRUE(s.show->activeSelf());
    EXPECT_FALSE(s.show2->activeSelf());
    EXPECT_FALSE(s.hint->activeSelf());
    EXPECT_FALSE(s.shadow->activeSelf());
    EXPECT_TRUE(s.hint2->activeSelf());
    EXPECT_NEAR(s.tool->transform().rotationZ(), 0, 1e-3);  // upright while held
    EXPECT_TRUE(s.drag->hasDrawOverride());
    const Canvas* own = s.tool->get<Canvas>();
    EXPECT_EQ(own->sortingOrder, 20);
    EXPECT_EQ(own->sortingLayerName, "Drag");
    // 40 pixels is past the 10-pixel threshold, so this frame starts a real drag and not just a
    // press.
    s.moveBy({40, 0});
    EXPECT_FALSE(s.tool->get<CanvasGroup>()->blocksRaycasts);  // hits pass to what lies below
    s.release();
    EXPECT_TRUE(s.tool->get<CanvasGroup>()->blocksRaycasts);
    EXPECT_FALSE(s.polygonOn());
    EXPECT_FALSE(s.tool->get<Picture>()->enabled());  // the swap stays
    EXPECT_TRUE(s.show->activeSelf());
    EXPECT_TRUE(s.hint->activeSelf());
    EXPECT_TRUE(s.shadow->activeSelf());
    EXPECT_FALSE(s.hint2->activeSelf());
    EXPECT_NEAR(s.tool->transform().rotationZ(), 25, 1e-3);  // back to the start rotation
    EXPECT_FALSE(s.drag->hasDrawOverride());
    EXPECT_EQ(s.calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(s.card->InputEnabled);

    // A contact script cleared isShadow: the shadow stays hidden from then on.
    s.drag->isShadow = false;
    s.shadow->SetActive(false);
    s.press();
    s.release();
    EXPECT_FALSE(s.shadow->activeSelf());
}

// Pointer pixels become canvas units by dividing by the scale factor: at factor 2, a move of (300,
// -5000) shifts the anchored position by (150, -2500).
TEST(MyDragScript, DragMovesByThePointerDeltaOverTheScaleFactorAnywhere) {
    ToolScene s;
    s.canvas->referenceResolution = {960, 540};  // half the screen: scale factor 2
    // The new reference resolution reaches scaleFactor only when the canvas is laid out again, so
    // a step is needed before pressing.
    s.w.step();
    ASSERT_FLOAT_EQ(s.canvas->scaleFactor(), 2);
    s.press();
    const Vec2 before = s.tool->transform().anchoredPosition();
    s.moveBy({300, -5000});
    const Vec2 after = s.tool->transform().anchoredPosition();
    EXPECT_NEAR(after.x - before.x, 150, 1e-3);
    EXPECT_NEAR(after.y - before.y, -2500, 1e-3);  // no clamping
}

// One second is longer than the 0.6 s flight of a send-away, so a flight started by mistake would
// have finished and moved the tool.
TEST(MyDragScript, DragOffTrueChangesNothing) {
    ToolScene s;
    const Vec3 p = s.tool->transform().position();
    s.drag->Drag_off(true);
    s.wait(1);
    EXPECT_TRUE(s.drag->enabled());
    EXPECT_FALSE(s.drag->offDraf);
    expectNear(s.tool->transform().position(), p);
}

// A send-away is a 0.6 s flight marked by offDraf, then the disabling, then a turn to the rest
// place's 30 degrees. The component must stay enabled until the flight ends.
TEST(MyDragScript, SendAwayFliesToTheRestPlaceThenDisablesAndTurns) {
    ToolScene s;
    const Vec3 target = s.rest->transform().position();
    s.drag->Drag_off(false);
    EXPECT_TRUE(s.drag->offDraf);
    // Checks both sides of the end: about 0.583 s is still in flight, and two frames later, at
    // about 0.617 s, the tool has arrived and is disabled.
    s.wait(0.6 - kFrame);
    EXPECT_TRUE(s.drag->enabled());
    s.wait(2 * kFrame);
    EXPECT_FALSE(s.drag->enabled());
    expectNear(s.tool->transform().position(), target);
    s.wait(0.2);
    EXPECT_NEAR(s.tool->transform().rotationZ(), 30, 1e-2);  // the turn ran although disabled

    // With no rest place there is nothing to fly to, so the component is disabled within the call
    // itself and offDraf is never raised.
    ToolScene bare;
    bare.drag->OutPos = nullptr;
    const Vec3 p = bare.tool->transform().position();
    bare.drag->Drag_off(false);
    EXPECT_FALSE(bare.drag->enabled());
    EXPECT_FALSE(bare.drag->offDraf);
    bare.wait(1);
    expectNear(bare.tool->transform().position(), p);
}

// Every option is switched on first, so that each effect a normal release would undo (hints,
// rotation, mirroring, drawing order, scratching) is present and can be seen to survive.
TEST(MyDragScript, AReleaseDuringASendAwayOnlySwitchesTheAreaOff) {
    ToolScene s;
    s.drag->Indicate = game::Indicator::Yes;
    s.drag->isImageOn = true;
    s.drag->isCollider = true;
    s.drag->can_flip = true;
    s.drag->Animbool = true;
    // With Animbool on, a press tweens the scale towards these two values, so they are set to the
    // tool's own scale of 1.
    s.drag->org_scale_X = s.drag->org_scale_Y = 1;
    s.drag->Position = game::OnUpPosition::StartPosition;
    s.tool->transform().setRotationZ(25);
    // The line lies one unit to the left of the tool, so the tool is already beyond it and the
    // first drag frame mirrors it.
    s.drag->flip_area = s.tool->transform().position().x - 1;  // mirrored while dragged
    s.press();
    s.wait(0.1 + kFrame);  // the press's scale tween has ended: the mirroring stays
    s.moveBy({10, 0});
    const Vec3 heldScale = s.tool->transform().localScale();
    EXPECT_LT(heldScale.x, 0);
    s.drag->Drag_off(false);
    // Drops the "down" of the press, so an empty list later means that no "up" arrived.
    s.calls.clear();
    s.release();
    EXPECT_FALSE(s.polygonOn());
    EXPECT_TRUE(s.calls.empty());  // no PointerUp callbacks
    EXPECT_TRUE(s.hint2->activeSelf());
    EXPECT_FALSE(s.hint->activeSelf());
    EXPECT_TRUE(s.show2->activeSelf() == false && s.show->activeSelf());
    EXPECT_NEAR(s.tool->transform().rotationZ(), 0, 1e-3);  // still upright
    EXPECT_LT(s.tool->transform().localScale().x, 0);       // still mirrored
    EXPECT_TRUE(s.drag->hasDrawOverride());                 // until the send-away disables it
    EXPECT_TRUE(s.card->InputEnabled);                      // the release did not switch it
    // The release did not cancel the flight. The clean-up it skipped for the drawing order and the
    // card is done when the flight ends and disables the component.
    s.wait(0.6 + kFrame);
    EXPECT_FALSE(s.drag->enabled());
    EXPECT_FALSE(s.drag->hasDrawOverride());
    EXPECT_FALSE(s.card->InputEnabled);  // a tool sent away scratches no more
    expectNear(s.tool->transform().position(), s.rest->transform().position());
}

// The start pose is taken at the first press after each enabling, and firstdown tells whether that
// has happened. Enabling clears it, so a tool put to use again returns to where it now lies.
TEST(MyDragScript, AToolEnabledAgainRecordsAFreshStartPose) {
    ToolScene s;
    s.drag->Position = game::OnUpPosition::StartPosition;
    // Fast puts the tool back within the release itself, so no wait is needed before checking the
    // position.
    s.drag->MovetoStart = game::Movement::Fast;
    const Vec3 home = s.tool->transform().position();
    s.press();
    s.moveBy({200, 0});
    s.release();
    expectNear(s.tool->transform().position(), home);  // back where it was picked up
    s.drag->Drag_off(false);
    // One second covers the 0.6 s flight and the turn after it, so the pose read next is final.
    s.wait(1);
    ASSERT_FALSE(s.drag->enabled());
    const Vec3 atRest = s.tool->transform().position();
    s.drag->setEnabled(true);
    EXPECT_FALSE(s.drag->firstdown);
    s.press();
    s.moveBy({-300, 100});
    s.release();
    expectNear(s.tool->transform().position(), atRest);  // not the earlier task's place
    s.press();  // later presses before the next enabling keep that pose
    s.moveBy({50, 50});
    s.release();
    expectNear(s.tool->transform().position(), atRest);
}

// MovetoStart is left at its default, which returns gradually. Both position types must end at the
// same world place, whichever space the tween works in.
TEST(MyDragScript, SmoothReturnsTakeATenthOfASecondInWorldOrLocalSpace) {
    for (const auto type : {game::PositionType::Position, game::PositionType::LocalPosition}) {
        ToolScene s;
        s.drag->Position = game::OnUpPosition::StartPosition;
        s.drag->Type = type;
        const Vec3 home = s.tool->transform().position();
        s.press();
        s.moveBy({200, 0});
        s.release();
        // Still well away from home in the release frame, which tells a gradual return from a
        // snap.
        EXPECT_GT(s.tool->transform().position().x, home.x + 0.5f);
        s.wait(0.1 + kFrame);
        expectNear(s.tool->transform().position(), home);
    }
}

// The tool is mirrored only when its x is strictly greater than flip_area. Mirroring negates x and
// keeps its size, and the particle angle and the card's scratch point change with it.
TEST(MyDragScript, FlipsOnlyBeyondTheLineKeepingTheScaleMagnitude) {
    ToolScene s;
    s.drag->can_flip = true;
    s.tool->transform().setLocalScale({0.8f, 0.8f, 1});
    s.press();
    s.moveBy({20, 0});  // the drag begins
    // Put exactly at the tool's current x, so the vertical move that follows leaves the tool on
    // the line and tests the boundary itself.
    s.drag->flip_area = s.tool->transform().position().x;
    s.moveBy({0, 1});  // exactly on the line: not mirrored
    // z is expected to be 0.8 although it was set to 1: with can_flip on, the drag writes all
    // three components from the scale's magnitude.
    expectNear(s.tool->transform().localScale(), {0.8f, 0.8f, 0.8f});
    EXPECT_NEAR(s.particles->transform().localRotationZ(), 60, 1e-3);
    EXPECT_EQ(s.card->DragPoint.get(), s.tip2);
    s.moveBy({1, 0});  // just beyond it
    expectNear(s.tool->transform().localScale(), {-0.8f, 0.8f, 0.8f});
    EXPECT_NEAR(s.particles->transform().localRotationZ(), 120, 1e-3);
    EXPECT_EQ(s.card->DragPoint.get(), s.tip1);
    s.release();  // unmirrored on release
    expectNear(s.tool->transform().localScale(), {0.8f, 0.8f, 0.8f});
    EXPECT_NEAR(s.particles->transform().localRotationZ(), 60, 1e-3);
}

// The scratch point is assigned as part of flipping, so isScratch alone leaves it unset. The first
// move begins the drag and the second continues it, so both stages are covered.
TEST(MyDragScript, WithoutFlipTheScratchPointIsNeverSet) {
    ToolScene s;
    s.drag->isScratch = true;
    s.press();
    s.moveBy({100, 0});
    s.moveBy({100, 0});
    s.release();
    EXPECT_FALSE(s.card->DragPoint.isSet());
}

TEST(MyDragScript, PulseWaitsASecondAndPressEndsIt) {
    ToolScene s;
    // Enabling starts the pulse, so the component is switched off while its settings are filled in
    // and then on again.
    s.drag->setEnabled(false);
    s.drag->Animbool = true;
    s.drag->scale = 1.2f;
    s.drag->scale_time = 0.5f;
    s.drag->org_scale_X = s.drag->org_scale_Y = 1;
    s.drag->setEnabled(true);
    s.wait(1 - kFrame);
    expectNear(s.tool->transform().localScale(), {1, 1, 1});
    // Together with the wait before, this makes 1.5 s: the 1 s delay and then scale_time, 0.5 s,
    // to grow from 1 to 1.2.
    s.wait(0.5 + kFrame);
    EXPECT_NEAR(s.tool->transform().localScale().x, 1.2f, 1e-2);
    s.press();
    s.wait(0.1 + kFrame);
    // The press's 0.1 s tween ends at org_scale_X and org_scale_Y with a z of 0, so z is not kept
    // at 1.
    expectNear(s.tool->transform().localScale(), {1, 1, 0});
    s.wait(1);
    expectNear(s.tool->transform().localScale(), {1, 1, 0});  // the pulse has ended
    s.release();                                              // restarts after 0.5 s
    // After the 0.5 s delay this is half-way through the growth. The check asks only for more than
    // 1.05, so it doesn't depend on the exact easing.
    s.wait(0.5 + 0.25);
    EXPECT_GT(s.tool->transform().localScale().x, 1.05f);
}

// A scale of 0.7 would show a stray tween towards 1. The waits are longer than the press tween and
// the pulse's delays, so a late start would be caught too.
TEST(MyDragScript, WithoutAnimboolPressAndReleaseNeverTouchTheScale) {
    ToolScene s;
    s.tool->transform().setLocalScale({0.7f, 0.7f, 1});
    s.press();
    s.wait(0.5);
    s.release();
    s.wait(2);
    expectNear(s.tool->transform().localScale(), {0.7f, 0.7f, 1});
}

TEST(MyDragScript, PivotGrabJumpsUnderTheFingerAndStaysWhereDropped) {
    ToolScene s;
    s.drag->GrabArea = game::GrabPoint::Pivot;
    s.drag->Position = game::OnUpPosition::CurrentPosition;
    // Must be worked out before the press, because a pivot grab moves the tool under the finger in
    // that same frame.
    const Vec2 finger = s.screenOf(*s.tool) + Vec2{40, 30};  // picked up off its pivot
    s.press({40, 30});
    EXPECT_NEAR(s.screenOf(*s.tool).x, finger.x, 0.5f);
    EXPECT_NEAR(s.screenOf(*s.tool).y, finger.y, 0.5f);
    s.moveBy({100, 0});
    const Vec3 dropped = s.tool->transform().position();
    s.release();
    // Longer than the 0.1 s a smooth return takes, so a return started by mistake would show.
    s.wait(0.5);
    expectNear(s.tool->transform().position(), dropped);
}

// With PMP4 set, neither a release nor disabling removes the override. The second scene is the
// contrast: without it, disabling in the middle of a press does remove it.
TEST(MyDragScript, PMP4KeepsTheDrawingOrderOverride) {
    ToolScene s;
    s.drag->PMP4 = true;
    s.press();
    s.release();
    EXPECT_TRUE(s.drag->hasDrawOverride());
    s.drag->setEnabled(false);
    EXPECT_TRUE(s.drag->hasDrawOverride());
    s.drag->setEnabled(true);
    s.press();  // the override it carries is set up again, not doubled
    EXPECT_EQ(s.tool->getAll<Canvas>().size(), 1u);

    ToolScene plain;
    plain.press();
    plain.drag->setEnabled(false);
    EXPECT_FALSE(plain.drag->hasDrawOverride());
}

// At 0.3 s the 0.6 s flight is half over. Disabling from outside stops it there, unlike the turn
// after a normal arrival, which runs on a disabled tool.
TEST(MyDragScript, DisablingStopsTheToolsTweensWhereTheyStand) {
    ToolScene s;
    s.drag->Drag_off(false);
    s.wait(0.3);
    const Vec3 midway = s.tool->transform().position();
    s.drag->setEnabled(false);
    s.wait(1);
    expectNear(s.tool->transform().position(), midway);
}

// At 0.05 s the press's 0.1 s scale tween is still running when the flight starts. The two overlap
// on one tool, and the end of the first must not stop the second.
TEST(MyDragScript, ASendAwayStartedJustAfterAPressStillArrives) {
    ToolScene s;
    s.drag->Animbool = true;
    s.drag->org_scale_X = s.drag->org_scale_Y = 1;
    s.press();
    s.wait(0.05);
    s.drag->Drag_off(false);  // the tool's work finished right after the press
    s.wait(0.6 + kFrame);
    EXPECT_FALSE(s.drag->enabled());
    expectNear(s.tool->transform().position(), s.rest->transform().position());
}

TEST(MyDragScript, TheInputLayerDeliversPressDragAndReleaseOnlyWhileEnabled) {
    ToolScene s;
    ScriptedInput& finger = s.finger;
    const Vec2 start = s.screenOf(*s.tool);
    finger.drag(start, start + Vec2{200, 0}, 10);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"down", "up"}));
    EXPECT_NEAR(s.screenOf(*s.tool).x, start.x + 200, 2);

    s.drag->setEnabled(false);
    s.calls.clear();
    // Taken afresh because the first drag moved the tool; starting from the old place could miss
    // it and prove nothing about the disabled component.
    const Vec2 now = s.screenOf(*s.tool);
    finger.drag(now, now + Vec2{200, 0}, 10);
    EXPECT_TRUE(s.calls.empty());
    EXPECT_NEAR(s.screenOf(*s.tool).x, now.x, 1e-3);
}

}  // namespace
