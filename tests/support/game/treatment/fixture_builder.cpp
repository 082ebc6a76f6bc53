/*
 * Builds the objects of small customer scenes straight into a world and hands back references, so
 * that callers can wire them to a manager. The constructor makes the camera and the canvas, which
 * the other methods use as the default parent. Almost everything visible goes through ui(), which
 * item() and tool() extend with tags, areas and components, while preset() attaches the named
 * movements. The list builders number their objects from 0 and return them in that order, so lists
 * of equal length match by index. The tool counter is the only builder state that changes after
 * construction.
 */
#include "support/game/treatment/fixture_builder.h"

#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_rect.h"
#include "game/tools/my_drag_script.h"

namespace game::treatment {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

// The camera is created before the canvas because the canvas is pointed at it here.
FixtureBuilder::FixtureBuilder(eng::World& w) : w_(w) {
    auto& camObj = w.createObject("Main Camera");
    camera_ = &camObj.add<eng::Camera>();
    auto& canvasObj = w.createObject("Canvas");
    canvasObj.transform().makeRect();
    canvas_ = &canvasObj.add<eng::Canvas>();
    canvas_->worldCamera = camera_;
}

GameObject& FixtureBuilder::canvas() {
    return canvas_->gameObject();
}

// A null parent means the canvas. The object is deactivated last, once its rectangle and picture
// are in place.
GameObject& FixtureBuilder::ui(std::string name, GameObject* parent, Vec2 at, bool active) {
    auto& o = w_.createObject(std::move(name), parent ? parent : &canvas());
    o.transform().makeRect();
    o.transform().setSizeDelta({100, 100});
    o.transform().setAnchoredPosition(at);
    o.add<eng::Picture>();
    if (!active) o.SetActive(false);
    return o;
}

GameObject& FixtureBuilder::item(std::string name, std::string tag, Vec2 at, bool active,
                                 GameObject* parent) {
    auto& o = ui(std::move(name), parent, at, active);
    o.setTag(std::move(tag));
    // The area is 80 units square inside a 100 unit picture. It starts disabled, so the item takes
    // no part in contacts until something enables it.
    o.add<eng::BoxArea>(Vec2{80, 80}).setEnabled(false);
    return o;
}

GameObject& FixtureBuilder::tool(std::string name, std::string tag, bool dragEnabled) {
    // Each call takes the next place in the row: the first tool gets x = -900, the second -820,
    // the third -740. Tools that are made and then hidden still use up a place.
    const float x = -900.0f + 80.0f * static_cast<float>(tools_++);
    // `name` is copied here rather than moved, because the rest placement below is named after it.
    auto& o = ui(name, nullptr, {x, 400});
    o.setTag(std::move(tag));
    o.add<eng::CanvasGroup>();
    o.add<eng::MovingBody>();
    o.add<eng::PolygonArea>(std::vector<Vec2>{{-40, -40}, {40, -40}, {40, 40}, {-40, 40}});
    auto& rest = ui(name + "_Rest", nullptr, {x, 480});
    // The rest picture only marks a place, so it is kept from catching pointer hits.
    rest.get<eng::Picture>()->raycastTarget = false;
    auto& drag = o.add<MyDragScript>();
    drag.canvas = canvas_;
    drag.OutPos = &rest;
    drag.scale = 1.1f;
    drag.scale_time = 0.5f;
    drag.org_scale_X = 1;
    drag.org_scale_Y = 1;
    drag.setEnabled(dragEnabled);
    return o;
}

// Unlike ui(), this adds no rectangle, size or picture, only the particle system.
eng::ParticleSystem& FixtureBuilder::particles(std::string name, GameObject* parent) {
    auto& o = w_.createObject(std::move(name), parent ? parent : &canvas());
    return o.add<eng::ParticleSystem>();
}

std::vector<eng::Ref<GameObject>> FixtureBuilder::items(const std::string& prefix,
                                                        const std::string& tag, int n,
                                                        bool active) {
    std::vector<eng::Ref<GameObject>> out;
    for (int i = 0; i < n; ++i)
        out.push_back(&item(prefix + std::to_string(i), tag,
                            {-300.0f + 60.0f * static_cast<float>(i), 0}, active));
    return out;
}

std::vector<eng::Ref<GameObject>> FixtureBuilder::hints(const std::string& prefix, int n,
                                                        bool active) {
    std::vector<eng::Ref<GameObject>> out;
    // Uses the same spacing as items() but sits 60 units higher, so hint i is above item i: index
    // 3 gives x = -120 for both.
    for (int i = 0; i < n; ++i)
        out.push_back(&ui(prefix + std::to_string(i), nullptr,
                          {-300.0f + 60.0f * static_cast<float>(i), 60}, active));
    return out;
}

std::vector<eng::Ref<GameObject>> FixtureBuilder::toolTable(int n) {
    std::vector<eng::Ref<GameObject>> out;
    for (int i = 0; i < n; ++i) {
        // Every panel starts at the "2ndMove" position, x = -1200, and "1stMove" brings it to
        // -800. Only panel 0 is active.
        auto& p = ui("Panel" + std::to_string(i), nullptr, {-1200, 0}, i == 0);
        preset(p, "1stMove", {-800, 0, 0});
        preset(p, "2ndMove", {-1200, 0, 0});
        out.push_back(&p);
    }
    return out;
}

eng::ScrollRect& FixtureBuilder::itemScroller(bool active, std::string contentName) {
    // Starts where the "Out" preset ends, so playing "In" lifts it from y = -900 to -300.
    auto& scroller = ui("ItemScroller", nullptr, {0, -900}, active);
    auto& scroll = scroller.add<eng::ScrollRect>();
    scroll.content = &ui(std::move(contentName), &scroller);
    preset(scroller, "In", {0, -300, 0});
    preset(scroller, "Out", {0, -900, 0});
    return scroll;
}

void FixtureBuilder::loadedTweezers(const std::string& prefix, int n,
                                    std::vector<eng::Ref<GameObject>>& pictures,
                                    std::vector<eng::Ref<GameObject>>& upperParts) {
    // Appends to both lists without clearing them, one entry each per round, so a picture and its
    // upper part share an index if the lists started equally long.
    for (int i = 0; i < n; ++i) {
        auto& loaded = ui(prefix + std::to_string(i), nullptr, {0, 200}, false);
        pictures.push_back(&loaded);
        upperParts.push_back(&ui("Upper", &loaded));
    }
}

std::vector<eng::Ref<GameObject>> FixtureBuilder::drops(const std::string& prefix, int n, float y) {
    std::vector<eng::Ref<GameObject>> out;
    for (int i = 0; i < n; ++i) {
        const float x = -200.0f + 30.0f * static_cast<float>(i);
        auto& drop = item(prefix + std::to_string(i), "WaterDrop", {x, y}, false);
        // Ends 30 units below the drop's own place: a drop made at y = 100 moves to 70.
        preset(drop, "Move", {x, y - 30, 0});
        // For the alpha the value is in the x component, so the drop goes from 0 to 1. The start
        // is set through the returned reference because preset() has no parameter for it.
        preset(drop, "Fade", {1, 0, 0}, 0.3f, eng::TweenProperty::PictureAlpha).start =
            Vec3{0, 0, 0};
        out.push_back(&drop);
    }
    return out;
}

eng::Animator& FixtureBuilder::zoomAnimator() {
    auto& zoomAnim = ui("Customer").add<eng::Animator>(zoomController());
    zoomAnim.setEnabled(false);
    return zoomAnim;
}

// Each call adds another component, so one object can hold several presets told apart by their id.
eng::TweenPreset& FixtureBuilder::preset(GameObject& o, std::string id, Vec3 end, float duration,
                                         eng::TweenProperty property) {
    auto& p = o.add<eng::TweenPreset>();
    p.id = std::move(id);
    p.property = property;
    p.end = end;
    p.duration = duration;
    return p;
}

eng::AnimatorController FixtureBuilder::idleController() {
    eng::AnimatorController c;
    c.state("Idle", eng::ClipBuilder("Idle", 0));
    return c;
}

// ZoomOut begins at the 1.5 scale where ZoomIn ends, so playing them in turn makes no jump. The
// triggers work from any state, so a zoom need not pass through Idle first.
eng::AnimatorController FixtureBuilder::zoomController() {
    eng::AnimatorController zoom;
    zoom.state("Idle", eng::ClipBuilder("Idle", 0));
    zoom.state(
        "ZoomIn",
        eng::ClipBuilder("ZoomIn", 0.5f).scale("", {{0, {1, 1, 1}}, {0.5f, {1.5f, 1.5f, 1}}}));
    zoom.state(
        "ZoomOut",
        eng::ClipBuilder("ZoomOut", 0.5f).scale("", {{0, {1.5f, 1.5f, 1}}, {0.5f, {1, 1, 1}}}));
    zoom.transitionFromAny("ZoomIn").onTrigger("ZoomIn");
    zoom.transitionFromAny("ZoomOut").onTrigger("ZoomOut");
    return zoom;
}

}  // namespace game::treatment
