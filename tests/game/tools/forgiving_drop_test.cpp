// The forgiving drop: a tool let go near the item it works on snaps onto it, one let go where
// it does nothing wobbles with the soft miss clip before it goes back, and neither happens
// on the item, on a plain tap, or to the drag's own return afterwards.
#include "game/tools/forgiving_drop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/contact.h"
#include "engine/physics/trigger_area.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "game/shell/long_lived.h"
#include "game/shell/sound_clips.h"
#include "game/tools/my_drag_script.h"

namespace {

using namespace eng;
using game::ForgivingDrop;
using game::MyDragScript;

// Counts the contacts the tool makes with it.
class Touched : public Component {
  public:
    ENG_COMPONENT(Touched)
    int count = 0;
    void OnTriggerEnter2D(const Contact&) override { ++count; }
};

// A canvas, a tool at (-400, 400) that goes back on release, two items (boxes of 40 x 40) at
// (200, 0) and (200, 300), the sound manager. Positions are reference pixels.
struct DropScene {
    World w;
    ScriptedInput finger{w};
    Canvas* canvas = nullptr;
    GameObject* tool = nullptr;
    MyDragScript* drag = nullptr;
    ForgivingDrop* drop = nullptr;
    GameObject* item = nullptr;
    GameObject* other = nullptr;
    Vec3 home{};

    DropScene() {
        setUpEngine(w);
        game::addLongLivedObjects(w);
        auto& cam = w.createObject("Main Camera").add<Camera>();
        auto& canvasObj = w.createObject("Canvas");
        canvasObj.transform().makeRect();
        canvas = &canvasObj.add<Canvas>();
        canvas->worldCamera = &cam;
        item = &ui("Item", {200, 0});
        item->add<BoxArea>(Vec2{40, 40});
        item->add<Touched>();
        other = &ui("Other", {200, 300});
        other->add<BoxArea>(Vec2{40, 40});
        other->add<Touched>();
        tool = &ui("Tool", {-400, 400});
        tool->get<Picture>()->raycastTarget = true;
        tool->add<CanvasGroup>();
        tool->add<MovingBody>();
        tool->add<PolygonArea>(std::vector<Vec2>{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}});
        drag = &tool->add<MyDragScript>();
        drag->canvas = canvas;
        drag->Position = game::OnUpPosition::StartPosition;
        drop = &tool->add<ForgivingDrop>();
        drop->drag = drag;
        drop->targets = {item, other};
        w.step();  // lays out the canvas
        drop->radius = 150 * unit();
        drop->carried = 30 * unit();
        home = tool->transform().position();
    }

    GameObject& ui(std::string name, Vec2 at) {
        auto& o = w.createObject(std::move(name), &canvas->gameObject());
        o.transform().makeRect();
        o.transform().setSizeDelta({100, 100});
        o.transform().setAnchoredPosition(at);
        o.add<Picture>().raycastTarget = false;
        return o;
    }
    // World units in one reference pixel.
    float unit() const { return canvas->gameObject().transform().lossyScale().x; }
    Vec2 screenOf(Vec3 world) const { return canvas->worldCamera->worldToScreenPoint(world).xy(); }
    Vec3 at(Vec2 px) const {
        return canvas->gameObject().transform().position() + Vec3{px.x, px.y, 0} * unit();
    }
    // Picks the tool up, carries it to `px` (reference pixels) and lets go.
    void dropAt(Vec2 px) {
        finger.drag(screenOf(tool->transform().position()), screenOf(at(px)), 12);
    }
    int misses() {
        int n = 0;
        for (const auto& c : w.system<AudioSystem>().recording()->calls())
            if (c.op == RecordingAudioBackend::Op::Play && c.clip == game::kMissClip) ++n;
        return n;
    }
    int touches(const GameObject& o) const { return o.get<Touched>()->count; }
    Vec2 toolPx() const {
        const Vec3 d = tool->transform().position() - canvas->gameObject().transform().position();
        return Vec2{d.x, d.y} * (1.0f / unit());
    }
};

