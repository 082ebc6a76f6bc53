/*
 * Builds the objects a scene is made of, in layers: node makes a bare rectangle, picture puts an
 * image on it, touchable makes that image catch hits, and tool adds the body, the contact area and
 * the drag component. The placed variants take the same route but first read sprite, position and
 * size from the layout, under a key made of the parent's path and the name. A null parent stands
 * for the canvas, which the constructor makes before anything else can be built. The tween helpers
 * add one preset to an object and return it for further changes.
 */
#include "scenes/scene_kit.h"

#include "engine/core/world.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/hints/hint_of_item.h"

namespace scenes {

// Both arguments are kept as references, so the world and the layout must outlive the kit. The
// camera comes first because the canvas needs its pointer.
Kit::Kit(eng::World& world, const Layout& layout) : w_(world), layout_(layout) {
    auto& camObj = w_.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({0, 0, -10});
    camera_ = &camObj.add<eng::Camera>();
    canvasObj_ = &w_.createObject("Canvas");
    canvasObj_->transform().makeRect();
    canvasObj_->transform().setSizeDelta({1920, 1080});
    canvas_ = &canvasObj_->add<eng::Canvas>();
    canvas_->worldCamera = camera_;
}

// The key follows the object tree: "Body" under the canvas child "Customer" is looked up as
// "Canvas/Customer/Body". Renaming or reparenting an object therefore means changing its layout
// entry too.
LayoutEntry Kit::placed(const GameObject* parent, const std::string& name) const {
    return layout_.object((parent ? parent : canvasObj_)->path() + "/" + name);
}

ToolArt Kit::art(const std::string& name) const {
    const LayoutEntry t = layout_.tool(name);
    // Without an "areaAt" the contact area is centred on the tip.
    return {.sprite = t.text("sprite"),
            .size = t.vec2("size"),
            .tip = t.vec2("tip"),
            .scale = t.number("scale"),
            .area = t.vec2("area"),
            .areaAt = t.has("areaAt") ? t.vec2("areaAt") : t.vec2("tip")};
}

GameObject& Kit::placedPicture(std::string name, GameObject* parent, float alpha, bool active) {
    // The entry is read before the name is moved into picture; the other way round the lookup
    // would use a moved-from string.
    const LayoutEntry e = placed(parent, name);
    return picture(std::move(name), parent, e.text("sprite"), e.vec2("at"), e.vec2("size"), alpha,
                   active);
}

GameObject& Kit::placedTouchable(std::string name, GameObject* parent, bool active) {
    const LayoutEntry e = placed(parent, name);
    return touchable(std::move(name), parent, e.text("sprite"), e.vec2("at"), e.vec2("size"),
                     active);
}

GameObject& Kit::node(std::string name, GameObject* parent, Vec2 at, Vec2 size, bool active) {
    auto& o = w_.createObject(std::move(name), parent ? parent : canvasObj_);
    o.transform().makeRect();
    o.transform().setSizeDelta(size);
    o.transform().setAnchoredPosition(at);
    if (!active) o.SetActive(false);
    return o;
}

GameObject& Kit::picture(std::string name, GameObject* parent, const std::string& sprite, Vec2 at,
                         Vec2 size, float alpha, bool active) {
    auto& o = node(std::move(name), parent, at, size, active);
    auto& p = o.add<eng::Picture>();
    p.sprite = sprite;
    // Decoration lets hits through, so a picture lying on a button does not take its taps.
    p.raycastTarget = false;
    p.color.a = alpha;
    return o;
}

GameObject& Kit::touchable(std::string name, GameObject* parent, const std::string& sprite, Vec2 at,
                           Vec2 size, bool active) {
    auto& o = picture(std::move(name), parent, sprite, at, size, 1.0f, active);
    o.get<eng::Picture>()->raycastTarget = true;
    return o;
}

GameObject& Kit::place(std::string name, GameObject* parent, Vec2 at, float degrees) {
    auto& o = node(std::move(name), parent, at, {10, 10});
    o.transform().setLocalRotationZ(degrees);
    return o;
}

void Kit::box(GameObject& o, Vec2 size, bool open, Vec2 offset) {
    o.add<eng::BoxArea>(size, offset).setEnabled(open);
}

// Corners run round the rectangle from `from`: with at (100, 50), from (-20, -10) and to (20, 30)
// they are (80, 40), (120, 40), (120, 80), (80, 80). The area starts switched off, so something
// has to enable it before it can touch.
void Kit::rect(GameObject& o, Vec2 at, Vec2 from, Vec2 to) {
    o.add<eng::PolygonArea>(std::vector<Vec2>{{at.x + from.x, at.y + from.y},
                                              {at.x + to.x, at.y + from.y},
                                              {at.x + to.x, at.y + to.y},
                                              {at.x + from.x, at.y + to.y}})
        .setEnabled(false);
}

eng::TweenPreset& Kit::move(GameObject& o, std::string id, Vec2 to, float seconds,
                            std::optional<Vec2> from, eng::Ease ease) {
    auto& p = o.add<eng::TweenPreset>();
    p.id = std::move(id);
    p.property = eng::TweenProperty::LocalPosition;
    p.end = {to.x, to.y, 0};
    // With no `from`, the preset's start is left as it was created.
    if (from) p.start = Vec3{from->x, from->y, 0};
    p.duration = seconds;
    p.ease = ease;
    return p;
}

eng::TweenPreset& Kit::scaleTo(GameObject& o, std::string id, Vec3 to, float seconds,
                               std::optional<Vec3> from, eng::Ease ease) {
    auto& p = o.add<eng::TweenPreset>();
    p.id = std::move(id);
    p.property = eng::TweenProperty::Scale;
    p.end = to;
    p.start = from;
    p.duration = seconds;
    p.ease = ease;
    return p;
}

eng::TweenPreset& Kit::fade(GameObject& o, std::string id, float to, float seconds,
                            std::optional<float> from) {
    auto& p = o.add<eng::TweenPreset>();
    p.id = std::move(id);
    p.property = eng::TweenProperty::PictureAlpha;
    // The alpha travels in x of the vector, for the end here and for the start below; y and z are
    // just filled with 0.
    p.end = {to, 0, 0};
    if (from) p.start = Vec3{*from, 0, 0};
    p.duration = seconds;
    p.ease = eng::Ease::Linear;
    return p;
}

GameObject& Kit::tool(const ToolPiece& piece, GameObject& parent, GameObject* rest) {
    const ToolArt art = this->art(piece.name);
    Vec2 at = placed(&parent, piece.name).vec2("at");
    auto& o = touchable(piece.name, &parent, art.sprite, at, art.size, true);
    // A tool drawn by its children has an invisible picture that still catches the finger.
    if (art.sprite.empty()) o.get<eng::Picture>()->color.a = 0.0f;
    o.setTag(piece.tag);
    auto& t = o.transform();
    // The tip is measured from the top left and the pivot from the bottom left, hence the flip in
    // y. A 200x400 picture with its tip at (50, 100) gets the pivot (0.25, 0.75). Neither side of
    // the size may be zero.
    t.setPivot({art.tip.x / art.size.x, 1.0f - art.tip.y / art.size.y});
    // `at` is where the picture's middle goes; the pivot (the tip) lies off it.
    const Vec2 tipFromMiddle{(art.tip.x - art.size.x * 0.5f) * art.scale,
                             (art.size.y * 0.5f - art.tip.y) * art.scale};
    // For that picture at scale 0.5 the tip lies (-25, 50) from the middle, so a layout "at" of
    // (300, 100) becomes (275, 150). Without this shift the picture would sit off its place by the
    // same amount.
    at = at + tipFromMiddle;
    t.setAnchoredPosition(at);
    t.setLocalScale({art.scale, art.scale, 1});
    o.add<eng::CanvasGroup>();
    o.add<eng::MovingBody>();
    // Area sizes stay at scale 1 here, since the local scale set above already applies to them.
    const Vec2 h = art.area * 0.5f;
    // The area's middle from the tip, in the rectangle's space (y up).
    const Vec2 c{art.areaAt.x - art.tip.x, art.tip.y - art.areaAt.y};
    if (piece.boxArea)
        o.add<eng::BoxArea>(art.area, c);
    else
        o.add<eng::PolygonArea>(std::vector<Vec2>{{c.x - h.x, c.y - h.y},
                                                  {c.x + h.x, c.y - h.y},
                                                  {c.x + h.x, c.y + h.y},
                                                  {c.x - h.x, c.y + h.y}});
    // The rest place takes the corrected `at`, the position of the tip. A `rest` passed in has to
    // mark the tip as well, not the middle of the picture.
    GameObject* out = rest ? rest : &place(piece.name + "_Rest", &parent, at);
    auto& d = o.add<game::MyDragScript>();
    d.canvas = canvas_;
    d.OutPos = out;
    d.Position = game::OnUpPosition::StartPosition;
    // While dragged the tool is 8% larger, so 0.7 becomes 0.756; org_scale_X and org_scale_Y hold
    // the size to go back to.
    d.scale = art.scale * 1.08f;
    d.scale_time = 0.5f;
    d.org_scale_X = art.scale;
    d.org_scale_Y = art.scale;
    d.CanRotate = true;
    d.setEnabled(piece.dragEnabled);
    if (!piece.active) o.SetActive(false);
    return o;
}

// The object must carry a MyDragScript, as those made by tool() do; the pointer is dereferenced
// unchecked.
game::MyDragScript& Kit::drag(GameObject& tool) {
    return *tool.get<game::MyDragScript>();
}

GameObject& Kit::hint(std::string name, GameObject* parent, Vec2 at, float size) {
    auto& o = picture(std::move(name), parent, "ui/hint_ring", at, {size, size}, 1.0f, false);
    // The ring grows from 1 to 1.15 in half a second and then back, over and over.
    auto& pulse = scaleTo(o, "Pulse", {1.15f, 1.15f, 1}, 0.5f, Vec3{1, 1, 1}, eng::Ease::InOutQuad);
    pulse.loops = -1;
    pulse.pingPong = true;
    o.add<game::PulseOnShow>();
    return o;
}

eng::ParticleSystem& Kit::burst(std::string name, GameObject* parent, Vec2 at,
                                const std::string& sprite, int count, float speed, float size) {
    auto& o = node(std::move(name), parent, at, {10, 10});
    auto& ps = o.add<eng::ParticleSystem>();
    ps.duration = 0.2f;
    ps.bursts = {eng::ParticleBurst{0, count, 1, 0}};
    ps.startLifetime = {0.6f, 1.2f};
    // Speed and size arguments are upper limits: speed 400 and size 50 give particles at 200 to
    // 400 and 35 to 50 in size.
    ps.startSpeed = {speed * 0.5f, speed};
    ps.startSize = {size * 0.7f, size};
    ps.startRotation = {0, 360};
    ps.spread = 360;
    ps.gravity = {0, -300};
    // Particles fade to clear and shrink to 60% over their life, so they don't vanish abruptly.
    ps.endColor = {1, 1, 1, 0};
    ps.endSizeScale = 0.6f;
    ps.sprite = sprite;
    ps.maxParticles = count + 10;
    return ps;
}

}  // namespace scenes
