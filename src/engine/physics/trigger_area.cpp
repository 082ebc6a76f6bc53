/*
 * Registers areas and moving bodies with the world's contact system and turns each area's stored
 * shape into convex pieces in the object's local space. Setters store values untested and raise
 * the shape version; a bad shape is refused later, when localPieces() reads it. Each check() runs
 * that same conversion into a throwaway list, so it reports just the outlines that localPieces()
 * refuses.
 */
#include "engine/physics/trigger_area.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/contact_system.h"

namespace eng {

void TriggerArea::Awake() {
    world().system<ContactSystem>().add(*this);
}

void TriggerArea::OnEnable() {
    ++enableCount_;
}

// --- box ---------------------------------------------------------------------------------

void BoxArea::fitToRect() {
    const Transform& t = transform();
    const Vec2 s = t.rectSize();
    const Vec2 min = t.rectMin();
    // A snapshot: later changes of the rectangle are not followed. With rectMin (-50, -20) and
    // size (100, 40) the centre lands on (0, 0).
    size_ = s;
    offset_ = min + s * 0.5f;
    shapeChanged();
}

std::string BoxArea::localPieces(std::vector<ConvexPiece>& out) const {
    if (!std::isfinite(size_.x) || !std::isfinite(size_.y) || !std::isfinite(offset_.x) ||
        !std::isfinite(offset_.y))
        return "has a size or offset that is not a number";
    // Zero gives no area, and a single negative side would turn the corner order below clockwise.
    if (!(size_.x > 0) || !(size_.y > 0))
        return "has size (" + std::to_string(size_.x) + ", " + std::to_string(size_.y) +
               "), needs a positive width and height";
    const Vec2 h = size_ * 0.5f;
    ConvexPiece p;
    // Counter-clockwise from the lower left: size (2, 1) at offset (3, 0) gives (2, -0.5), (4,
    // -0.5), (4, 0.5), (2, 0.5).
    p.corners = {Vec2{offset_.x - h.x, offset_.y - h.y}, Vec2{offset_.x + h.x, offset_.y - h.y},
                 Vec2{offset_.x + h.x, offset_.y + h.y}, Vec2{offset_.x - h.x, offset_.y + h.y}};
    p.count = 4;
    out.push_back(p);
    return {};
}

void BoxArea::check(SceneCheck& check) const {
    std::vector<ConvexPiece> pieces;
    if (std::string e = localPieces(pieces); !e.empty())
        check.fail("size", "box trigger area " + e);
}

// --- polygon -----------------------------------------------------------------------------

void PolygonArea::setPoints(std::vector<Vec2> points) {
    outlines_.clear();
    outlines_.push_back(std::move(points));
    shapeChanged();
}

std::string PolygonArea::localPieces(std::vector<ConvexPiece>& out) const {
    if (outlines_.empty()) return "has no outline";
    // The caller's list may already hold pieces. If a later outline is refused, the list is cut
    // back to this length, dropping the pieces of earlier outlines but keeping the caller's own.
    const std::size_t first = out.size();
    for (std::size_t i = 0; i < outlines_.size(); ++i) {
        if (std::string e = convexPieces(outlines_[i], out); !e.empty()) {
            out.resize(first);
            return outlines_.size() == 1 ? e : "outline " + std::to_string(i) + " " + e;
        }
    }
    return {};
}

void PolygonArea::check(SceneCheck& check) const {
    std::vector<ConvexPiece> pieces;
    if (std::string e = localPieces(pieces); !e.empty())
        check.fail("points", "polygon trigger area " + e);
}

// --- moving body -------------------------------------------------------------------------

void MovingBody::Awake() {
    world().system<ContactSystem>().add(*this);
}

}  // namespace eng
