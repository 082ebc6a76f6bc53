/*
 * Tracks registered areas as records in entries_ and turns their overlaps into enter and exit
 * events. A pass runs in a fixed order: refresh() updates placements, outlines and the tree,
 * collect() pairs the overlapping records and merges the sorted result with the last one, and
 * deliver() calls the handlers. Stamps and version counters link these stages, so a stage redoes
 * its work when the number it remembered differs from the current one. Records are named by index
 * plus serial, because handlers can add areas (which may move entries_) or destroy them (which
 * frees records for reuse). The queries at the end run the same refresh on demand, except
 * touching(), which reads the stored contacts.
 */
#include "engine/physics/contact_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

namespace {

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}

bool finite(const Affine& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

b2Transform identity() {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
}

// Collects the tree's proxies that overlap a box.
struct Hits {
    const b2DynamicTree& tree;
    std::vector<std::int32_t>& out;
    bool QueryCallback(std::int32_t proxy) {
        // The user data is an index into entries_, stored by placeProxy(), not a pointer, so it
        // stays right when entries_ grows and moves its records.
        out.push_back(
            static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(tree.GetUserData(proxy))));
        // True tells the tree to go on; false would stop the query at the first hit.
        return true;
    }
};

}  // namespace

// Serials come first, which gives events their order by age. Enable counts come next, so the same
// two areas with counts (1,1) and then (2,1) are different pairs and yield an end plus a begin.
// The record indexes are left out because a serial already fixes its record.
bool ContactSystem::Pair::operator<(const Pair& o) const {
    return std::tie(sa, sb, ea, eb) < std::tie(o.sa, o.sb, o.ea, o.eb);
}

bool ContactSystem::Pair::operator==(const Pair& o) const {
    return sa == o.sa && sb == o.sb && ea == o.ea && eb == o.eb;
}

ContactSystem::ContactSystem(World& world) : world_(world) {
    entries_.reserve(64);
    contacts_.reserve(64);
    found_.reserve(64);
    ends_.reserve(16);
    begins_.reserve(16);
    queryHits_.reserve(64);
    movers_.reserve(64);
}

ContactSystem::~ContactSystem() = default;

// --- registration ------------------------------------------------------------------------

void ContactSystem::add(TriggerArea& area) {
    // A slot of 0 or more means the area is registered, so adding it twice changes nothing.
    if (area.slot_ >= 0) return;
    std::uint32_t index;
    if (!freeEntries_.empty()) {
        // Reusing a freed record leaves the others at their indexes, which pairs, proxies and
        // candidate lists rely on.
        index = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e.area = &area;
    // A reused record gets a new serial, so pairs that still name its former area fail the check
    // in alive().
    e.serial = nextSerial_++;
    // The record may hold the state of an earlier area. The zeros set below differ from any
    // current stamp or version, since those counters start at 1 and grow, so the first live
    // refresh reads the shape, looks for the body and builds the outline.
    e.shapeRead = false;
    e.usable = false;
    e.live = false;
    e.moving = false;
    e.reported = false;
    e.bodiesVersion = 0;
    e.body = nullptr;
    e.proxy = -1;
    e.node = nodeFor(area.transform());
    e.candidatesAt = 0;
    // With its upper corner below its lower one, this box can contain no real box, so a moving
    // area's first pass has to set up a search box.
    e.searchBox = b2AABB{{0, 0}, {-1, -1}};
    e.isOriented = false;
    e.builtFrom = 0;
    e.linkedFrom = 0;
    e.local.clear();
    e.problem.clear();
    area.slot_ = static_cast<int>(index);
}

void ContactSystem::add(MovingBody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) != bodies_.end()) return;
    bodies_.push_back(&body);
    // Makes each live record look for its body again at its next refresh, as the new body may sit
    // above areas that were at rest.
    ++bodiesVersion_;
}

