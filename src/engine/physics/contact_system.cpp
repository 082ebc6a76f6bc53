#include "engine/physics/contact_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

namespace {

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }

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
        out.push_back(static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(tree.GetUserData(proxy))));
        return true;
    }
};

}  // namespace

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
    hits_.reserve(64);
}

ContactSystem::~ContactSystem() = default;

// --- registration ------------------------------------------------------------------------

void ContactSystem::add(TriggerArea& area) {
    if (area.slot_ >= 0) return;
    std::uint32_t index;
    if (!freeEntries_.empty()) {
        index = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e.area = &area;
    e.serial = nextSerial_++;
    e.shapeRead = false;
    e.usable = false;
    e.live = false;
    e.moving = false;
    e.reported = false;
    e.bodiesVersion = 0;
    e.body = nullptr;
    e.proxy = -1;
    e.chain.clear();
    e.local.clear();
    e.problem.clear();
    area.slot_ = static_cast<int>(index);
    ++areaCount_;
}

void ContactSystem::add(MovingBody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) != bodies_.end()) return;
    bodies_.push_back(&body);
    ++bodiesVersion_;
}

void ContactSystem::onComponentDestroyed(Component& c) {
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
    for (const Pair& p : contacts_)
        if (p.sa == serial || p.sb == serial) gone.push_back(p);
    std::erase_if(contacts_, [serial](const Pair& p) { return p.sa == serial || p.sb == serial; });
    for (const Pair& p : gone) {
        if (p.sa == serial)
            deliverTo(p.ib, p.sb, p.ia, p.sa, false);
        else
            deliverTo(p.ia, p.sa, p.ib, p.sb, false);
    }

    Entry& e = entries_[index];  // handlers may have added areas: look it up again
    if (e.proxy >= 0) tree_.DestroyProxy(e.proxy);
    e.proxy = -1;
    e.area = nullptr;
    e.live = false;
    e.usable = false;
    e.body = nullptr;
    area->slot_ = -1;
    freeEntries_.push_back(index);
    --areaCount_;
}

ContactSystem::Entry* ContactSystem::entryOf(const TriggerArea& area) {
    if (area.slot_ < 0 || static_cast<std::size_t>(area.slot_) >= entries_.size()) return nullptr;
    Entry& e = entries_[static_cast<std::size_t>(area.slot_)];
    return e.area == &area ? &e : nullptr;
}

const ContactSystem::Entry* ContactSystem::entryOf(const TriggerArea& area) const {
    return const_cast<ContactSystem*>(this)->entryOf(area);
}

// --- bringing areas up to date -----------------------------------------------------------

bool ContactSystem::placementChanged(Entry& e, bool& linksChanged) {
    bool changed = false;
    std::size_t i = 0;
    for (const Transform* t = &e.area->transform(); t; t = t->parent(), ++i) {
        const Link now{t, t->localPosition(), t->localRotationZ(), t->localScale()};
        if (i >= e.chain.size()) {
            e.chain.push_back(now);
            changed = linksChanged = true;
            continue;
        }
        Link& was = e.chain[i];
        if (was.transform != t) {
            was = now;
            changed = linksChanged = true;
        } else if (!(was.position == now.position) || was.rotation != now.rotation ||
                   !(was.scale == now.scale)) {
            was = now;
            changed = true;
        }
    }
    if (i != e.chain.size()) {
        e.chain.resize(i);
        changed = linksChanged = true;
    }
    return changed;
}

void ContactSystem::findBody(Entry& e) {
    e.body = nullptr;
    for (const Link& l : e.chain) {
        const GameObject* o = &l.transform->gameObject();
        for (const MovingBody* b : bodies_)
            if (&b->gameObject() == o && !b->isDestroyed()) {
                e.body = o;
                break;
            }
        if (e.body) break;
    }
    e.moving = e.body != nullptr;
    e.bodiesVersion = bodiesVersion_;
}

void ContactSystem::markUnusable(Entry& e, std::string why) {
    e.usable = false;
    if (e.proxy >= 0) {
        tree_.DestroyProxy(e.proxy);
        e.proxy = -1;
    }
    if (e.reported) return;
    e.reported = true;
    world_.log().write("Trigger area on \"" + e.area->gameObject().path() + "\" (" +
                       std::string(e.area->typeName()) + ") is skipped: it " + why);
}

void ContactSystem::rebuildWorldShape(Entry& e) {
    if (!e.problem.empty()) return markUnusable(e, e.problem);
    const Affine m = e.area->transform().localToWorld();
    const float det = m.a * m.d - m.b * m.c;
    if (!finite(m) || !std::isfinite(det) || det == 0.0f)
        return markUnusable(e, "is placed with a scale of 0 or a position that is not a number");

    e.pieces.resize(e.local.size());
    e.pieceBoxes.resize(e.local.size());
    b2AABB box;
    box.lowerBound = {INFINITY, INFINITY};
    box.upperBound = {-INFINITY, -INFINITY};
    for (std::size_t k = 0; k < e.local.size(); ++k) {
        const ConvexPiece& lp = e.local[k];
        b2PolygonShape& s = e.pieces[k];
        s.m_radius = 0.0f;  // exact outlines: areas touch when their edges meet
        s.m_count = lp.count;
        b2Vec2 sum{0, 0};
        for (int i = 0; i < lp.count; ++i) {
            // A mirrored placement turns the corners clockwise: read them backwards.
            const int from = det > 0 ? i : lp.count - 1 - i;
            s.m_vertices[i] = toB2(m.apply(lp.corners[static_cast<std::size_t>(from)]));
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
            if (!(len > 0.0f)) return markUnusable(e, "has corners that meet where it is placed");
            s.m_normals[i] = {edge.y / len, -edge.x / len};
            twiceArea += b2Cross(p, q);
            pb.lowerBound = b2Min(pb.lowerBound, p);
            pb.upperBound = b2Max(pb.upperBound, p);
        }
        if (!(twiceArea > 0.0f)) return markUnusable(e, "encloses no area where it is placed");
        e.pieceBoxes[k] = pb;
        box.Combine(pb);
    }
    if (e.local.empty()) return markUnusable(e, "has no outline");

    const b2Vec2 oldCentre = e.box.GetCenter();
    e.box = box;
    e.usable = true;
    e.reported = false;
    if (e.proxy < 0)
        e.proxy = tree_.CreateProxy(box, reinterpret_cast<void*>(static_cast<std::uintptr_t>(&e - entries_.data())));
    else
        tree_.MoveProxy(e.proxy, box, box.GetCenter() - oldCentre);
}

