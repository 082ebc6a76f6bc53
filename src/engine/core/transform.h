// Placement of a scene object: local position, rotation and scale through its parents,
// and, for UI objects, the rectangle (anchors, anchored position, size, pivot).
//
// Units: world units for the canvas space (1 unit = 100 reference pixels); UI objects'
// local positions are in reference pixels of their parent's space.
#pragma once

#include "engine/core/math.h"

namespace eng {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotationZ() const { return localRotationZ_; }  // degrees
    void setLocalRotationZ(float degrees) { localRotationZ_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    // World placement through the parent chain. z is carried through unchanged by parents
    // (it never affects drawing in this 2D game, only what the scenes author).
    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotationZ() const;
    Quat rotation() const { return Quat::fromEulerZ(rotationZ()); }
    void setRotationZ(float worldDegrees);
    void setRotation(Quat q) { setRotationZ(q.eulerZ()); }
    Vec3 lossyScale() const;

    Affine localMatrix() const;
    Affine localToWorld() const;
    Affine worldToLocal() const { return localToWorld().inverse(); }
    Vec2 transformPoint(Vec2 local) const { return localToWorld().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return worldToLocal().apply(world); }

    // --- UI rectangle. An object is a UI element once any of these are set.
    bool isRect() const { return isRect_; }
    void makeRect() { isRect_ = true; }
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 p) {
        isRect_ = true;
        pivot_ = p;
    }
    void setSizeDelta(Vec2 s) {
        isRect_ = true;
        sizeDelta_ = s;
    }
    // The rectangle's size, from the parent's size for stretched anchors.
    Vec2 rectSize() const;
    // The rectangle in local space: min corner and size (the pivot lies at local (0, 0)).
    Vec2 rectMin() const {
        const Vec2 s = rectSize();
        return {-pivot_.x * s.x, -pivot_.y * s.y};
    }
    // Position of the pivot relative to the anchor reference point in the parent's rectangle.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);

  private:
    friend class TweenSystem;  // writes the local placement in place, frame after frame
    Vec2 anchorReference() const;

    GameObject* owner_;
    Vec3 localPosition_{};
    float localRotationZ_ = 0;
    Vec3 localScale_{1, 1, 1};
    bool isRect_ = false;
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{100, 100};
};

}  // namespace eng