void ContactSystem::onComponentDestroyed(Component& c) {
    // The casts need the component's full type, so this must run before its destructor starts.
    if (auto* body = dynamic_cast<MovingBody*>(&c)) {
        std::erase(bodies_, body);
        ++bodiesVersion_;
        return;
    }
    auto* area = dynamic_cast<TriggerArea*>(&c);
    if (!area || area->slot_ < 0) return;
    const auto index = static_cast<std::uint32_t>(area->slot_);
    if (index >= entries_.size() || entries_[index].area != area) return;
    const std::uint64_t serial = entries_[index].serial;

    // Its contacts end now, while the area is still there to be named in the event.
    std::vector<Pair> gone;
    // The pairs are copied out and removed before any handler runs. A handler may destroy the
    // partner too, and that nested call then no longer finds this contact and cannot end it a
    // second time.
    for (const Pair& p : contacts_)
        if (p.sa == serial || p.sb == serial) gone.push_back(p);
    std::erase_if(contacts_, [serial](const Pair& p) { return p.sa == serial || p.sb == serial; });
    for (const Pair& p : gone) {
        // The surviving side is passed as the receiver, with the departing area as `other`.
        if (p.sa == serial)
            deliverTo(p.ib, p.sb, p.ia, p.sa, false);
        else
            deliverTo(p.ia, p.sa, p.ib, p.sb, false);
    }

    Entry& e = entries_[index];  // handlers may have added areas: look it up again
    // The record is cleared after the events because alive() needs its area and serial during
    // delivery. Raising treeVersion_ makes moving areas drop candidate lists that may still hold
    // this index.
    if (e.proxy >= 0) {
        tree_.DestroyProxy(e.proxy);
        ++treeVersion_;
    }
    e.proxy = -1;
    e.area = nullptr;
    e.live = false;
    e.usable = false;
    e.body = nullptr;
    area->slot_ = -1;
    freeEntries_.push_back(index);
}

// The back pointer must match as well as the slot, so an unregistered area gives nullptr. The
// result points into entries_ and must not be kept across an add().
ContactSystem::Entry* ContactSystem::entryOf(const TriggerArea& area) {
    if (area.slot_ < 0 || static_cast<std::size_t>(area.slot_) >= entries_.size()) return nullptr;
    Entry& e = entries_[static_cast<std::size_t>(area.slot_)];
    return e.area == &area ? &e : nullptr;
}

const ContactSystem::Entry* ContactSystem::entryOf(const TriggerArea& area) const {
    return const_cast<ContactSystem*>(this)->entryOf(area);
}

// --- bringing areas up to date -----------------------------------------------------------