void expectAt(Vec2 got, Vec2 want, float eps = 1.0f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

TEST(ForgivingDrop, ALetGoNearAnOpenItemSnapsOntoTheNearestAndTheReturnIsItsOwnAgain) {
    struct Case {
        const char* name;
        Vec2 letGo;
        bool otherClosed;
        Vec2 lands;  // the item it snaps onto
    };
    const Case cases[] = {
        {"beside the item", {320, 40}, false, {200, 0}},
        {"nearer the other item", {260, 200}, false, {200, 300}},
        {"nearer the other item, which is closed", {250, 120}, true, {200, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DropScene s;
        if (c.otherClosed) s.other->get<BoxArea>()->setEnabled(false);
        s.dropAt(c.letGo);
        s.w.runSeconds(0.3);
        expectAt(s.toolPx(), c.lands);
        const GameObject& hit = c.lands.y > 0 ? *s.other : *s.item;
        EXPECT_EQ(s.touches(hit), 1) << "the contact begins as if the drop were exact";
        EXPECT_EQ(s.misses(), 0);
        s.w.runSeconds(0.5);
        EXPECT_EQ(s.drag->StartPosition, s.home) << "the drag's start position is its own again";
        // Picked up again and let go far from anything: back to where it lay first.
        s.dropAt({-700, -300});
        s.w.runSeconds(1.0);
        expectAt(s.toolPx(), {-400, 400});
    }
}

TEST(ForgivingDrop, ALetGoWhereNothingIsWorkedWobblesWithTheMissClipThenGoesBack) {
    struct Case {
        const char* name;
        Vec2 letGo;
        bool itemClosed;
    };
    const Case cases[] = {
        {"far from every item", {-100, -300}, false},
        {"beside an item that is not open", {300, 40}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DropScene s;
        if (c.itemClosed) s.item->get<BoxArea>()->setEnabled(false);
        s.other->SetActive(false);
        s.dropAt(c.letGo);
        EXPECT_EQ(s.misses(), 1);
        s.w.runSeconds(0.1);
        EXPECT_TRUE(s.drop->wobbling());
        expectAt(s.toolPx(), c.letGo, 3);  // it wobbles where it was let go
        EXPECT_GT(std::fabs(s.tool->transform().rotationZ()), 1.0f);
        s.w.runSeconds(1.0);
        EXPECT_FALSE(s.drop->wobbling());
        expectAt(s.toolPx(), {-400, 400});
        EXPECT_NEAR(s.tool->transform().rotationZ(), 0, 0.01);
        EXPECT_EQ(s.drag->StartPosition, s.home);
        EXPECT_EQ(s.touches(*s.item), 0);
    }
}

TEST(ForgivingDrop, OnTheItemOrOnAPlainTapNothingIsAdded) {
    DropScene s;
    s.finger.tap(s.screenOf(s.tool->transform().position()));
    s.w.runSeconds(0.5);
    EXPECT_EQ(s.misses(), 0) << "a tap is no miss";
    EXPECT_FALSE(s.drop->wobbling());

    s.dropAt({200, 0});  // exactly on the item: its own contact, the drag's own return
    EXPECT_EQ(s.misses(), 0);
    EXPECT_EQ(s.drag->StartPosition, s.home);
    s.w.runSeconds(0.5);
    expectAt(s.toolPx(), {-400, 400});
    EXPECT_EQ(s.touches(*s.item), 1);
}

TEST(ForgivingDrop, PickingTheToolUpDuringTheWobbleEndsItAndTheDragKeepsItsOwnStart) {
    DropScene s;
    s.dropAt({-100, -300});
    s.w.runSeconds(0.1);
    ASSERT_TRUE(s.drop->wobbling());
    s.finger.press(s.screenOf(s.tool->transform().position()));
    EXPECT_FALSE(s.drop->wobbling());
    EXPECT_EQ(s.drag->StartPosition, s.home);
    s.finger.release();
    s.w.runSeconds(1.0);
    expectAt(s.toolPx(), {-400, 400});
}

TEST(ForgivingDrop, AToolThatStaysWhereItIsLetGoGlidesOntoTheItemOrWobblesInPlace) {
    DropScene s;
    s.drag->Position = game::OnUpPosition::CurrentPosition;
    s.dropAt({-100, 300});
    s.w.runSeconds(1.0);
    EXPECT_EQ(s.misses(), 1);
    expectAt(s.toolPx(), {-100, 300}, 2);
    s.dropAt({300, 40});
    s.w.runSeconds(0.5);
    expectAt(s.toolPx(), {200, 0});
    EXPECT_EQ(s.touches(*s.item), 1);
}

TEST(ForgivingDrop, AToolThatWorksOnlyWhileHeldDoesNotSnap) {
    DropScene s;
    s.drop->snaps = false;
    s.dropAt({300, 40});
    s.w.runSeconds(1.0);
    EXPECT_EQ(s.misses(), 1);
    expectAt(s.toolPx(), {-400, 400});
    EXPECT_EQ(s.touches(*s.item), 0);
}

}  // namespace
