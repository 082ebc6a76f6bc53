/*
 * Works out world placement and UI rectangles on demand by walking up the parents. Only local
 * values are stored and no result is cached, so a change to a parent shows in the next query, and
 * a world query costs more the deeper the object lies. Setters for world values convert through
 * the parent's current placement before storing.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace eng {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Affine Transform::localMatrix() const {
    return Affine::trs(localPosition_.xy(), localRotationZ_, {localScale_.x, localScale_.y});
}

Affine Transform::localToWorld() const {
    Affine m = localMatrix();
    for (const Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition_;
    const Vec2 w = p->localToWorld().apply(localPosition_.xy());
    return {w.x, w.y, localPosition_.z};
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    if (!p) {
        localPosition_ = world;
        return;
    }
    const Vec2 l = p->worldToLocal().apply(world.xy());
    localPosition_ = {l.x, l.y, world.z};
}

float Transform::rotationZ() const {
    float r = localRotationZ_;
    for (const Transform* p = parent(); p; p = p->parent()) r += p->localRotationZ_;
    return r;
}

void Transform::setRotationZ(float worldDegrees) {
    const Transform* p = parent();
    localRotationZ_ = worldDegrees - (p ? p->rotationZ() : 0.0f);
}

// Multiplied axis by axis without regard to rotation, so a rotated child of an unevenly scaled
// parent gets only an approximation.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    return s;
}

void Transform::setAnchors(Vec2 min, Vec2 max) {
    isRect_ = true;
    anchorMin_ = min;
    anchorMax_ = max;
}

Vec2 Transform::rectSize() const {
    const Transform* p = parent();
    const Vec2 parentSize = (p && p->isRect_) ? p->rectSize() : Vec2{};
    // Anchors 0 to 1 under an 800-wide parent with a size delta of -20 give 780; equal anchors
    // give the size delta alone.
    return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Vec2 Transform::anchorReference() const {
    const Transform* p = parent();
    if (!p || !p->isRect_) return {};
    const Vec2 ps = p->rectSize();
    const Vec2 pmin = p->rectMin();
    const Vec2 amin{pmin.x + anchorMin_.x * ps.x, pmin.y + anchorMin_.y * ps.y};
    const Vec2 amax{pmin.x + anchorMax_.x * ps.x, pmin.y + anchorMax_.y * ps.y};
    return {lerp(amin.x, amax.x, pivot_.x), lerp(amin.y, amax.y, pivot_.y)};
}

Vec2 Transform::anchoredPosition() const {
    return localPosition_.xy() - anchorReference();
}

// The result is stored as a local position, so anchors, pivot and the parent's size must be final
// first; changing them later leaves the local position as it is and alters anchoredPosition()
// instead.
void Transform::setAnchoredPosition(Vec2 p) {
    isRect_ = true;
    const Vec2 l = anchorReference() + p;
    localPosition_.x = l.x;
    localPosition_.y = l.y;
}

}  // namespace eng