std::int32_t ContactSystem::nodeFor(const Transform& t) {
    // Areas on the same object, or below a common one, share a node, so a common ancestor is
    // worked out once per stamp.
    if (auto it = nodeIndex_.find(&t); it != nodeIndex_.end()) return it->second;
    std::int32_t index;
    if (!freeNodes_.empty()) {
        index = freeNodes_.back();
        freeNodes_.pop_back();
    } else {
        index = static_cast<std::int32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    Node& n = nodes_[static_cast<std::size_t>(index)];
    // Resets a reused record; its `moved` of 0 makes checkNode() treat it as fresh and compute
    // everything.
    n = Node{};
    n.transform = &t;
    n.checked = 0;
    nodeIndex_.emplace(&t, index);
    return index;
}

// Brings a node up to date after its ancestors, by recursion up to the root. The stamp ends the
// work early when another area has already checked this node in the same refresh.
void ContactSystem::checkNode(std::int32_t index) {
    {
        Node& n = nodes_[static_cast<std::size_t>(index)];
        if (n.checked == stamp_) return;
        n.checked = stamp_;
    }
    // Nodes are reached by index up to the recursive call, because nodeFor() may grow nodes_ and
    // leave a reference dangling.
    const Transform* t = nodes_[static_cast<std::size_t>(index)].transform;
    const GameObject* po = t->gameObject().parent();
    const Transform* p = po ? &po->transform() : nullptr;
    std::int32_t parent = nodes_[static_cast<std::size_t>(index)].parent;
    bool relinked = false;
    if (!p) {
        relinked = parent != -1;
        parent = -1;
    } else if (parent < 0 || nodes_[static_cast<std::size_t>(parent)].transform != p) {
        parent = nodeFor(*p);  // may grow nodes_
        relinked = true;
    }
    // The parent goes first: its world placement and both its stamps are read below.
    if (parent >= 0) checkNode(parent);

    Node& n = nodes_[static_cast<std::size_t>(index)];
    const bool fresh = n.moved == 0;
    bool moved = fresh || relinked;
    const Vec3 pos = t->localPosition();
    const float rot = t->localRotationZ();
    const Vec3 scale = t->localScale();
    if (fresh || !(pos == n.position) || rot != n.rotation || !(scale == n.scale)) {
        // Sine and cosine are redone only for a new angle, so a plain move leaves the first four
        // terms of `local` exactly equal and lets rebuildWorldShape() reuse the oriented outline.
        if (fresh || rot != n.rotation) {
            const float r = rot * kDegToRad;
            n.cos = std::cos(r);
            n.sin = std::sin(r);
        }
        // The first two terms are the turned x axis times its scale, the next two the y axis. A
        // turn of 90 degrees with scale (2, 1) gives about {0, 2, -1, 0}.
        n.local = {n.cos * scale.x, n.sin * scale.x, -n.sin * scale.y,
                   n.cos * scale.y, pos.x,           pos.y};
        n.position = pos;
        n.rotation = rot;
        n.scale = scale;
        moved = true;
    }
    n.parent = parent;
    if (parent >= 0) {
        const Node& pn = nodes_[static_cast<std::size_t>(parent)];
        // Compares with the stamp last used, not with the current one, because contains() and
        // overlaps() refresh single areas. If the parent moved at stamp 5 in such a query and this
        // node is next checked at 6, the remembered 3 still differs from 5 and the move is picked
        // up.
        if (pn.moved != n.parentMoved) moved = true;
        if (pn.relinked != n.parentRelinked) relinked = true;
        n.parentMoved = pn.moved;
        n.parentRelinked = pn.relinked;
        if (moved) n.world = pn.world * n.local;
    } else if (moved) {
        n.world = n.local;
    }
    if (moved) n.moved = stamp_;
    if (relinked || fresh) n.relinked = stamp_;
}

// Frees the node for reuse. Child nodes may still hold its index, but checkNode() compares the
// transform there with the real parent and links them anew. Areas on the object must be
// unregistered before the next refresh, since their records keep the node's index.
void ContactSystem::onObjectDestroyed(GameObject& o) {
    auto it = nodeIndex_.find(&o.transform());
    if (it == nodeIndex_.end()) return;
    nodes_[static_cast<std::size_t>(it->second)].transform = nullptr;
    freeNodes_.push_back(it->second);
    nodeIndex_.erase(it);
}

// Walks from the area's own object to the root and takes the nearest one with a moving body that
// is not destroyed. It follows the parent links in nodes_, so checkNode() has to run first.
void ContactSystem::findBody(Entry& e) {
    e.body = nullptr;
    for (std::int32_t i = e.node; i >= 0 && !e.body;
         i = nodes_[static_cast<std::size_t>(i)].parent) {
        const GameObject* o = &nodes_[static_cast<std::size_t>(i)].transform->gameObject();
        for (const MovingBody* b : bodies_)
            if (&b->gameObject() == o && !b->isDestroyed()) {
                e.body = o;
                break;
            }
    }
    e.moving = e.body != nullptr;
    // Remembers what the answer was based on; refresh() searches again when either number changes.
    e.bodiesVersion = bodiesVersion_;
    e.linkedFrom = nodes_[static_cast<std::size_t>(e.node)].relinked;
}

// Takes the area out of the tree and logs the reason once. `reported` is cleared when the shape
// changes or an outline builds successfully, so a later failure is logged again.
void ContactSystem::markUnusable(Entry& e, std::string_view why) {
    e.usable = false;
    e.isOriented = false;
    if (e.proxy >= 0) {
        tree_.DestroyProxy(e.proxy);
        e.proxy = -1;
        ++treeVersion_;
    }
    if (e.reported) return;
    e.reported = true;
    world_.log().write("Trigger area on \"" + e.area->gameObject().path() + "\" (" +
                       std::string(e.area->typeName()) + ") is skipped: it " + std::string(why));
}

// Builds the turned and scaled pieces, without the position, from the local ones. On failure the
// arrays may be half written, but markUnusable() clears isOriented, so they are not reused.
bool ContactSystem::orient(Entry& e, const Affine& m) {
    // The determinant is the factor by which areas grow: 0 for a scale of (2, 0), which flattens
    // the outline, and negative for a mirrored one.
    const float det = m.a * m.d - m.b * m.c;
    if (!finite(m) || !std::isfinite(det) || det == 0.0f) {
        markUnusable(e, "is placed with a scale of 0 or a position that is not a number");
        return false;
    }
    if (e.local.empty()) {
        markUnusable(e, "has no outline");
        return false;
    }
    const Affine linear{m.a, m.b, m.c, m.d, 0, 0};
    e.oriented.resize(e.local.size());
    e.orientedBoxes.resize(e.local.size());
    e.axisBoxes.resize(e.local.size());
    for (std::size_t k = 0; k < e.local.size(); ++k) {
        const ConvexPiece& lp = e.local[k];
        b2PolygonShape& s = e.oriented[k];
        s.m_radius = 0.0f;  // exact outlines: areas touch when their edges meet
        s.m_count = lp.count;
        b2Vec2 sum{0, 0};
        for (int i = 0; i < lp.count; ++i) {
            // A mirrored placement turns the corners clockwise: read them backwards.
            const int from = det > 0 ? i : lp.count - 1 - i;
            s.m_vertices[i] = toB2(linear.apply(lp.corners[static_cast<std::size_t>(from)]));
            sum += s.m_vertices[i];
        }
        s.m_centroid = (1.0f / static_cast<float>(lp.count)) * sum;
        b2AABB pb;
        pb.lowerBound = pb.upperBound = s.m_vertices[0];
        float twiceArea = 0;
        for (int i = 0; i < lp.count; ++i) {
            const b2Vec2 p = s.m_vertices[i];
            const b2Vec2 q = s.m_vertices[(i + 1) % lp.count];
            const b2Vec2 edge = q - p;
            const float len = edge.Length();
            // Written as a negation so that a length that is not a number fails too. It also keeps
            // zero out of the division below.
            if (!(len > 0.0f)) {
                markUnusable(e, "has corners that meet where it is placed");
                return false;
            }
            // Points outward for counterclockwise corners: a bottom edge along (1, 0) gets the
            // normal (0, -1).
            s.m_normals[i] = {edge.y / len, -edge.x / len};
            // The cross products of successive corners add up to twice the enclosed area: 0 + 1 +
            // 1 + 0 = 2 for a unit square at the origin. Clockwise corners would give a negative
            // sum.
            twiceArea += b2Cross(p, q);
            pb.lowerBound = b2Min(pb.lowerBound, p);
            pb.upperBound = b2Max(pb.upperBound, p);
        }
        if (!(twiceArea > 0.0f)) {
            markUnusable(e, "encloses no area where it is placed");
            return false;
        }
        e.orientedBoxes[k] = pb;
        // Exact zeros are required. A turned rectangle whose normals keep a small rounding
        // remainder counts as a general polygon, which costs the full test but does not change the
        // answer.
        bool axisBox = lp.count == 4;
        for (int i = 0; axisBox && i < 4; ++i)
            axisBox = s.m_normals[i].x == 0.0f || s.m_normals[i].y == 0.0f;
        e.axisBoxes[k] = axisBox;
    }
    e.orientedBy = linear;
    e.isOriented = true;
    return true;
}

void ContactSystem::rebuildWorldShape(Entry& e) {
    if (!e.problem.empty()) return markUnusable(e, e.problem);
    const Affine& m = nodes_[static_cast<std::size_t>(e.node)].world;
    // A move that keeps the turn and the scale only shifts the oriented outline.
    const bool sameLinear = e.isOriented && e.orientedBy.a == m.a && e.orientedBy.b == m.b &&
                            e.orientedBy.c == m.c && e.orientedBy.d == m.d;
    if (!sameLinear && !orient(e, m)) return;
    // orient() checks the position too, but it is skipped when the turn and scale are unchanged,
    // so the check is repeated here.
    if (!std::isfinite(m.tx) || !std::isfinite(m.ty))
        return markUnusable(e, "is placed with a scale of 0 or a position that is not a number");

    const b2Vec2 t{m.tx, m.ty};
    e.pieces.resize(e.oriented.size());
    e.pieceBoxes.resize(e.oriented.size());
    b2AABB box;
    for (std::size_t k = 0; k < e.oriented.size(); ++k) {
        const b2PolygonShape& from = e.oriented[k];
        b2PolygonShape& s = e.pieces[k];
        s.m_radius = 0.0f;
        s.m_count = from.m_count;
        for (int i = 0; i < from.m_count; ++i) {
            s.m_vertices[i] = from.m_vertices[i] + t;
            // Shifting an outline does not turn its edges, so the normals carry over.
            s.m_normals[i] = from.m_normals[i];
        }
        s.m_centroid = from.m_centroid + t;
        b2AABB pb;
        pb.lowerBound = e.orientedBoxes[k].lowerBound + t;
        pb.upperBound = e.orientedBoxes[k].upperBound + t;
        e.pieceBoxes[k] = pb;
        if (k == 0)
            box = pb;
        else
            box.Combine(pb);
    }

    // The shift of the centre is a movement hint for MoveProxy(). On a first build the old box
    // means nothing, but then the proxy is created and the hint goes unused.
    const b2Vec2 oldCentre = e.box.GetCenter();
    e.box = box;
    e.usable = true;
    e.reported = false;
    placeProxy(e, box.GetCenter() - oldCentre);
}

// Makes the tree match `usable` and `moving`, so it has to be called after either changes.
void ContactSystem::placeProxy(Entry& e, b2Vec2 displacement) {
    // Areas at rest live in the tree; moving ones look into it (and at each other).
    const bool wanted = e.usable && !e.moving;
    if (!wanted) {
        if (e.proxy >= 0) {
            tree_.DestroyProxy(e.proxy);
            e.proxy = -1;
            ++treeVersion_;
        }
        return;
    }
    if (e.proxy < 0) {
        // The index comes from pointer arithmetic, so `e` must be an element of entries_, not a
        // copy.
        e.proxy = tree_.CreateProxy(
            e.box, reinterpret_cast<void*>(static_cast<std::uintptr_t>(&e - entries_.data())));
        ++treeVersion_;
    } else if (tree_.MoveProxy(e.proxy, e.box, displacement)) {
        ++treeVersion_;
    }
}

void ContactSystem::refresh(Entry& e) {
    if (!e.area) return;
    TriggerArea& a = *e.area;
    // An area that is not live stops here and keeps its old outline and proxy, so readers have to
    // test `live`. The stamps show what it missed once it is live again.
    e.live = a.isActiveAndEnabled();
    if (!e.live) return;
    checkNode(e.node);
    const Node& n = nodes_[static_cast<std::size_t>(e.node)];
    bool dirty = n.moved != e.builtFrom;
    // A new shape also discards the oriented pieces, since they were made from the old corners.
    if (!e.shapeRead || e.shapeVersion != a.shapeVersion()) {
        e.local.clear();
        e.problem = a.localPieces(e.local);
        e.isOriented = false;
        e.shapeVersion = a.shapeVersion();
        e.shapeRead = true;
        e.reported = false;
        dirty = true;
    }
    if (n.relinked != e.linkedFrom || e.bodiesVersion != bodiesVersion_) {
        const bool was = e.moving;
        findBody(e);
        // A body can come or go without any change of placement. No rebuild would follow then, so
        // the area is moved in or out of the tree here.
        if (was != e.moving) placeProxy(e, {0, 0});
    }
    if (dirty) {
        // Stored before the rebuild, so an area that turns out unusable is not tried again until
        // its placement or shape changes.
        e.builtFrom = n.moved;
        rebuildWorldShape(e);
    }
}

void ContactSystem::refresh() {
    // A new stamp makes the nodes due for checking; with the old one checkNode() would return at
    // once.
    ++stamp_;
    for (Entry& e : entries_) refresh(e);
}

// --- the pass ----------------------------------------------------------------------------

bool ContactSystem::testPair(const Entry& a, const Entry& b) const {
    static const b2Transform xf = identity();
    for (std::size_t i = 0; i < a.pieces.size(); ++i)
        for (std::size_t j = 0; j < b.pieces.size(); ++j)
            if (b2TestOverlap(a.pieceBoxes[i], b.pieceBoxes[j]) &&
                // Two upright rectangles overlap exactly when their bounds do.
                ((a.axisBoxes[i] && b.axisBoxes[j]) ||
                 b2TestOverlap(&a.pieces[i], 0, &b.pieces[j], 0, xf, xf)))
                return true;
    return false;
}

// Expects `e` to be a moving area, while `o` may be at rest. Areas on one object are not paired.
void ContactSystem::addFound(const Entry& e, const Entry& o) {
    if (&o.area->gameObject() == &e.area->gameObject()) return;
    if (o.moving && o.body == e.body) return;  // parts of one body
    if (!testPair(e, o)) return;
    // The smaller serial goes first whichever side found the pair: 9 meeting 4 is stored as (4,
    // 9). The merge in collect() needs this single form to recognise a lasting contact.
    const bool first = e.serial < o.serial;
    const Entry& a = first ? e : o;
    const Entry& b = first ? o : e;
    found_.push_back({a.serial, b.serial, a.area->enableCount(), b.area->enableCount(),
                      static_cast<std::uint32_t>(&a - entries_.data()),
                      static_cast<std::uint32_t>(&b - entries_.data())});
}

void ContactSystem::collect() {
    found_.clear();
    movers_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.area || !e.live || !e.usable || !e.moving) continue;
        movers_.push_back(static_cast<std::uint32_t>(i));

        // Areas at rest near this one: kept while it stays within its search box and
        // nothing in the tree has changed.
        const bool inside = e.searchBox.Contains(e.box);
        if (e.candidatesAt != treeVersion_ || !inside) {
            if (!inside) {
                const b2Vec2 extent = e.box.GetExtents();
                // Room for the area to move by its own half size before looking again.
                const float margin = std::max(extent.x, extent.y);
                e.searchBox.lowerBound = e.box.lowerBound - b2Vec2{margin, margin};
                e.searchBox.upperBound = e.box.upperBound + b2Vec2{margin, margin};
            }
            e.candidates.clear();
            Hits hits{tree_, e.candidates};
            tree_.Query(&hits, e.searchBox);
            e.candidatesAt = treeVersion_;
        }
        for (const std::int32_t j : e.candidates) {
            const Entry& o = entries_[static_cast<std::size_t>(j)];
            // Switching an area off does not touch the tree or its version, so a cached candidate
            // may be no longer live.
            if (!o.area || !o.live || !o.usable || o.moving) continue;
            // Candidates were found with the wider search box against the tree's enlarged bounds,
            // so the tight boxes are compared again.
            if (!b2TestOverlap(e.box, o.box)) continue;
            addFound(e, o);
        }
    }

    // Moving areas against each other: sweep along x.
    std::sort(movers_.begin(), movers_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return entries_[a].box.lowerBound.x < entries_[b].box.lowerBound.x;
    });
    for (std::size_t a = 0; a < movers_.size(); ++a) {
        const Entry& e = entries_[movers_[a]];
        for (std::size_t b = a + 1; b < movers_.size(); ++b) {
            const Entry& o = entries_[movers_[b]];
            // The list is sorted by left edge, so all later ones start even further right. If `e`
            // spans 0 to 2, an area starting at 1.5 is compared and one starting at 3 ends the
            // inner loop.
            if (o.box.lowerBound.x > e.box.upperBound.x) break;
            if (b2TestOverlap(e.box, o.box)) addFound(e, o);
        }
    }
    std::sort(found_.begin(), found_.end());

    ends_.clear();
    begins_.clear();
    std::size_t i = 0, j = 0;
    // Merges two sorted lists. With old pairs (1,2), (1,5) and found pairs (1,5), (2,3), the first
    // goes to ends_, the shared one is passed over and (2,3) goes to begins_. Both outputs stay
    // sorted, which sets the order of events.
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && contacts_[i] < found_[j])) {
            ends_.push_back(contacts_[i++]);
        } else if (i == contacts_.size() || found_[j] < contacts_[i]) {
            begins_.push_back(found_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    // Done before any event goes out, so touching() and onComponentDestroyed() see the new
    // contacts when handlers run. Swapping also keeps both buffers' memory for the next pass.
    contacts_.swap(found_);
}

void ContactSystem::step(World& world) {
    if (world.time().delta() == 0) return;  // time scale 0: contacts stand still
    refresh();
    collect();
    for (std::size_t k = 0; k < ends_.size(); ++k) deliver(ends_[k], false);
    for (std::size_t k = 0; k < begins_.size(); ++k) deliver(begins_[k], true);
}

bool ContactSystem::alive(std::uint32_t index, std::uint64_t serial) const {
    // The serial tells a reused record from the one meant: if record 5 held serial 12 and now
    // holds 40, a pair naming (5, 12) is not alive.
    return index < entries_.size() && entries_[index].area && entries_[index].serial == serial;
}

void ContactSystem::deliver(const Pair& p, bool begin) {
    if (!alive(p.ia, p.sa) || !alive(p.ib, p.sb)) return;
    // Ends skip this check, because a switched-off area is itself a reason for an end.
    if (begin) {
        // A handler earlier in this pass may have switched one of the areas off (and maybe
        // on again): that contact never begins, and so never ends either.
        const TriggerArea& a = *entries_[p.ia].area;
        const TriggerArea& b = *entries_[p.ib].area;
        if (!a.isActiveAndEnabled() || !b.isActiveAndEnabled() || a.enableCount() != p.ea ||
            b.enableCount() != p.eb) {
            // Erasing keeps contacts_ sorted. The equality test is needed because lower_bound()
            // gives the next larger pair when this one has already been removed.
            const auto it = std::lower_bound(contacts_.begin(), contacts_.end(), p);
            if (it != contacts_.end() && *it == p) contacts_.erase(it);
            return;
        }
    }
    // False means a handler on the first side destroyed one of the areas, so there is nothing left
    // to tell the second side.
    if (!deliverTo(p.ia, p.sa, p.ib, p.sb, begin)) return;
    deliverTo(p.ib, p.sb, p.ia, p.sa, begin);
}

bool ContactSystem::deliverTo(std::uint32_t own, std::uint64_t ownSerial, std::uint32_t other,
                              std::uint64_t otherSerial, bool begin) {
    if (!alive(own, ownSerial) || !alive(other, otherSerial)) return false;
    // These refer to the areas themselves, not to their records, because a handler that adds an
    // area may move entries_.
    TriggerArea& ownArea = *entries_[own].area;
    TriggerArea& otherArea = *entries_[other].area;
    GameObject& object = ownArea.gameObject();
    const Contact contact{otherArea, otherArea.gameObject(), ownArea};
    // Handlers may add components: walk by index and read the size each time.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        if (c.isDestroyed()) continue;
        if (begin)
            c.OnTriggerEnter2D(contact);
        else
            c.OnTriggerExit2D(contact);
        // Checked after each handler, before `object` or `contact` is used again, since both refer
        // to things the handler may have destroyed.
        if (!alive(own, ownSerial) || !alive(other, otherSerial)) return false;
    }
    return true;
}