void ContactSystem::refresh(Entry& e) {
    if (!e.area) return;
    TriggerArea& a = *e.area;
    e.live = a.isActiveAndEnabled();
    if (!e.live) return;
    bool linksChanged = false;
    bool dirty = placementChanged(e, linksChanged);
    if (!e.shapeRead || e.shapeVersion != a.shapeVersion()) {
        e.local.clear();
        e.problem = a.localPieces(e.local);
        e.shapeVersion = a.shapeVersion();
        e.shapeRead = true;
        e.reported = false;
        dirty = true;
    }
    if (linksChanged || e.bodiesVersion != bodiesVersion_) findBody(e);
    if (dirty) rebuildWorldShape(e);
}

void ContactSystem::refresh() {
    for (Entry& e : entries_) refresh(e);
}

// --- the pass ----------------------------------------------------------------------------

bool ContactSystem::testPair(const Entry& a, const Entry& b) const {
    static const b2Transform xf = identity();
    for (std::size_t i = 0; i < a.pieces.size(); ++i)
        for (std::size_t j = 0; j < b.pieces.size(); ++j)
            if (b2TestOverlap(a.pieceBoxes[i], b.pieceBoxes[j]) &&
                b2TestOverlap(&a.pieces[i], 0, &b.pieces[j], 0, xf, xf))
                return true;
    return false;
}

void ContactSystem::collect() {
    found_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.area || !e.live || !e.usable || !e.moving) continue;
        hits_.clear();
        Hits hits{tree_, hits_};
        tree_.Query(&hits, e.box);
        for (const std::int32_t j : hits_) {
            if (static_cast<std::size_t>(j) == i) continue;
            const Entry& o = entries_[static_cast<std::size_t>(j)];
            if (!o.area || !o.live || !o.usable) continue;
            if (o.moving && o.serial < e.serial) continue;  // found from the other side
            if (&o.area->gameObject() == &e.area->gameObject()) continue;
            if (o.moving && o.body == e.body) continue;     // parts of one body
            if (!testPair(e, o)) continue;
            const bool first = e.serial < o.serial;
            const Entry& a = first ? e : o;
            const Entry& b = first ? o : e;
            found_.push_back({a.serial, b.serial, a.area->enableCount(), b.area->enableCount(),
                              static_cast<std::uint32_t>(&a - entries_.data()),
                              static_cast<std::uint32_t>(&b - entries_.data())});
        }
    }
    std::sort(found_.begin(), found_.end());

    ends_.clear();
    begins_.clear();
    std::size_t i = 0, j = 0;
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
    return index < entries_.size() && entries_[index].area && entries_[index].serial == serial;
}

void ContactSystem::deliver(const Pair& p, bool begin) {
    if (!alive(p.ia, p.sa) || !alive(p.ib, p.sb)) return;
    if (!deliverTo(p.ia, p.sa, p.ib, p.sb, begin)) return;
    deliverTo(p.ib, p.sb, p.ia, p.sa, begin);
}

bool ContactSystem::deliverTo(std::uint32_t own, std::uint64_t ownSerial, std::uint32_t other,
                              std::uint64_t otherSerial, bool begin) {
    if (!alive(own, ownSerial) || !alive(other, otherSerial)) return false;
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
    probe.lowerBound = probe.upperBound = p;
    std::vector<std::int32_t>& hits = queryHits_;
    hits.clear();
    Hits collector{tree_, hits};
    tree_.Query(&collector, probe);
    std::sort(hits.begin(), hits.end(), [this](std::int32_t a, std::int32_t b) {
        return entries_[static_cast<std::size_t>(a)].serial < entries_[static_cast<std::size_t>(b)].serial;
    });
    static const b2Transform xf = identity();
    for (const std::int32_t j : hits) {
        const Entry& e = entries_[static_cast<std::size_t>(j)];
        if (!e.area || !e.live || !e.usable) continue;
        for (std::size_t k = 0; k < e.pieces.size(); ++k)
            if (e.pieces[k].TestPoint(xf, p)) {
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
    refresh(*ea);
    refresh(*eb);
    return ea->live && ea->usable && eb->live && eb->usable && testPair(*ea, *eb);
}

bool ContactSystem::touching(const TriggerArea& a, const TriggerArea& b) const {
    const Entry* ea = entryOf(a);
    const Entry* eb = entryOf(b);
    if (!ea || !eb) return false;
    const std::uint64_t lo = std::min(ea->serial, eb->serial);
    const std::uint64_t hi = std::max(ea->serial, eb->serial);
    for (const Pair& p : contacts_)
        if (p.sa == lo && p.sb == hi) return true;
    return false;
}

bool ContactSystem::onMovingBody(const TriggerArea& area) const {
    const Entry* e = entryOf(area);
    return e && e->moving;
}

}  // namespace eng
