/*
 * Animates properties of game objects, pictures and canvas groups, with the tweens packed in one
 * array that step() walks. make() gives a tween a slot, and handles reach it by slot and
 * generation, so it can move within the array while stale handles stop matching. step() moves
 * plain running tweens on a quick path and sends the others through advance(), which deals with
 * delays, loops, sequences and completion. kill() only marks a tween dead, and compact() closes
 * the gaps when no walk is under way. Tweens of one target form a linked list found through
 * byTarget_.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"

namespace eng {
namespace {

// Brings an angle into -180 to 180, so a turn takes the short way: 270 becomes -90. fmod leaves
// less than a full turn in either direction, so one correction is enough.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// Zero and negative times both become 0 ticks, so no delay or length goes below zero.
Ticks toTicks(float seconds) {
    return seconds > 0 ? secondsToTicks(seconds) : 0;
}

// The property alone tells what the untyped target really is, so the casts must agree with those
// in store(). Whatever is neither a transform property nor GroupAlpha is taken as a Picture;
// appendStep() turns sequences away before asking.
LifeWatch watchOf(TweenProperty p, void* target) {
    if (!target) return {};
    if (onTransform(p)) return static_cast<GameObject*>(target)->lifeWatch();
    if (p == TweenProperty::GroupAlpha) return static_cast<CanvasGroup*>(target)->lifeWatch();
    return static_cast<Picture*>(target)->lifeWatch();
}

}  // namespace

TweenSystem& tweens(World& world) {
    return world.system<TweenSystem>();
}

TweenSystem::TweenSystem(World& world) : world_(&world) {
    tweens_.reserve(256);
    slotOf_.reserve(256);
    slots_.reserve(256);
    links_.reserve(256);
    freeSlots_.reserve(256);
    callbacks_.reserve(256);
    sequenceSteps_.reserve(256);
}

TweenSystem::~TweenSystem() = default;

void TweenSystem::log(std::string_view line) const {
    world_->log().write(std::string(line));
}

// --- properties ----------------------------------------------------------------------

namespace {
// The target must be of the type that belongs to the property: a GameObject for the transform,
// otherwise a Picture or CanvasGroup. Properties with a single number take it from v.x and ignore
// the rest.
[[gnu::always_inline]] inline void store(TweenProperty p, void* target, Vec3 v) {
    switch (p) {
        case TweenProperty::Position:
        case TweenProperty::Jump:
            static_cast<GameObject*>(target)->transform().setPosition(v);
            return;
        case TweenProperty::LocalPosition:
            static_cast<GameObject*>(target)->transform().setLocalPosition(v);
            return;
        case TweenProperty::PositionX:
        case TweenProperty::PositionY: {
            Transform& tr = static_cast<GameObject*>(target)->transform();
            // The position is read afresh on each write and only one axis replaced, so another
            // tween can drive the other axis at the same time.
            Vec3 pos = tr.position();
            (p == TweenProperty::PositionX ? pos.x : pos.y) = v.x;
            tr.setPosition(pos);
            return;
        }
        case TweenProperty::LocalPositionX:
        case TweenProperty::LocalPositionY: {
            Transform& tr = static_cast<GameObject*>(target)->transform();
            Vec3 pos = tr.localPosition();
            (p == TweenProperty::LocalPositionX ? pos.x : pos.y) = v.x;
            tr.setLocalPosition(pos);
            return;
        }
        case TweenProperty::Rotation:
            static_cast<GameObject*>(target)->transform().setRotationZ(v.x);
            return;
        case TweenProperty::LocalRotation:
            static_cast<GameObject*>(target)->transform().setLocalRotationZ(v.x);
            return;
        case TweenProperty::Scale:
            static_cast<GameObject*>(target)->transform().setLocalScale(v);
            return;
        case TweenProperty::PictureAlpha:
            static_cast<Picture*>(target)->color.a = v.x;
            return;
        case TweenProperty::GroupAlpha:
            static_cast<CanvasGroup*>(target)->alpha = v.x;
            return;
        case TweenProperty::FillAmount:
            // Back and elastic curves leave the range of 0 to 1 on the way, which a fill must not
            // follow.
            static_cast<Picture*>(target)->fillAmount = std::clamp(v.x, 0.0f, 1.0f);
            return;
        case TweenProperty::Sequence:
            return;
    }
}
}  // namespace

// The quick path's write: each property works out only the components it needs.
[[gnu::always_inline]] inline void TweenSystem::storeEased(const Tween& t, float k) {
    // Worked out up front for the properties that hold one number; those that need the whole
    // vector compute it in their own case.
    const float x = t.from.x + t.delta.x * k;
    switch (t.property) {
        case TweenProperty::LocalPosition:
            static_cast<GameObject*>(t.target)->transform().setLocalPosition(t.from + t.delta * k);
            return;
        case TweenProperty::Scale:
            static_cast<GameObject*>(t.target)->transform().setLocalScale(t.from + t.delta * k);
            return;
        case TweenProperty::LocalPositionX: {
            Transform& tr = static_cast<GameObject*>(t.target)->transform();
            Vec3 p = tr.localPosition();
            p.x = x;
            tr.setLocalPosition(p);
            return;
        }
        case TweenProperty::LocalPositionY: {
            Transform& tr = static_cast<GameObject*>(t.target)->transform();
            Vec3 p = tr.localPosition();
            p.y = x;
            tr.setLocalPosition(p);
            return;
        }
        case TweenProperty::LocalRotation:
            static_cast<GameObject*>(t.target)->transform().setLocalRotationZ(x);
            return;
        case TweenProperty::PictureAlpha:
            static_cast<Picture*>(t.target)->color.a = x;
            return;
        case TweenProperty::GroupAlpha:
            static_cast<CanvasGroup*>(t.target)->alpha = x;
            return;
        case TweenProperty::FillAmount:
            static_cast<Picture*>(t.target)->fillAmount = std::clamp(x, 0.0f, 1.0f);
            return;
        default:
            // World-space properties land here. Jump does not, because refreshFast() keeps it off
            // the quick path, and this write would leave out its arc.
            store(t.property, t.target, t.from + t.delta * k);
            return;
    }
}

void TweenSystem::writeProperty(TweenProperty p, void* target, Vec3 v) {
    store(p, target, v);
}

// The counterpart of store(): single numbers come back in x with y and z at 0, so begin() can
// subtract start from end in the same way for each property.
Vec3 TweenSystem::readProperty(TweenProperty p, const void* target) {
    switch (p) {
        case TweenProperty::Position:
        case TweenProperty::Jump:
            return static_cast<const GameObject*>(target)->transform().position();
        case TweenProperty::LocalPosition:
            return static_cast<const GameObject*>(target)->transform().localPosition();
        case TweenProperty::PositionX:
            return {static_cast<const GameObject*>(target)->transform().position().x, 0, 0};
        case TweenProperty::PositionY:
            return {static_cast<const GameObject*>(target)->transform().position().y, 0, 0};
        case TweenProperty::LocalPositionX:
            return {static_cast<const GameObject*>(target)->transform().localPosition().x, 0, 0};
        case TweenProperty::LocalPositionY:
            return {static_cast<const GameObject*>(target)->transform().localPosition().y, 0, 0};
        case TweenProperty::Rotation:
            return {static_cast<const GameObject*>(target)->transform().rotationZ(), 0, 0};
        case TweenProperty::LocalRotation:
            return {static_cast<const GameObject*>(target)->transform().localRotationZ(), 0, 0};
        case TweenProperty::Scale:
            return static_cast<const GameObject*>(target)->transform().localScale();
        case TweenProperty::PictureAlpha:
            return {static_cast<const Picture*>(target)->color.a, 0, 0};
        case TweenProperty::GroupAlpha:
            return {static_cast<const CanvasGroup*>(target)->alpha, 0, 0};
        case TweenProperty::FillAmount:
            return {static_cast<const Picture*>(target)->fillAmount, 0, 0};
        case TweenProperty::Sequence:
            return {};
    }
    return {};
}

// Writes the value at eased progress e, where 0 is the start and 1 the end. The full path and
// sequence steps both come through here.
void TweenSystem::apply(const Tween& t, float e, float jumpHeight, int jumps) {
    Vec3 v = t.from + t.delta * e;
    if (t.property == TweenProperty::Jump && jumps > 0) {
        // f is the progress within the current hop, and 4f(1 - f) is a parabola that is 0 at both
        // ends and 1 in the middle. With 2 jumps and e = 0.25, f is 0.5 and the full height is
        // added; at e = 1, f falls back to 0 and the target lands on its end value.
        float f = e * static_cast<float>(jumps);
        f -= std::floor(f);
        v.y += jumpHeight * 4.0f * f * (1.0f - f);
    }
    store(t.property, t.target, v);
}

// Settles the start value and turns delta from the end value into end minus start. It must run
// once per tween, since a second run would take the difference for an end value; callers guard it
// with kStarted or fromRead. Running it only when motion starts lets it read the value left after
// the delay.
void TweenSystem::begin(Tween& t, bool hasFrom) {
    if (!hasFrom) t.from = readProperty(t.property, t.target);
    Vec3 to = t.delta;  // the end value until now
    // Rotations take the short way round: from 350 to 10 the raw difference is -340, wrapped to
    // 20, so the tween runs from 350 to 370.
    if (t.property == TweenProperty::Rotation || t.property == TweenProperty::LocalRotation)
        to.x = t.from.x + wrapDegrees(to.x - t.from.x);
    t.delta = to - t.from;
}

namespace {
// Where a run's progress starts, by a tween's flags: 1 going back, else 0.
template <std::uint8_t Reversed>
constexpr std::array<float, 256> kProgressBase = [] {
    // One entry for each value a flags byte can take, so the lookup needs no mask and no range
    // check.
    std::array<float, 256> base{};
    for (std::size_t f = 0; f < base.size(); ++f) base[f] = (f & Reversed) ? 1.0f : 0.0f;
    return base;
}();
}  // namespace

// base + e * step, the base read off the flags without a branch.
[[gnu::always_inline]] inline float TweenSystem::progressOf(const Tween& t, std::int32_t e) {
    // A forward run of 100 ticks gives 0.25 at e = 25. A run going back must give 0.75 there,
    // which needs a negative step beside the base of 1, so the flag and the sign of step have to
    // change together.
    return kProgressBase<kReversed>[t.flags] + static_cast<float>(e) * t.step;
}

// --- the pool ------------------------------------------------------------------------

void TweenSystem::compact() {
    // Tweens before the first removed one stay where they are.
    std::size_t w = 0;
    while (w < tweens_.size() && !tweens_[w].has(kDead)) ++w;
    // Slides each remaining tween down over the dead ones, keeping their order. With A, dead, C
    // the tween C moves to index 1. Not to be run in the middle of step(), whose walk relies on
    // tweens staying at their index.
    for (std::size_t i = w; i < tweens_.size(); ++i) {
        if (tweens_[i].has(kDead)) continue;
        tweens_[w] = tweens_[i];
        slotOf_[w] = slotOf_[i];
        // Handles and links hold slot numbers, so this index is all that must follow the tween to
        // its new place.
        slots_[slotOf_[w]].index = static_cast<std::uint32_t>(w);
        ++w;
    }
    tweens_.resize(w);
    slotOf_.resize(w);
    ENG_ASSERT(tweens_.size() == live_);  // every tween left is a live slot's
    dead_ = 0;
}

// The gate for handles: a slot that is free, or was given to a later tween, fails on used or on
// the generation and yields nullptr. The pointer holds only until tweens_ grows or is compacted.
TweenSystem::Tween* TweenSystem::live(std::uint32_t slot, std::uint32_t gen) {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return (s.used && s.generation == gen) ? &tweens_[s.index] : nullptr;
}

const TweenSystem::Tween* TweenSystem::live(std::uint32_t slot, std::uint32_t gen) const {
    return const_cast<TweenSystem*>(this)->live(slot, gen);
}

// Puts the slot at the front of its target's list. The tween must already be in tweens_ with its
// target set, and head is a reference into the index's table, so nothing may be added to the index
// while it is in use.
void TweenSystem::link(std::uint32_t slot) {
    std::uint32_t& head = byTarget_.findOrAdd(at(slot).target);
    links_[slot] = {kNone, head};
    if (head != kNone) links_[head].prev = slot;
    head = slot;
}

void TweenSystem::unlink(std::uint32_t slot) {
    Link& l = links_[slot];
    const void* target = at(slot).target;
    // A sequence has no target until its first tween is appended, and so is in no list.
    if (!target) return;
    if (l.prev != kNone) {
        // Without a previous entry this slot is the head, and the index itself has to be changed.
        // When the last tween goes, the head becomes kNone and the entry stays.
        links_[l.prev].next = l.next;
    } else if (std::uint32_t* head = byTarget_.find(target)) {
        *head = l.next;
    }
    if (l.next != kNone) links_[l.next].prev = l.prev;
    l = Link{};
}

// Decides how step() may move the tween and stores the answer as one code. The quick path does not
// look at the pause, unscaled or dead flags, so a change to those, to the start or to the ease
// must be followed by a call here or by setting kQuickNo.
void TweenSystem::refreshFast(Tween& t) {
    // Set first, so that the early return leaves the tween on the full path. Unscaled tweens are
    // kept off because the quick path adds scaled ticks for all; Jump needs its arc, and a run
    // without length has no progress to step through.
    t.quick = kQuickNo;
    if (t.has(kDead) || !t.has(kStarted) || t.has(kPaused) || t.has(kUnscaled) || t.duration <= 0 ||
        t.property == TweenProperty::Sequence || t.property == TweenProperty::Jump)
        return;
    // From here on the tween is at least on the general quick path; the returns below leave it
    // there, for other eases and for properties without a code of their own.
    t.quick = kQuickGeneral;
    if (t.ease != Ease::Linear && t.ease != Ease::OutQuad) return;
    QuickValue v;
    switch (t.property) {
        case TweenProperty::LocalPosition:
            v = QuickValue::LocalPosition;
            break;
        case TweenProperty::Scale:
            v = QuickValue::Scale;
            break;
        case TweenProperty::LocalPositionX:
            v = QuickValue::LocalPositionX;
            break;
        case TweenProperty::LocalPositionY:
            v = QuickValue::LocalPositionY;
            break;
        case TweenProperty::LocalRotation:
            v = QuickValue::LocalRotation;
            break;
        case TweenProperty::PictureAlpha:
            v = QuickValue::PictureAlpha;
            break;
        case TweenProperty::GroupAlpha:
            v = QuickValue::GroupAlpha;
            break;
        case TweenProperty::FillAmount:
            v = QuickValue::FillAmount;
            break;
        default:
            return;
    }
    t.quick = quickCode(v, t.ease == Ease::OutQuad);
}

// Takes a tween out of use: its handles go stale at once and its callback is dropped without being
// called. The tween itself stays in the array, marked dead, so that a walk in progress is not
// shifted. Pass detach = false only when the target's list has already been emptied.
void TweenSystem::kill(std::uint32_t slot, bool detach) {
    Slot& s = slots_[slot];
    if (!s.used) return;
    // Unlinking comes before the slot is reset, since it reaches the tween, and so its target,
    // through the slot.
    if (detach)
        unlink(slot);
    else
        links_[slot] = Link{};
    Tween& t = tweens_[s.index];
    t.set(kDead, true);
    t.quick = kQuickNo;
    if (s.hasCallback) callbacks_[slot] = nullptr;
    s.hasCallback = false;
    if (t.property == TweenProperty::Sequence) sequenceSteps_[slot].clear();
    s.used = false;
    s.index = kNone;
    // Handles keep the generation they were made with, so raising it here cuts them all off, even
    // after the slot is used again.
    ++s.generation;
    ENG_ASSERT(s.generation != 0);  // a wrapped generation would let old handles reach a new tween
    freeSlots_.push_back(slot);     // capacity kept at the number of slots
    --live_;
    ++dead_;
}

// Changes the loop count, possibly in the middle of a run. The run in progress keeps its
// direction; the new flags are read when it ends.
void TweenSystem::setLoopMode(std::uint32_t slot, int loops, bool pingPong) {
    Slot& s = slots_[slot];
    Tween& t = at(slot);
    const bool wasEndless = s.loops < 0;
    // Any negative count means endless and 0 is raised to 1, so a counted tween has at least one
    // run.
    s.loops = loops < 0 ? -1 : std::max(loops, 1);
    const bool endless = s.loops < 0;
    // Endless loops count runs done only odd or even, in the tween.
    if (wasEndless && !endless) s.loopsDone = t.has(kOdd) ? 1 : 0;
    // The other way round, the count is reduced to its parity: after 3 finished runs kOdd is set,
    // which is all that a ping-pong needs to choose its next direction.
    if (!wasEndless && endless) t.set(kOdd, (s.loopsDone & 1) != 0);
    t.set(kEndless, endless);
    t.set(kPingPong, pingPong);
}

// The callback is moved out and the tween killed before it is called, so the callback finds the
// handle no longer running and may start or stop tweens. It can make the arrays grow, so callers
// must not use earlier references afterwards.
void TweenSystem::finish(std::uint32_t slot) {
    std::function<void()> done;
    if (slots_[slot].hasCallback) done = std::move(callbacks_[slot]);
    kill(slot);
    if (done) done();
}

// Creates a tween that has not started: its delay, start value and the rest are set through the
// handle, and the first advance() after the delay calls begin(). An empty target gives an empty
// handle, on which the setters do nothing.
TweenHandle TweenSystem::make(TweenProperty property, void* target, Vec3 end, float duration) {
    if (!target && property != TweenProperty::Sequence) {
        log("Tween not started: its target is empty");
        return {};
    }
    // Compacts once at least a quarter of the array is dead, so 25 of 100 but not 24. Never during
    // a step, when the walk depends on the indexes.
    if (!stepping_ && dead_ > 0 && dead_ * 4 >= tweens_.size()) compact();
    std::uint32_t slot;
    if (freeSlots_.empty()) {
        // A slot number indexes all four of these arrays, so they must grow together.
        slots_.emplace_back();
        links_.emplace_back();
        callbacks_.emplace_back();
        sequenceSteps_.emplace_back();
        // Keeps room for every slot, so that kill() and stopKey() can give slots back without
        // allocating.
        if (freeSlots_.capacity() < slots_.capacity()) freeSlots_.reserve(slots_.capacity());
        slot = static_cast<std::uint32_t>(slots_.size() - 1);
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Slot& s = slots_[slot];
    ENG_ASSERT(!s.used);  // a free slot holds no tween
    // The slot is reset to its defaults except for the generation, which has to survive or handles
    // to the former tween could match the new one.
    const std::uint32_t gen = s.generation;
    s = Slot{};
    s.generation = gen;
    s.used = true;
    s.index = static_cast<std::uint32_t>(tweens_.size());

    Ticks ticks = toTicks(duration);
    // Cut before the value is narrowed to 32 bits below.
    if (ticks > kMaxDurationTicks) {
        log("Tween duration cut to " + std::to_string(ticksToSeconds(kMaxDurationTicks)) + " s");
        ticks = kMaxDurationTicks;
    }
    Tween& t = tweens_.emplace_back();
    t.target = target;
    t.delta = end;  // the end value, turned into end - start when the tween starts moving
    t.duration = static_cast<std::int32_t>(ticks);
    // The share of a run that one tick covers, stored so that moving a tween costs a
    // multiplication and no division. A run without length gets 0 to avoid dividing by zero.
    t.step = ticks > 0 ? 1.0f / static_cast<float>(ticks) : 0.0f;
    t.property = property;
    slotOf_.push_back(slot);
    // Only now, as link() reads the target through the slot and the tween just added.
    if (target) link(slot);
    ++live_;
    return TweenHandle(this, slot, gen);
}

TweenHandle TweenSystem::tween(TweenProperty property, void* target, Vec3 end, float duration) {
    return make(property, target, end, duration);
}

// The starters from here on only choose the property and pack the end value. Single numbers go
// into x with zeros beside them, the layout that store() and readProperty() use.
TweenHandle TweenSystem::move(GameObject& o, Vec3 to, float d) {
    return make(TweenProperty::Position, &o, to, d);
}
TweenHandle TweenSystem::moveLocal(GameObject& o, Vec3 to, float d) {
    return make(TweenProperty::LocalPosition, &o, to, d);
}
TweenHandle TweenSystem::moveX(GameObject& o, float x, float d) {
    return make(TweenProperty::PositionX, &o, {x, 0, 0}, d);
}
TweenHandle TweenSystem::moveY(GameObject& o, float y, float d) {
    return make(TweenProperty::PositionY, &o, {y, 0, 0}, d);
}
TweenHandle TweenSystem::moveLocalX(GameObject& o, float x, float d) {
    return make(TweenProperty::LocalPositionX, &o, {x, 0, 0}, d);
}
TweenHandle TweenSystem::moveLocalY(GameObject& o, float y, float d) {
    return make(TweenProperty::LocalPositionY, &o, {y, 0, 0}, d);
}
TweenHandle TweenSystem::rotate(GameObject& o, float deg, float d) {
    return make(TweenProperty::Rotation, &o, {deg, 0, 0}, d);
}
TweenHandle TweenSystem::rotateLocal(GameObject& o, float deg, float d) {
    return make(TweenProperty::LocalRotation, &o, {deg, 0, 0}, d);
}
TweenHandle TweenSystem::scale(GameObject& o, Vec3 to, float d) {
    return make(TweenProperty::Scale, &o, to, d);
}
TweenHandle TweenSystem::jump(GameObject& o, Vec3 to, float height, int jumps, float d) {
    TweenHandle h = make(TweenProperty::Jump, &o, to, d);
    h.setJump(height, jumps);
    return h;
}
TweenHandle TweenSystem::fade(Picture& p, float alpha, float d) {
    return make(TweenProperty::PictureAlpha, &p, {alpha, 0, 0}, d);
}
TweenHandle TweenSystem::fade(CanvasGroup& g, float alpha, float d) {
    return make(TweenProperty::GroupAlpha, &g, {alpha, 0, 0}, d);
}
TweenHandle TweenSystem::fill(Picture& p, float amount, float d) {
    return make(TweenProperty::FillAmount, &p, {amount, 0, 0}, d);
}
// Starts with no target and no length: each append adds to the length, and the first tween
// appended lends its target.
TweenHandle TweenSystem::sequence() {
    return make(TweenProperty::Sequence, nullptr, {}, 0);
}

// --- sequences -----------------------------------------------------------------------

namespace {
// Added in the Ticks type and capped at 2^30, so the result fits the 32-bit duration however much
// is appended.
std::int32_t addTicks(std::int32_t a, Ticks b) {
    return static_cast<std::int32_t>(std::min<Ticks>(a + b, Ticks{1} << 30));
}
}  // namespace

// A pause only takes up time: advanceSequence() skips it, but the next step begins later. After
// 300 ticks of steps, a pause of 200 makes the next one begin at 500.
void TweenSystem::appendPause(std::uint32_t seqSlot, Ticks length) {
    Tween& seq = at(seqSlot);
    SequenceStep step;
    step.begin = seq.duration;
    step.length = length;
    seq.duration = addTicks(seq.duration, length);
    sequenceSteps_[seqSlot].push_back(std::move(step));
}

// Copies a waiting tween into the sequence as a step and then kills the original, so its handle
// goes stale. The delay, start value and jump settings come along; its loops and its completion
// callback do not.
void TweenSystem::appendStep(std::uint32_t seqSlot, std::uint32_t tweenSlot) {
    Tween& seq = at(seqSlot);
    const Tween& tw = at(tweenSlot);
    const Slot& ts = slots_[tweenSlot];
    // Once a tween has started, its delta is a difference and no longer an end value, and begin()
    // would convert it a second time for the step.
    if (tw.has(kStarted) || tw.property == TweenProperty::Sequence) {
        log("Tween not added to the sequence: it is already moving, or is a sequence");
        return;
    }
    SequenceStep step;
    // The tween's own delay becomes a gap in the sequence: at 300 ticks, a delay of 50 and a
    // length of 100 give a begin of 350 and a new duration of 450.
    step.begin = addTicks(seq.duration, ts.delay);
    step.length = tw.duration;
    step.motion = tw;
    step.jumpHeight = ts.jumpHeight;
    step.jumps = ts.jumps;
    step.hasFrom = ts.hasFrom;
    // The original tween leaves its target's list below, so destroying the target does not reach
    // this step. The watch is how advanceSequence() finds out.
    step.alive = watchOf(tw.property, tw.target);
    step.isPause = false;
    seq.duration = addTicks(static_cast<std::int32_t>(step.begin), step.length);
    sequenceSteps_[seqSlot].push_back(std::move(step));
    // The sequence belongs to the target of its first tween (for pause/resume/stop).
    if (!seq.target) {
        seq.target = tw.target;
        link(seqSlot);
    }
    // Last, because tw and ts still refer to the tween and its slot until here.
    kill(tweenSlot);
}

// Brings the steps to position pos, in ticks from the start of the sequence. It may kill the
// sequence, so callers check that the slot is still used before going on with it.
void TweenSystem::advanceSequence(std::uint32_t slot, Ticks pos, bool reversed) {
    auto& steps = sequenceSteps_[slot];
    const std::size_t n = steps.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Backwards the steps are visited last to first, so that where several change the same
        // property, the earliest one writes last and its value stands.
        SequenceStep& s = steps[reversed ? n - 1 - k : k];
        if (s.isPause) continue;
        // Steps are stored in order of their begin, so none after this one has been reached
        // either.
        if (!reversed && pos < s.begin) break;
        // A step that never began has changed nothing, so there is nothing to take back.
        if (reversed && !s.fromRead) continue;
        if (s.alive.expired()) {
            kill(slot);  // a step's target is gone: drop the whole sequence
            return;
        }
        // The start value is read only when the step is first reached, after the steps before it
        // have been written. Two moves of one object therefore follow on from each other, even if
        // both fall within a single frame. Later loops reuse the same start.
        if (!s.fromRead) {
            begin(s.motion, s.hasFrom);
            s.fromRead = true;
        }
        // Progress within the step, clamped: with a begin of 350 and a length of 100, position 400
        // gives 0.5 and anything before 350 gives 0. A step without length jumps straight from 0
        // to 1.
        float t = 1.0f;
        if (s.length > 0)
            t = static_cast<float>(std::clamp(
                static_cast<double>(pos - s.begin) / static_cast<double>(s.length), 0.0, 1.0));
        else
            t = pos >= s.begin ? 1.0f : 0.0f;
        // A step whose progress has not changed is not written again. Otherwise a finished step
        // would keep overwriting what a later one, or other code, does to the same property.
        if (t == s.lastT) continue;
        s.lastT = t;
        apply(s.motion, evaluate(s.motion.ease, t), s.jumpHeight, s.jumps);
    }
}

// --- the frame -----------------------------------------------------------------------

void TweenSystem::completeNow(std::uint32_t slot) {
    Slot& s = slots_[slot];
    Tween& t = at(slot);
    // Completed while still waiting: begin() has to run first, as delta holds the end value until
    // then.
    if (!t.has(kStarted)) {
        s.delay = 0;
        t.set(kStarted, true);
        begin(t, s.hasFrom);
    }
    // An endless tween is completed at the end of its current run: counted as the first run when
    // even and the second when odd, which is enough to tell the direction.
    if (s.loops < 0) s.loops = (t.has(kOdd) ? 1 : 0) + 1;
    s.loopsDone = s.loops;
    // Runs count from 0 and the odd ones go back. A ping-pong of 2 loops therefore ends on its
    // start value, and one of 3 on its end value.
    const bool lastReversed = t.has(kPingPong) && ((s.loops - 1) & 1);
    if (t.property == TweenProperty::Sequence) {
        advanceSequence(slot, lastReversed ? 0 : t.duration, lastReversed);
        if (!slots_[slot].used) return;  // dropped: a step's target is gone
    } else {
        // Writes the end of the run directly, without the easing, since the curves give exactly 0
        // and 1 there.
        apply(t, lastReversed ? 0.0f : 1.0f, s.jumpHeight, s.jumps);
    }
    finish(slot);
}

// The full path for one tween and one frame: delay, start, loop ends, then the write. It can
// complete the tween and run its callback, so tweens_ may have been reallocated when it returns.
void TweenSystem::advance(std::uint32_t slot, Ticks dt) {
    Slot& s = slots_[slot];
    Tween& t = at(slot);
    if (!t.has(kStarted)) {
        if (s.delay > dt) {
            s.delay -= dt;
            return;
        }
        // What is left after the delay goes into the motion: with a delay of 30 and a frame of 50,
        // the tween starts 20 ticks in.
        dt -= s.delay;
        s.delay = 0;
        t.set(kStarted, true);
        begin(t, s.hasFrom);
        // Having started, the tween may qualify for the quick path from the next step on.
        refreshFast(t);
    }
    Ticks e = t.elapsed + dt;
    if (e >= t.duration) {
        const bool endless = s.loops < 0;
        // How many runs end in this frame: with a duration of 100 and e = 250 it is 2. Without a
        // length, a counted tween uses up all its remaining runs at once, while an endless one
        // takes a single run per frame, as there is no length to divide by.
        Ticks passed;
        if (t.duration <= 0)
            passed = endless ? 1 : s.loops - s.loopsDone;
        else
            passed = e < 2 * Ticks{t.duration} ? 1 : e / t.duration;  // seldom more than one
        if (!endless && passed >= s.loops - s.loopsDone) {
            completeNow(slot);
            return;
        }
        if (t.property == TweenProperty::Sequence) {
            // Finish the run that just ended before the next one begins.
            advanceSequence(slot, t.reversed() ? 0 : t.duration, t.reversed());
            // The sequence was dropped because a step's target is gone; s and t no longer stand
            // for a live tween.
            if (!slots_[slot].used) return;
        }
        bool odd;
        if (endless) {
            // Only the parity is kept, so an endless tween has no counter that could overflow.
            odd = ((t.has(kOdd) ? 1 : 0) + passed) & 1;
            t.set(kOdd, odd);
        } else {
            s.loopsDone += static_cast<std::int32_t>(passed);
            odd = s.loopsDone & 1;
        }
        // The time left over is carried into the new run, here 250 - 200 = 50 ticks, so loops keep
        // their pace at any frame rate.
        e = t.duration > 0 ? e - passed * t.duration : 0;
        t.setReversed(t.has(kPingPong) && odd);
    }
    t.elapsed = static_cast<std::int32_t>(e);
    if (t.property == TweenProperty::Sequence) {
        // Going back, the position is counted from the end of the sequence. Each step applies its
        // own ease; that of the sequence is not used.
        advanceSequence(slot, t.reversed() ? t.duration - e : e, t.reversed());
        return;
    }
    // Going back: 1 - e/d; a run of no length is at its end (its start going back).
    const float p =
        t.duration > 0 ? progressOf(t, static_cast<std::int32_t>(e)) : (t.reversed() ? 0.0f : 1.0f);
    apply(t, evaluate(t.ease, p), s.jumpHeight, s.jumps);
}

// An endless tween at the end of its run, the next run starting this frame: wraps it round
// as advance() would. Gives the ticks into the new run, or -1 when the full path is needed.
std::int32_t TweenSystem::wrapEndless(Tween& t, std::int32_t e) {
    // A counted tween has to update loopsDone and may complete, which is left to advance().
    if (!t.has(kEndless)) return -1;
    const std::int32_t rest = e - t.duration;
    if (rest >= t.duration) return -1;  // more than one run in a frame
    // Nothing has been changed before this point. When -1 is returned, the tween is as it was and
    // advance() can work out the same frame from the old elapsed time. With a duration of 100 and
    // e = 130, rest is 30.
    t.flags ^= kOdd;
    t.setReversed(t.has(kPingPong) && t.has(kOdd));
    return rest;
}

// The quick path's write, the value and the easing fixed by the code.
template <std::uint8_t Code>
[[gnu::always_inline]] inline void TweenSystem::moveQuick(const Tween& t, float p) {
    // Undoes the layout of the codes: two per value, Linear first and OutQuad second. The fifth
    // offset after kQuickFirst, m = 5, stands for value 2 with OutQuad.
    constexpr int m = Code - kQuickFirst;
    constexpr auto value = static_cast<QuickValue>(m / 2);
    constexpr bool outQuad = (m & 1) != 0;
    // Linear or OutQuad, as evaluate() works them out.
    const float k = outQuad ? p * (2.0f - p) : p;
    const float x = t.from.x + t.delta.x * k;
    // The transform's fields are assigned directly here, while storeEased() goes through the
    // setters. Keep this in mind when changing what those setters do.
    if constexpr (value == QuickValue::LocalPosition)
        static_cast<GameObject*>(t.target)->transform().localPosition_ = t.from + t.delta * k;
    else if constexpr (value == QuickValue::Scale)
        static_cast<GameObject*>(t.target)->transform().localScale_ = t.from + t.delta * k;
    else if constexpr (value == QuickValue::LocalPositionX)
        static_cast<GameObject*>(t.target)->transform().localPosition_.x = x;
    else if constexpr (value == QuickValue::LocalPositionY)
        static_cast<GameObject*>(t.target)->transform().localPosition_.y = x;
    else if constexpr (value == QuickValue::LocalRotation)
        static_cast<GameObject*>(t.target)->transform().localRotationZ_ = x;
    else if constexpr (value == QuickValue::PictureAlpha)
        static_cast<Picture*>(t.target)->color.a = x;
    else if constexpr (value == QuickValue::GroupAlpha)
        static_cast<CanvasGroup*>(t.target)->alpha = x;
    else
        static_cast<Picture*>(t.target)->fillAmount = std::clamp(x, 0.0f, 1.0f);
}

// The step starts on a 64-byte cache line. It is the hottest loop of a frame, and its quick
// path is one jump per tween into the cases below: aligned, the loop and the jump's targets
// keep their place in the instruction cache whatever code is added before it in this file.
[[gnu::aligned(64)]] void TweenSystem::step(World& world) {
    // One frame never moves a tween by more than a long run (keeps the tick sums in range).
    const Ticks scaled = std::min(world.time().delta(), kMaxDurationTicks);
    // Unscaled tweens take this time instead, so they keep moving when the scaled delta is 0.
    const Ticks real = std::min(world.time().realDelta(), kMaxDurationTicks);
    const auto scaled32 = static_cast<std::int32_t>(scaled);
    // While this is set, make() and clear() leave dead tweens in place, so the indexes used by the
    // walk stay good.
    stepping_ = true;
    // Tweens made by callbacks during this step are added after the ones counted here and
    // move from the next frame on. Removed tweens stay in place until the end of the step.
    const std::size_t n = tweens_.size();
    // moving is a type that converts to true or false, so each call gets its own copy of the loop.
    // With no scaled time the quick path drops out, and only unscaled tweens can still advance.
    const auto run = [&](auto moving) {
        // Walks by pointer; fetched again after advance(), which may add tweens.
        Tween* end = tweens_.data() + n;
        for (Tween* it = tweens_.data(); it != end; ++it) {
            Tween& t = *it;
            const std::uint8_t code = t.quick;
            if (moving && code != kQuickNo) {
                // The common case: a plain tween in the middle of a run, or an endless one
                // starting its next run.
                std::int32_t e = t.elapsed + scaled32;
                // wrapEndless() is asked only when the run is over. If it answers -1, e is not
                // stored and the tween goes on to the full path below with its old elapsed time.
                if (e < t.duration || (e = wrapEndless(t, e)) >= 0) {
                    t.elapsed = e;
                    const float p = progressOf(t, e);
                    switch (code) {
// The continue belongs to the loop over the tweens. Leaving the switch with a break would drop
// into the full path and move the tween a second time.
#define ENG_QUICK(c)        \
    case c:                 \
        moveQuick<c>(t, p); \
        continue;
#define ENG_QUICK_VALUE(v)         \
    ENG_QUICK(kQuickFirst + (v)*2) \
    ENG_QUICK(kQuickFirst + (v)*2 + 1)
                        // One line for each value that refreshFast() can give a code. A new one
                        // needs a line here too, or its code would reach the unreachable default,
                        // which is undefined behaviour.
                        ENG_QUICK_VALUE(0)
                        ENG_QUICK_VALUE(1)
                        ENG_QUICK_VALUE(2)
                        ENG_QUICK_VALUE(3)
                        ENG_QUICK_VALUE(4)
                        ENG_QUICK_VALUE(5)
                        ENG_QUICK_VALUE(6)
                        ENG_QUICK_VALUE(7)
#undef ENG_QUICK_VALUE
#undef ENG_QUICK
                        case kQuickGeneral:
                            storeEased(t, evaluate(t.ease, p));
                            continue;
                        default:
                            __builtin_unreachable();
                    }
                }
            }
            // The quick path needs no such test, because killing or pausing a tween also sets its
            // code to kQuickNo.
            if (!t.has(kDead) && !t.has(kPaused)) {
                const Ticks dt = t.has(kUnscaled) ? real : scaled;
                if (dt > 0) {
                    // Kept as an index, since a callback may add tweens and reallocate the array,
                    // leaving it and end pointing into freed memory. No tween changes its index
                    // during the walk.
                    const std::size_t i = static_cast<std::size_t>(it - tweens_.data());
                    advance(slotOf_[i], dt);  // may run a completion that adds tweens
                    it = tweens_.data() + i;
                    end = tweens_.data() + n;
                }
            }
        }
    };
    if (scaled > 0)
        run(std::true_type{});
    else
        run(std::false_type{});
    // The walk is over, so tweens can be moved down now. Those added by callbacks are in the array
    // as well and are kept.
    if (dead_ > 0) compact();
    stepping_ = false;
}

// --- targets -------------------------------------------------------------------------

int TweenSystem::pauseKey(const void* key) {
    // Finds the tweens through the target's list, which includes sequences whose first tween had
    // this target.
    const std::uint32_t* head = byTarget_.find(key);
    if (!head) return 0;
    int n = 0;
    for (std::uint32_t s = *head; s != kNone; s = links_[s].next, ++n) {
        Tween& t = at(s);
        t.set(kPaused, true);
        // Needed beside the flag, because the quick path does not test for a pause.
        t.quick = kQuickNo;
    }
    return n;
}

int TweenSystem::resumeKey(const void* key) {
    const std::uint32_t* head = byTarget_.find(key);
    if (!head) return 0;
    int n = 0;
    for (std::uint32_t s = *head; s != kNone; s = links_[s].next, ++n) {
        Tween& t = at(s);
        t.set(kPaused, false);
        // After the flag is cleared, so that the new code takes the pause as over.
        refreshFast(t);
    }
    return n;
}

// Stops all tweens of a target without completing them; their values stay where they are and no
// callback is called. The target's entry remains in the index with an empty list.
int TweenSystem::stopKey(const void* key) {
    std::uint32_t* head = byTarget_.find(key);
    if (!head) return 0;
    // The whole list goes: emptied once instead of unlinked tween by tween.
    const Link* const links = links_.data();
    std::size_t n = 0;
    bool callbacks = false;
    for (std::uint32_t s = *head; s != kNone; s = links[s].next, ++n)
        callbacks = callbacks || slots_[s].hasCallback;
    if (callbacks) {
        // Letting a callback go may run code (what it holds going) that makes or stops
        // tweens: one tween at a time, as kill() does.
        for (std::uint32_t s = std::exchange(*head, kNone); s != kNone;) {
            // Read before the kill, which clears this slot's link.
            const std::uint32_t next = links_[s].next;
            // No unlinking: the head was emptied before the loop, so a tween made meanwhile for
            // this target starts a list of its own.
            kill(s, false);
            s = next;
        }
        return static_cast<int>(n);
    }
    // Else each tween removed as kill() does, with the arrays and the counts touched once
    // for them all.
    const std::size_t freeBefore = freeSlots_.size();
    freeSlots_.resize(freeBefore + n);  // (its capacity is the number of slots)
    std::uint32_t* freed = freeSlots_.data() + freeBefore;
    Link* const link = links_.data();
    Slot* const slots = slots_.data();
    Tween* const tweens = tweens_.data();
    // No callback is held here, so no outside code runs in this loop and the raw pointers taken
    // above stay valid. What is done to each slot has to match kill().
    for (std::uint32_t s = std::exchange(*head, kNone); s != kNone;) {
        Slot& slot = slots[s];
        ENG_ASSERT(slot.used && slot.index < tweens_.size());
        const std::uint32_t next = link[s].next;
        link[s] = Link{};
        Tween& t = tweens[slot.index];
        t.flags = static_cast<std::uint8_t>(t.flags | kDead);
        t.quick = kQuickNo;
        if (t.property == TweenProperty::Sequence) sequenceSteps_[s].clear();
        slot.used = false;
        slot.index = kNone;
        ++slot.generation;
        ENG_ASSERT(slot.generation != 0);
        *freed++ = s;
        s = next;
    }
    // n comes from the first walk; the list has not changed since, so it equals the number of
    // tweens marked here.
    live_ -= n;
    dead_ += n;
    return static_cast<int>(n);
}

// Counts waiting and paused tweens as well, but not steps inside a sequence: those count through
// the sequence, under the target of its first tween.
int TweenSystem::countOf(const void* target) const {
    const std::uint32_t* head = byTarget_.find(target);
    if (!head) return 0;
    int n = 0;
    for (std::uint32_t s = *head; s != kNone; s = links_[s].next) ++n;
    return n;
}

void TweenSystem::dropTarget(const void* key) {
    if (!byTarget_.find(key)) return;
    // Tweens first, then the entry, because stopKey() finds the list through it. Erasing keeps
    // addresses of destroyed targets from piling up in the index.
    stopKey(key);
    byTarget_.erase(key);
}

// Covers only the tweens on the object itself. Those on its Picture or CanvasGroup are listed
// under the component's address and go through the function below.
void TweenSystem::onObjectDestroyed(GameObject& object) {
    dropTarget(&object);
}

// The key must be the same address that make() was given, that of the Picture or CanvasGroup. The
// cast matters because a pointer to the Component base need not be equal to it.
void TweenSystem::onComponentDestroyed(Component& c) {
    if (auto* p = dynamic_cast<Picture*>(&c))
        dropTarget(p);
    else if (auto* g = dynamic_cast<CanvasGroup*>(&c))
        dropTarget(g);
}

// Kills without calling callbacks. Slots and their generations are kept, so handles from before
// stay stale. During a step, the removal is left to the end of step().
void TweenSystem::clear() {
    for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) kill(slot);
    if (!stepping_) compact();
}

// --- handles -------------------------------------------------------------------------

bool TweenHandle::isRunning() const {
    // True from creation until the tween completes or is stopped, so also during the delay and
    // while paused.
    return system_ && system_->live(slot_, gen_);
}

bool TweenHandle::isPaused() const {
    const auto* t = system_ ? system_->live(slot_, gen_) : nullptr;
    return t && t->has(TweenSystem::kPaused);
}

void TweenHandle::stop() {
    // The value stays where it stands and the completion callback is dropped uncalled; complete()
    // is the way to reach the end and run it.
    if (system_ && system_->live(slot_, gen_)) system_->kill(slot_);
}

void TweenHandle::pause() {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr) {
        t->set(TweenSystem::kPaused, true);
        t->quick = TweenSystem::kQuickNo;
    }
}

void TweenHandle::resume() {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr) {
        t->set(TweenSystem::kPaused, false);
        TweenSystem::refreshFast(*t);
    }
}

void TweenHandle::complete() {
    if (system_ && system_->live(slot_, gen_)) system_->completeNow(slot_);
}

// Like the other setters, does nothing on an empty or stale handle and still returns it, so a
// chain can follow a tween that was never started. Once the motion has begun, a new delay is
// ignored.
TweenHandle& TweenHandle::setDelay(float seconds) {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr;
        t && !t->has(TweenSystem::kStarted))
        system_->slots_[slot_].delay = toTicks(seconds);
    return *this;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr) {
        // Progress in time is kept, so changing the ease during a run makes the value jump to the
        // new curve.
        t->ease = ease;
        TweenSystem::refreshFast(*t);
    }
    return *this;
}

TweenHandle& TweenHandle::setLoops(int loops) {
    if (system_ && system_->live(slot_, gen_)) system_->setLoopMode(slot_, loops, false);
    return *this;
}

TweenHandle& TweenHandle::setLoopPingPong(int loops) {
    if (system_ && system_->live(slot_, gen_)) system_->setLoopMode(slot_, loops, true);
    return *this;
}

TweenHandle& TweenHandle::setOnComplete(std::function<void()> fn) {
    if (system_ && system_->live(slot_, gen_)) {
        // Tested before the move, which leaves fn unspecified. An empty function removes the
        // callback.
        system_->slots_[slot_].hasCallback = static_cast<bool>(fn);
        system_->callbacks_[slot_] = std::move(fn);
    }
    return *this;
}

TweenHandle& TweenHandle::setFrom(Vec3 from) {
    // Only before the start: afterwards delta is measured from the old start value, and changing
    // from alone would shift the end as well.
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr;
        t && !t->has(TweenSystem::kStarted)) {
        t->from = from;
        system_->slots_[slot_].hasFrom = true;
    }
    return *this;
}

TweenHandle& TweenHandle::setJump(float height, int jumps) {
    if (system_ && system_->live(slot_, gen_)) {
        auto& s = system_->slots_[slot_];
        s.jumpHeight = height;
        // Clamped to what the 16-bit field can hold; 0 jumps makes a plain move without an arc.
        s.jumps = static_cast<std::uint16_t>(std::clamp(jumps, 0, 0xffff));
    }
    return *this;
}

TweenHandle& TweenHandle::setUnscaled(bool on) {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr) {
        t->set(TweenSystem::kUnscaled, on);
        // Switches the tween between the quick path, which adds scaled ticks, and the full path,
        // which picks the clock per tween.
        TweenSystem::refreshFast(*t);
    }
    return *this;
}

TweenHandle& TweenHandle::appendInterval(float seconds) {
    auto* t = system_ ? system_->live(slot_, gen_) : nullptr;
    if (!t) return *this;
    // A sequence's steps and length are fixed once it plays, because its position and loops are
    // measured against that length.
    if (t->property != TweenProperty::Sequence || t->has(TweenSystem::kStarted)) {
        system_->log("Pause not added: the tween is not a sequence, or it is already playing");
        return *this;
    }
    system_->appendPause(slot_, toTicks(seconds));
    return *this;
}

TweenHandle& TweenHandle::append(TweenHandle tween) {
    auto* t = system_ ? system_->live(slot_, gen_) : nullptr;
    if (!t) return *this;
    // Slot numbers mean something only within their own system, so the owner is compared before
    // the slot is looked up.
    if (tween.system_ != system_ || !system_->live(tween.slot_, tween.gen_)) {
        system_->log("Tween not added to the sequence: it has finished or belongs elsewhere");
        return *this;
    }
    if (t->property != TweenProperty::Sequence || t->has(TweenSystem::kStarted)) {
        system_->log("Tween not added: the target is not a sequence, or it is already playing");
        return *this;
    }
    // On success the appended tween lives on only as a step, and its handle no longer reaches
    // anything.
    system_->appendStep(slot_, tween.slot_);
    return *this;
}

}  // namespace eng
