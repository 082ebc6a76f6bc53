/*
 * Builds small scenes in a World and checks how the engine's parts work together. A press that no
 * picture catches goes on to the trigger area under it, an overlay canvas is drawn after a camera
 * canvas, and canvases have their scale before the first Start runs. Input is scripted and frames
 * are stepped by hand.
 */
#include "engine/engine.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer_event.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/trigger_area.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"

namespace {

using namespace eng;

struct HoldArea : Component {
    ENG_COMPONENT(HoldArea)
    bool handlesPointer() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { ++downs; }
    void OnPointerUp(const PointerEventData&) override { ++ups; }
    int downs = 0, ups = 0;
};

TEST(EngineSetup, APressNoPictureCatchesReachesTheTriggerAreaUnderIt) {
    World w;
    setUpEngine(w);
    auto& cam = w.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.add<Camera>();
    cam.transform().setLocalPosition({0, 0, -10});
    auto& tap = w.createObject("TapToPlay");
    tap.add<BoxArea>(Vec2{2, 2});
    auto& hold = tap.add<HoldArea>();
    ScriptedInput finger(w);
    finger.press({960, 540});  // the middle of the screen is world (0, 0)
    finger.release();
    EXPECT_EQ(hold.downs, 1);
    EXPECT_EQ(hold.ups, 1);
    finger.press({100, 100});  // far outside the area
    finger.release();
    // Still 1 from the first press: the second one missed.
    EXPECT_EQ(hold.downs, 1);
}

TEST(EngineSetup, AnOverlayCanvasDrawsAboveCameraCanvases) {
    World w;
    auto& overlay = w.createObject("Pause");
    overlay.add<Canvas>().renderMode = RenderMode::ScreenSpaceOverlay;
    w.createObject("Cover", &overlay).add<Picture>();
    auto& level = w.createObject("Level");
    auto& c = level.add<Canvas>();
    // The high order must not lift this canvas above the overlay, whose order is left at its
    // default. The last item in the list is drawn on top.
    c.sortingOrder = 50;
    w.createObject("Customer", &level).add<Picture>();
    std::vector<DrawItem> list;
    buildDrawList(w, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back().graphic->gameObject().name(), "Cover");
}

}  // namespace

namespace {

struct MeasuresInStart : eng::Component {
    ENG_COMPONENT(MeasuresInStart)
    float seen = -1;
    // Keeps the scale as it was at Start; the -1 would remain if Start never ran.
    void Start() override { seen = gameObject().parent()->get<eng::Canvas>()->scaleFactor(); }
};

TEST(EngineSetup, CanvasesAreLaidOutBeforeTheFirstStart) {
    eng::World w;
    eng::setUpEngine(w);
    // Set after setUpEngine, so the layout must use the size known when the frame runs. Half the
    // width and height of a 1920 by 1080 screen gives the 0.5 below.
    w.system<eng::InputSystem>().setScreenSize({960, 540});
    auto& canvas = w.createObject("Canvas");
    canvas.add<eng::Canvas>().renderMode = eng::RenderMode::ScreenSpaceOverlay;
    auto& probe = w.createObject("Surface", &canvas).add<MeasuresInStart>();
    w.step();
    EXPECT_FLOAT_EQ(probe.seen, 0.5f);
}

}  // namespace
