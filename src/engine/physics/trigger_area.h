// Trigger areas: outlines on scene objects that report when they begin and end touching.
//
// An area is drawn in its object's local space (for UI objects, the rectangle's space in
// reference pixels) and placed in the world through the object's position, rotation and
// scale. The component's enabled flag is the area's: a disabled area, or one on an object
// that is not active in the hierarchy, touches nothing.
//
// Two areas are in contact only when at least one of them belongs to a moving body (a
// MovingBody on its object or on an ancestor): the layers lying on the customer never
// touch each other, only the tools that move over them. The ContactSystem finds the
// contacts once per frame and tells the components of both objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/convex.h"

namespace eng {

class ContactSystem;

class TriggerArea : public Component {
  public:
    // The area's convex pieces in local space. Returns "" when usable, otherwise what is
    // wrong with the outline (and `out` is left empty).
    virtual std::string localPieces(std::vector<ConvexPiece>& out) const = 0;

    // Grows whenever the outline changes, so the contact system knows to read it again.
    std::uint32_t shapeVersion() const { return shapeVersion_; }
    // Grows each time the area is switched on (or its object activated): a contact from
    // before a switch-off never carries over into the next switch-on.
    std::uint32_t enableCount() const { return enableCount_; }

    void Awake() override;
    void OnEnable() override;

  protected:
    void shapeChanged() { ++shapeVersion_; }

  private:
    friend class ContactSystem;
    std::uint32_t shapeVersion_ = 0;
    std::uint32_t enableCount_ = 0;
    int slot_ = -1;  // the contact system's record of this area
};

// A rectangle of `size` whose centre lies at `offset` from the object's pivot.
class BoxArea : public TriggerArea {
  public:
    ENG_COMPONENT(BoxArea)
    explicit BoxArea(Vec2 size = {1, 1}, Vec2 offset = {}) : size_(size), offset_(offset) {}

    Vec2 size() const { return size_; }
    void setSize(Vec2 s) {
        size_ = s;
        shapeChanged();
    }
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 o) {
        offset_ = o;
        shapeChanged();
    }
    // Covers the object's UI rectangle as it stands now.
    void fitToRect();

    std::string localPieces(std::vector<ConvexPiece>& out) const override;
    void check(SceneCheck& check) const override;

  private:
    Vec2 size_;
    Vec2 offset_;
};

// One or more outlines in local space. Each outline is taken as its convex hull; hulls of
// more than eight corners are split into pieces the collision routines accept.
class PolygonArea : public TriggerArea {
  public:
    ENG_COMPONENT(PolygonArea)
    PolygonArea() = default;
    explicit PolygonArea(std::vector<Vec2> points) { outlines_.push_back(std::move(points)); }
    explicit PolygonArea(std::vector<std::vector<Vec2>> outlines)
        : outlines_(std::move(outlines)) {}

    const std::vector<std::vector<Vec2>>& outlines() const { return outlines_; }
    void setPoints(std::vector<Vec2> points);

    std::string localPieces(std::vector<ConvexPiece>& out) const override;
    void check(SceneCheck& check) const override;

  private:
    std::vector<std::vector<Vec2>> outlines_;
};

// Marks the areas of this object and of its descendants as belonging to a moving body
// (the tools and everything else the player moves over the customer).
class MovingBody : public Component {
  public:
    ENG_COMPONENT(MovingBody)
    void Awake() override;
};

}  // namespace eng