// --- queries -----------------------------------------------------------------------------

void ContactSystem::areasAt(Vec2 worldPoint, std::vector<TriggerArea*>& out) {
    out.clear();
    refresh();
    const b2Vec2 p = toB2(worldPoint);
    b2AABB probe;
    // A box of zero size finds the areas at rest whose tree bounds cover the point.
    probe.lowerBound = probe.upperBound = p;
    std::vector<std::int32_t>& hits = queryHits_;
    hits.clear();
    Hits collector{tree_, hits};
    tree_.Query(&collector, probe);
    // Moving areas are not in the tree, so all of them join the list and are sorted out by the
    // tests below.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].area && entries_[i].moving) hits.push_back(static_cast<std::int32_t>(i));
    std::sort(hits.begin(), hits.end(), [this](std::int32_t a, std::int32_t b) {
        return entries_[static_cast<std::size_t>(a)].serial <
               entries_[static_cast<std::size_t>(b)].serial;
    });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    static const b2Transform xf = identity();
    for (const std::int32_t j : hits) {
        const Entry& e = entries_[static_cast<std::size_t>(j)];
        if (!e.area || !e.live || !e.usable) continue;
        for (std::size_t k = 0; k < e.pieces.size(); ++k)
            if (e.pieces[k].TestPoint(xf, p)) {
                // Stops at the first piece that holds the point, so an area is listed once even
                // where its pieces share an edge.
                out.push_back(e.area);
                break;
            }
    }
}

