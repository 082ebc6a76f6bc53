// The spray on a face-mask patch, driven by a finger: once the patch is touched the spray
// leaves the player's hand and sprays the patch to the end.
#include "engine/input/scripted_input.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "game/tools/fade/fade_layers.h"
#include "support/game/tool_scene.h"

namespace {

using namespace tooltest;

TEST(SprayByFinger, MovingTheFingerOnNoLongerMovesTheSprayOnceItTouchesAPatch) {
    Scene s;
    auto& cam = s.w.createObject("Main Camera").add<eng::Camera>();
    auto& canvasObj = s.w.createObject("Canvas");
    canvasObj.transform().makeRect();
    auto& canvas = canvasObj.add<eng::Canvas>();
    canvas.worldCamera = &cam;
    auto ui = [&](std::string name, eng::Vec2 at) -> eng::GameObject& {
        auto& o = s.w.createObject(std::move(name), &canvasObj);
        o.transform().makeRect();
        o.transform().setSizeDelta({100, 100});
        o.transform().setAnchoredPosition(at);
        o.add<eng::Picture>();
        return o;
    };
    auto& cm = s.boy();
    cm.select_Task = game::CleaningTask::Face_Wash;
    auto& spray = ui("Spray", {-400, 0});
    spray.add<eng::CanvasGroup>();
    spray.add<eng::MovingBody>();
    spray.add<eng::BoxArea>(eng::Vec2{100, 100});
    auto& drag = spray.add<game::MyDragScript>();
    drag.canvas = &canvas;
    drag.Position = game::OnUpPosition::StartPosition;
    cm._spray.tool = &spray;
    auto& patch = ui("Mask0", {0, 0});
    patch.setTag("FaceMask");
    patch.add<eng::BoxArea>(eng::Vec2{100, 100});
    auto& layer = s.w.createObject("Patch", &patch);
    layer.add<eng::Picture>();
    cm._spray.removeable_Items = {&patch, &ui("Mask1", {0, 300})};
    auto& script = patch.add<game::RemoveMaskScript>();
    script.cm = &cm;
    auto& place = ui("SprayPlace", {60, 120});
    script.sb_Pos = &place;
    auto& mist = ui("Mist", {60, 60});
    mist.SetActive(false);
    script.drop_Anim = &mist.add<eng::TweenPreset>();
    s.w.step();

    eng::ScriptedInput finger(s.w);
    auto screenOf = [&](const eng::GameObject& o) {
        return cam.worldToScreenPoint(o.transform().position()).xy();
    };
    const eng::Vec2 start = screenOf(spray);
    const eng::Vec2 onPatch = screenOf(patch);
    finger.press(start);
    finger.move(onPatch, 20);  // the spray reaches the patch on the way
    EXPECT_FALSE(drag.enabled());
    finger.move(onPatch + eng::Vec2{0, -300}, 20);  // the finger goes on; the spray does not
    finger.release();
    s.wait(0.3);
    const eng::Vec3 at = spray.transform().position();
    const eng::Vec3 want = place.transform().position();
    EXPECT_NEAR(at.x, want.x, 1e-3f);
    EXPECT_NEAR(at.y, want.y, 1e-3f);
    EXPECT_TRUE(s.toolSoundIs(5));
    s.wait(5);
    EXPECT_EQ(cm._spray.Index, 1);
    EXPECT_FLOAT_EQ(layer.get<eng::Picture>()->color.a, 0);
    EXPECT_TRUE(drag.enabled());                                 // given back for the second patch
    EXPECT_NEAR(spray.transform().position().x, want.x, 1e-3f);  // and left where it sprayed
}

}  // namespace
