/*
 * Turns pointer positions and outside calls into one stored value and shows it through the fill
 * and handle anchors. A press or drag goes through follow, which finds a fraction along the
 * rectangle, then setNormalizedValue and set. Each change ends in set, which limits the value,
 * moves the visuals and then notifies listeners.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_util.h"

namespace eng {

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Limits may also be swapped: from 10 to 0, a value of 7.5
    // gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(lerp(minValue, maxValue, t));
}

void Slider::set(float v, bool notify) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::follow(const PointerEventData& e) {
    if (!IsInteractable() || e.button != PointerButton::Left) return;
    GameObject* area = handleArea.get();
    const Transform& rect = area ? area->transform() : transform();
    Vec2 local;
    // A position that cannot be mapped into the rectangle leaves the value as it was.
    if (!screenPointToLocalPointInRectangle(rect, e.position, eventCameraOf(gameObject()), local))
        return;
    const Vec2 min = rect.rectMin();
    const Vec2 size = rect.rectSize();
    const float along = vertical() ? (size.y > 0 ? (local.y - min.y) / size.y : 0.0f)
                                   : (size.x > 0 ? (local.x - min.x) / size.x : 0.0f);
    const float t = std::clamp(along, 0.0f, 1.0f);
    setNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const int axis = vertical() ? 1 : 0;
    auto with = [axis](Vec2 v, float x) {
        (axis == 0 ? v.x : v.y) = x;
        return v;
    };
    if (GameObject* fill = fillRect.get()) {
        Transform& r = fill->transform();
        // Reversed at t = 0.25, the fill spans anchors 0.75 to 1 and the handle sits at 0.75. The
        // anchored position is put back after the anchors move.
        Vec2 amin = r.anchorMin(), amax = r.anchorMax();
        if (reversed()) {
            amin = with(amin, 1.0f - t);
            amax = with(amax, 1.0f);
        } else {
            amin = with(amin, 0.0f);
            amax = with(amax, t);
        }
        const Vec2 ap = r.anchoredPosition();
        r.setAnchors(amin, amax);
        r.setAnchoredPosition(ap);
    }
    if (GameObject* handle = handleRect.get()) {
        Transform& r = handle->transform();
        const float at = reversed() ? 1.0f - t : t;
        const Vec2 ap = r.anchoredPosition();
        r.setAnchors(with(r.anchorMin(), at), with(r.anchorMax(), at));
        r.setAnchoredPosition(ap);
    }
}

}  // namespace eng