std::vector<TriggerArea*> ContactSystem::areasAt(Vec2 worldPoint) {
    std::vector<TriggerArea*> out;
    areasAt(worldPoint, out);
    return out;
}

bool ContactSystem::contains(const TriggerArea& area, Vec2 worldPoint) {
    Entry* e = entryOf(area);
    if (!e) return false;
    // Refreshes this one area without the tree search; the new stamp makes its chain of nodes get
    // read again.
    ++stamp_;
    refresh(*e);
    if (!e->live || !e->usable) return false;
    static const b2Transform xf = identity();
    for (const b2PolygonShape& s : e->pieces)
        if (s.TestPoint(xf, toB2(worldPoint))) return true;
    return false;
}

bool ContactSystem::overlaps(const TriggerArea& a, const TriggerArea& b) {
    Entry* ea = entryOf(a);
    Entry* eb = entryOf(b);
    if (!ea || !eb || ea == eb) return false;
    // One stamp serves both areas, so ancestors they share are checked once. Both pointers stay
    // valid because refreshing adds no records.
    ++stamp_;
    refresh(*ea);
    refresh(*eb);
    return ea->live && ea->usable && eb->live && eb->usable && testPair(*ea, *eb);
}

bool ContactSystem::touching(const TriggerArea& a, const TriggerArea& b) const {
    const Entry* ea = entryOf(a);
    const Entry* eb = entryOf(b);
    if (!ea || !eb) return false;
    // Stored pairs have the smaller serial first, so the arguments may come in either order.
    // Nothing is refreshed here, and a move since the last pass does not show.
    const std::uint64_t lo = std::min(ea->serial, eb->serial);
    const std::uint64_t hi = std::max(ea->serial, eb->serial);
    for (const Pair& p : contacts_)
        if (p.sa == lo && p.sb == hi) return true;
    return false;
}

}  // namespace eng
