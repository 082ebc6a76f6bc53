// Finds the contacts between trigger areas once per frame and reports their begins and ends.
//
// A pass runs in the Contacts phase of every frame whose scaled time advances (none while the
// time scale is 0). It brings each live area (enabled, on an object active in the hierarchy)
// to its object's current placement, looks for overlaps of every moving-body area with the
// other live areas, and compares the result with the contacts of the previous pass.
//
// Areas at rest (on no moving body) are kept in a dynamic tree; each moving area looks into
// it and is swept against the other moving areas, and the candidates are tested exactly on
// their convex pieces. Outlines are moved to the world only when a placement above them
// changes, so a frame in which nothing is added or removed allocates nothing.
//
// Events of a pass are collected first and delivered afterwards, so handlers may switch
// areas on and off, move, activate or destroy objects freely: a change made by a handler is
// seen in the next pass, never re-entrantly. An area switched off in a begin handler still
// lets the other side receive that begin, and its end comes in the next pass; a begin of
// the same pass not yet delivered to either side is dropped instead (that contact never
// began). Each event goes to every component of both objects (disabled ones too), in this
// order:
//   - ends before begins;
//   - within each, by pair: areas ordered by when they were first created (woken), the pair
//     of the earlier area first, then by its partner;
//   - for one pair, the earlier area's object receives first, then the other;
//   - on one object, components in the order they were added.
// A contact whose area is destroyed ends at once, as the area goes: the other side receives
// the end then (the destroyed side receives nothing more).
#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/physics/contact.h"
#include "engine/physics/convex.h"
#include "engine/physics/trigger_area.h"

namespace eng {

class Transform;

class ContactSystem : public System {
  public:
    explicit ContactSystem(World& world);
    ~ContactSystem() override;

    FramePhase phase() const override { return FramePhase::Contacts; }
    void step(World& world) override;
    void onComponentDestroyed(Component& c) override;
    void onObjectDestroyed(GameObject& o) override;

    // --- queries (they bring the areas to their current placement first)
    // Live areas whose outline contains the world point, earliest created first.
    void areasAt(Vec2 worldPoint, std::vector<TriggerArea*>& out);
    std::vector<TriggerArea*> areasAt(Vec2 worldPoint);
    // Whether a live area contains the world point.
    bool contains(const TriggerArea& area, Vec2 worldPoint);
    // Whether two live areas overlap now (geometry only: no moving body needed).
    bool overlaps(const TriggerArea& a, const TriggerArea& b);
    // Whether the two areas were in contact after the last pass.
    bool touching(const TriggerArea& a, const TriggerArea& b) const;
    std::size_t contactCount() const { return contacts_.size(); }

    // --- used by the components
    void add(TriggerArea& area);
    void add(MovingBody& body);

  private:
    // The placement of one object, shared by every area at or below it, checked at most once
    // per refresh: an area's world outline is rebuilt only when a placement above it changed.
    struct Node {
        const Transform* transform = nullptr;  // nullptr: a free record
        std::int32_t parent = -1;              // node of the parent, -1 for a root
        Vec3 position;
        float rotation = 0;
        Vec3 scale;
        float cos = 1, sin = 0;  // of the rotation
        Affine local, world;
        std::uint64_t checked = 0;      // refresh stamp of the last check
        std::uint64_t moved = 0;        // stamp when `world` last changed
        std::uint64_t parentMoved = 0;  // parent's `moved` that `world` was made from
        std::uint64_t relinked = 0;     // stamp when this node or one above changed parent
        std::uint64_t parentRelinked = 0;
    };
    struct Entry {
        TriggerArea* area = nullptr;  // nullptr: a free record
        std::uint64_t serial = 0;     // creation order; never reused
        std::uint32_t shapeVersion = 0;
        bool shapeRead = false;
        bool usable = false;  // outline and placement make a valid shape
        bool live = false;    // enabled and active, as of the last refresh
        bool moving = false;
        bool reported = false;  // an unusable shape has been logged
        std::uint64_t bodiesVersion = 0;
        const GameObject* body = nullptr;  // object carrying its moving body
        int proxy = -1;
        std::int32_t node = -1;
        std::uint64_t builtFrom = 0;   // node's `moved` the world outline was made from
        std::uint64_t linkedFrom = 0;  // node's `relinked` the body was found from
        std::vector<ConvexPiece> local;
        std::vector<b2PolygonShape> oriented;  // turned and scaled, not yet moved
        std::vector<b2AABB> orientedBoxes;
        Affine orientedBy;  // the turn and scale of `oriented`
        bool isOriented = false;
        std::vector<b2PolygonShape> pieces;  // in world space
        std::vector<b2AABB> pieceBoxes;
        std::vector<bool> axisBoxes;  // the piece is an upright rectangle
        b2AABB box{};
        // Moving areas: the areas at rest whose tree bounds meet `searchBox`, as of the
        // tree version `candidatesAt`.
        b2AABB searchBox{{0, 0}, {-1, -1}};
        std::vector<std::int32_t> candidates;
        std::uint64_t candidatesAt = 0;
        std::string problem;
    };
    // A contact between the records ia < ib by serial; enable counts tell contacts from
    // before a switch-off from new ones.
    struct Pair {
        std::uint64_t sa, sb;
        std::uint32_t ea, eb;
        std::uint32_t ia, ib;
        bool operator<(const Pair& o) const;
        bool operator==(const Pair& o) const;
    };

    void refresh();
    void refresh(Entry& e);
    std::int32_t nodeFor(const Transform& t);
    void checkNode(std::int32_t index);
    void findBody(Entry& e);
    bool orient(Entry& e, const Affine& m);
    void rebuildWorldShape(Entry& e);
    void markUnusable(Entry& e, std::string_view why);
    bool testPair(const Entry& a, const Entry& b) const;
    void placeProxy(Entry& e, b2Vec2 displacement);
    void addFound(const Entry& e, const Entry& o);
    void collect();
    bool alive(std::uint32_t index, std::uint64_t serial) const;
    void deliver(const Pair& p, bool begin);
    bool deliverTo(std::uint32_t own, std::uint64_t ownSerial, std::uint32_t other,
                   std::uint64_t otherSerial, bool begin);
    Entry* entryOf(const TriggerArea& area);
    const Entry* entryOf(const TriggerArea& area) const;

    World& world_;
    b2DynamicTree tree_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeEntries_;
    std::uint64_t nextSerial_ = 1;
    std::vector<Node> nodes_;
    std::vector<std::int32_t> freeNodes_;
    std::unordered_map<const Transform*, std::int32_t> nodeIndex_;
    std::uint64_t stamp_ = 1;
    // The tree holds the usable areas at rest; this grows whenever a proxy is added,
    // removed or re-inserted.
    std::uint64_t treeVersion_ = 1;
    std::vector<MovingBody*> bodies_;
    std::uint64_t bodiesVersion_ = 1;

    std::vector<Pair> contacts_;  // sorted
    std::vector<Pair> found_;     // this pass, sorted
    std::vector<Pair> ends_;
    std::vector<Pair> begins_;
    std::vector<std::int32_t> queryHits_;
    std::vector<std::uint32_t> movers_;
};

}  // namespace eng
