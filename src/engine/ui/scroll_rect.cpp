/*
 * Scrolls a content object inside a viewport by moving its anchored position. Dragging and
 * setNormalizedPosition each work out a displacement in the viewport's space and hand it to
 * moveContent, which limits it, converts it to the space of the content's parent, applies it and
 * reports the new normalised position. OnBeginDrag must have recorded the starting positions
 * before OnDrag has any effect. Bounds are measured anew for each calculation, so a resized
 * viewport or content is taken into account.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/rect_util.h"

namespace eng {

void ScrollRect::check(SceneCheck& c) const {
    c.require("content", content);
}

const GameObject& ScrollRect::view() const {
    const GameObject* v = viewport.get();
    return v ? *v : gameObject();
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
    const Transform& t = view().transform();
    const Vec2 min = t.rectMin();
    return {min, min + t.rectSize()};
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
    const GameObject* c = content.get();
    // Missing content counts as exactly filling the viewport, so there is no room to scroll.
    if (!c) return viewBounds();
    const Affine toView = view().transform().worldToLocal();
    // The box starts inside out, so the first corner replaces both ends. Taking all four corners
    // keeps it right for rotated content.
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vec3& corner : worldCorners(c->transform())) {
        const Vec2 p = toView.apply(corner.xy());
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

Vec2 ScrollRect::clampDelta(Vec2 d) const {
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    if (movementType != ScrollMovement::Clamped) return d;
    const Bounds v = viewBounds();
    const Bounds c = contentBounds();
    // A viewport from 0 to 100 and content from -20 to 150 allow moves from -50 to 20, so a delta
    // of 30 becomes 20. The early return for content that fits also keeps lo from exceeding hi,
    // which std::clamp requires.
    auto axis = [](float delta, float cmin, float cmax, float vmin, float vmax) {
        if (cmax - cmin <= vmax - vmin) return 0.0f;  // fits: stays where it is
        // After the move the content must still cover the viewport.
        const float lo = vmax - cmax;  // most negative move
        const float hi = vmin - cmin;  // most positive move
        return std::clamp(delta, lo, hi);
    };
    return {axis(d.x, c.min.x, c.max.x, v.min.x, v.max.x),
            axis(d.y, c.min.y, c.max.y, v.min.y, v.max.y)};
}

void ScrollRect::moveContent(Vec2 viewportDelta) {
    GameObject* c = content.get();
    if (!c) {
        log().write("ScrollRect on \"" + gameObject().path() + "\": content is not set");
        return;
    }
    const Vec2 d = clampDelta(viewportDelta);
    // A move that is clamped away entirely raises no onValueChanged.
    if (d == Vec2{}) return;
    // From the viewport's space into the space of the content's parent.
    const Vec2 world = view().transform().localToWorld().applyVector(d);
    Vec2 inParent = world;
    if (const GameObject* p = c->parent())
        inParent = p->transform().worldToLocal().applyVector(world);
    Transform& t = c->transform();
    t.setAnchoredPosition(t.anchoredPosition() + inParent);
    onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    const Bounds v = viewBounds();
    const Bounds c = contentBounds();
    auto axis = [](float cmin, float cmax, float vmin, float vmax) {
        // Room is the hidden length: content 300 long in a viewport of 100 leaves 200, and a
        // content start 50 before the viewport's gives 50 / 200 = 0.25.
        const float room = (cmax - cmin) - (vmax - vmin);
        return room > 0 ? std::clamp((vmin - cmin) / room, 0.0f, 1.0f) : 0.0f;
    };
    return {axis(c.min.x, c.max.x, v.min.x, v.max.x), axis(c.min.y, c.max.y, v.min.y, v.max.y)};
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    const Bounds v = viewBounds();
    const Bounds c = contentBounds();
    auto axis = [](float t, float cmin, float cmax, float vmin, float vmax) {
        const float room = (cmax - cmin) - (vmax - vmin);
        if (room <= 0) return 0.0f;
        // The reverse of normalizedPosition: for 0.25 with room 200 and vmin 0, the content should
        // start at -50, and subtracting cmin leaves the move still to make.
        return (vmin - std::clamp(t, 0.0f, 1.0f) * room) - cmin;
    };
    moveContent({axis(p.x, c.min.x, c.max.x, v.min.x, v.max.x),
                 axis(p.y, c.min.y, c.max.y, v.min.y, v.max.y)});
}

bool ScrollRect::pointerLocal(const PointerEventData& e, Vec2& local) const {
    return screenPointToLocalPointInRectangle(view().transform(), e.position,
                                              eventCameraOf(gameObject()), local);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    const GameObject* c = content.get();
    if (!c) {
        log().write("ScrollRect on \"" + gameObject().path() + "\": content is not set");
        return;
    }
    // The point is kept in the viewport's space, which does not shift as the content scrolls.
    if (!pointerLocal(e, pointerStart_)) return;
    contentStart_ = c->transform().anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || e.button != PointerButton::Left) return;
    GameObject* c = content.get();
    Vec2 now;
    if (!c || !pointerLocal(e, now)) return;
    // Where the content should be, relative to where it is now, in viewport space.
    const Vec2 wanted = now - pointerStart_;
    const Vec2 world0 = view().transform().localToWorld().applyVector(wanted);
    Vec2 inParent = world0;
    if (const GameObject* p = c->parent())
        inParent = p->transform().worldToLocal().applyVector(world0);
    // The target is measured from the drag's start, not from the last event, so overshoot is
    // remembered: if the limit is 20 and the pointer went to 50, the content stays put until the
    // pointer comes back below 20.
    const Vec2 target = contentStart_ + inParent;
    const Vec2 shiftParent = target - c->transform().anchoredPosition();
    Vec2 shiftView = shiftParent;
    // moveContent expects a displacement in the viewport's space, so the remaining shift is
    // converted back from the parent's.
    if (const GameObject* p = c->parent())
        shiftView = view().transform().worldToLocal().applyVector(
            p->transform().localToWorld().applyVector(shiftParent));
    moveContent(shiftView);
}

}  // namespace eng
