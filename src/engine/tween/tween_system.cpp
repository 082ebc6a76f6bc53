#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"

namespace eng {
namespace {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

Ticks toTicks(float seconds) { return seconds > 0 ? secondsToTicks(seconds) : 0; }

LifeWatch watchOf(TweenProperty p, void* target) {
    if (!target) return {};
    if (onTransform(p)) return static_cast<GameObject*>(target)->lifeWatch();
    if (p == TweenProperty::GroupAlpha) return static_cast<CanvasGroup*>(target)->lifeWatch();
    return static_cast<Picture*>(target)->lifeWatch();
}

}  // namespace

TweenSystem& tweens(World& world) { return world.system<TweenSystem>(); }

TweenSystem::TweenSystem(World& world) : world_(&world) {
    pool_.reserve(256);
    callbacks_.reserve(256);
    sequenceSteps_.reserve(256);
    order_.reserve(256);
    free_.reserve(256);
    byTarget_.reserve(256);
}

TweenSystem::~TweenSystem() = default;

void TweenSystem::log(std::string_view line) const { world_->log().write(std::string(line)); }

// --- properties ----------------------------------------------------------------------

namespace {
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
        case TweenProperty::PictureAlpha: static_cast<Picture*>(target)->color.a = v.x; return;
        case TweenProperty::GroupAlpha: static_cast<CanvasGroup*>(target)->alpha = v.x; return;
        case TweenProperty::FillAmount:
            static_cast<Picture*>(target)->fillAmount = std::clamp(v.x, 0.0f, 1.0f);
            return;
        case TweenProperty::Sequence: return;
    }
}
}  // namespace

void TweenSystem::writeProperty(TweenProperty p, void* target, Vec3 v) { store(p, target, v); }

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
        case TweenProperty::PictureAlpha: return {static_cast<const Picture*>(target)->color.a, 0, 0};
        case TweenProperty::GroupAlpha: return {static_cast<const CanvasGroup*>(target)->alpha, 0, 0};
        case TweenProperty::FillAmount: return {static_cast<const Picture*>(target)->fillAmount, 0, 0};
        case TweenProperty::Sequence: return {};
    }
    return {};
}

void TweenSystem::apply(const Tween& t, float e) const {
    Vec3 v = lerp(t.from, t.to, e);
    if (t.property == TweenProperty::Jump && t.jumps > 0) {
        float f = e * static_cast<float>(t.jumps);
        f -= std::floor(f);
        v.y += t.jumpHeight * 4.0f * f * (1.0f - f);
    }
    writeProperty(t.property, t.target, v);
}

void TweenSystem::begin(Tween& t) {
    if (!t.hasFrom) t.from = readProperty(t.property, t.target);
    if (t.property == TweenProperty::Rotation || t.property == TweenProperty::LocalRotation)
        t.to.x = t.from.x + wrapDegrees(t.to.x - t.from.x);
}

// --- the pool ------------------------------------------------------------------------

std::uint32_t TweenSystem::allocSlot() {
    if (free_.empty() && !stepping_ && dead_ > 0 && dead_ * 4 >= order_.size()) compact();
    if (free_.empty()) {
        pool_.emplace_back();
        callbacks_.emplace_back();
        sequenceSteps_.emplace_back();
        if (free_.capacity() < pool_.capacity()) free_.reserve(pool_.capacity());
        if (order_.capacity() < pool_.capacity()) order_.reserve(pool_.capacity());
        return static_cast<std::uint32_t>(pool_.size() - 1);
    }
    const std::uint32_t slot = free_.back();
    free_.pop_back();
    return slot;
}

void TweenSystem::compact() {
    std::size_t write = 0;
    for (const std::uint32_t slot : order_) {
        Tween& t = pool_[slot];
        if (t.state == SlotState::Dead) {
            t.state = SlotState::Free;
            free_.push_back(slot);
        } else {
            order_[write++] = slot;
        }
    }
    order_.resize(write);
    dead_ = 0;
}

TweenSystem::Tween* TweenSystem::live(std::uint32_t slot, std::uint32_t gen) {
    if (slot >= pool_.size()) return nullptr;
    Tween& t = pool_[slot];
    return (t.state == SlotState::Live && t.generation == gen) ? &t : nullptr;
}

const TweenSystem::Tween* TweenSystem::live(std::uint32_t slot, std::uint32_t gen) const {
    return const_cast<TweenSystem*>(this)->live(slot, gen);
}

void TweenSystem::link(std::uint32_t slot) {
    Tween& t = pool_[slot];
    auto [it, inserted] = byTarget_.try_emplace(t.target, kNone);
    t.prevInTarget = kNone;
    t.nextInTarget = it->second;
    if (it->second != kNone) pool_[it->second].prevInTarget = slot;
    it->second = slot;
}

void TweenSystem::unlink(std::uint32_t slot) {
    Tween& t = pool_[slot];
    if (!t.target) return;
    if (t.prevInTarget != kNone) {
        pool_[t.prevInTarget].nextInTarget = t.nextInTarget;
    } else if (auto it = byTarget_.find(t.target); it != byTarget_.end()) {
        it->second = t.nextInTarget;
    }
    if (t.nextInTarget != kNone) pool_[t.nextInTarget].prevInTarget = t.prevInTarget;
    t.prevInTarget = t.nextInTarget = kNone;
}

void TweenSystem::refreshFast(Tween& t) {
    t.fast = t.state == SlotState::Live && t.started && !t.paused && !t.unscaled &&
             t.duration > 0 && t.property != TweenProperty::Sequence &&
             t.property != TweenProperty::Jump;
}

void TweenSystem::kill(std::uint32_t slot, bool detach) {
    Tween& t = pool_[slot];
    if (t.state != SlotState::Live) return;
    t.fast = false;
    if (detach) {
        unlink(slot);
    } else {
        t.prevInTarget = t.nextInTarget = kNone;
    }
    t.state = SlotState::Dead;
    ++t.generation;
    if (t.hasCallback) callbacks_[slot] = nullptr;
    t.hasCallback = false;
    if (t.property == TweenProperty::Sequence) sequenceSteps_[slot].clear();
    --live_;
    ++dead_;
}

void TweenSystem::finish(std::uint32_t slot, bool runCallback) {
    std::function<void()> done;
    if (runCallback && pool_[slot].hasCallback) done = std::move(callbacks_[slot]);
    kill(slot);
    if (done) done();
}

TweenHandle TweenSystem::make(TweenProperty property, void* target, Vec3 end, float duration) {
    if (!target && property != TweenProperty::Sequence) {
        log("Tween not started: its target is empty");
        return {};
    }
    const std::uint32_t slot = allocSlot();
    Tween& t = pool_[slot];
    const std::uint32_t gen = t.generation;
    t = Tween{};
    t.generation = gen;
    t.target = target;
    t.to = end;
    t.duration = toTicks(duration);
    t.invDuration = t.duration > 0 ? 1.0f / static_cast<float>(t.duration) : 0.0f;
    t.property = property;
    t.state = SlotState::Live;
    if (target) link(slot);
    order_.push_back(slot);
    ++live_;
    return TweenHandle(this, slot, gen);
}

TweenHandle TweenSystem::tween(TweenProperty property, void* target, Vec3 end, float duration) {
    return make(property, target, end, duration);
}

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
TweenHandle TweenSystem::sequence() { return make(TweenProperty::Sequence, nullptr, {}, 0); }

// --- sequences -----------------------------------------------------------------------

void TweenSystem::appendPause(std::uint32_t seqSlot, Ticks length) {
    Tween& seq = pool_[seqSlot];
    SequenceStep step;
    step.begin = seq.duration;
    step.length = length;
    seq.duration += length;
    sequenceSteps_[seqSlot].push_back(std::move(step));
}

void TweenSystem::appendStep(std::uint32_t seqSlot, std::uint32_t tweenSlot) {
    Tween& seq = pool_[seqSlot];
    const Tween& tw = pool_[tweenSlot];
    if (tw.started || tw.property == TweenProperty::Sequence) {
        log("Tween not added to the sequence: it is already moving, or is a sequence");
        return;
    }
    SequenceStep step;
    step.begin = seq.duration + tw.delay;
    step.length = tw.duration;
    step.spec = tw;
    step.alive = watchOf(tw.property, tw.target);
    step.isPause = false;
    seq.duration = step.begin + step.length;
    sequenceSteps_[seqSlot].push_back(std::move(step));
    // The sequence belongs to the target of its first tween (for pause/resume/stop).
    if (!seq.target) {
        seq.target = tw.target;
        link(seqSlot);
    }
    kill(tweenSlot);
}

void TweenSystem::advanceSequence(std::uint32_t slot, Ticks pos, bool reversed) {
    auto& steps = sequenceSteps_[slot];
    const std::size_t n = steps.size();
    for (std::size_t k = 0; k < n; ++k) {
        SequenceStep& s = steps[reversed ? n - 1 - k : k];
        if (s.isPause) continue;
        if (!reversed && pos < s.begin) break;
        if (reversed && !s.fromRead) continue;
        if (s.alive.expired()) {
            kill(slot);  // a step's target is gone: drop the whole sequence
            return;
        }
        if (!s.fromRead) {
            begin(s.spec);
            s.fromRead = true;
        }
        float t = 1.0f;
        if (s.length > 0)
            t = static_cast<float>(
                std::clamp(static_cast<double>(pos - s.begin) / static_cast<double>(s.length), 0.0, 1.0));
        else
            t = pos >= s.begin ? 1.0f : 0.0f;
        if (t == s.lastT) continue;
        s.lastT = t;
        apply(s.spec, evaluate(s.spec.ease, t));
    }
}

// --- the frame -----------------------------------------------------------------------

void TweenSystem::completeNow(std::uint32_t slot) {
    Tween& t = pool_[slot];
    if (!t.started) {
        t.delay = 0;
        t.started = true;
        begin(t);
    }
    if (t.loops < 0) t.loops = t.loopsDone + 1;
    t.loopsDone = t.loops;
    const bool lastReversed = t.pingPong && (((t.loops > 0 ? t.loops : 1) - 1) & 1);
    if (t.property == TweenProperty::Sequence) {
        advanceSequence(slot, lastReversed ? 0 : t.duration, lastReversed);
        if (pool_[slot].state != SlotState::Live) return;  // dropped: a step's target is gone
    } else {
        apply(t, lastReversed ? 0.0f : 1.0f);
    }
    finish(slot, true);
}

bool TweenSystem::advance(std::uint32_t slot, Ticks dt) {
    Tween& t = pool_[slot];
    if (!t.started) {
        if (t.delay > dt) {
            t.delay -= dt;
            return true;
        }
        dt -= t.delay;
        t.delay = 0;
        t.started = true;
        begin(t);
        refreshFast(t);
    }
    t.elapsed += dt;
    if (t.elapsed >= t.duration) {
        const bool endless = t.loops < 0;
        std::int64_t passed;
        if (t.duration <= 0)
            passed = endless ? 1 : t.loops - t.loopsDone;
        else
            passed = t.elapsed / t.duration;
        if (!endless && passed >= t.loops - t.loopsDone) {
            completeNow(slot);
            return false;
        }
        if (t.property == TweenProperty::Sequence) {
            // Finish the run that just ended before the next one begins.
            const bool wasReversed = t.pingPong && (t.loopsDone & 1);
            advanceSequence(slot, wasReversed ? 0 : t.duration, wasReversed);
            if (pool_[slot].state != SlotState::Live) return false;
        }
        if (endless)
            t.loopsDone = static_cast<std::int32_t>((t.loopsDone + passed) & 1);
        else
            t.loopsDone += static_cast<std::int32_t>(passed);
        t.elapsed = t.duration > 0 ? t.elapsed - passed * t.duration : 0;
        t.reversed = t.pingPong && (t.loopsDone & 1);
    }
    const bool reversed = t.reversed;
    if (t.property == TweenProperty::Sequence) {
        advanceSequence(slot, reversed ? t.duration - t.elapsed : t.elapsed, reversed);
        return pool_[slot].state == SlotState::Live;
    }
    float p = t.duration > 0 ? static_cast<float>(t.elapsed) * t.invDuration : 1.0f;
    if (reversed) p = 1.0f - p;
    apply(t, evaluate(t.ease, p));
    return true;
}

void TweenSystem::step(World& world) {
    const Ticks scaled = world.time().delta();
    const Ticks real = world.time().realDelta();
    stepping_ = true;
    // Tweens made by callbacks during this step join the list after the ones counted here
    // and move from the next frame on.
    const std::size_t n = order_.size();
    std::size_t write = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t slot = order_[i];
        {
            Tween& t = pool_[slot];
            if (t.fast) {
                // The common case: a plain tween in the middle of a run.
                const Ticks e = t.elapsed + scaled;
                if (e < t.duration) {
                    t.elapsed = e;
                    float p = static_cast<float>(e) * t.invDuration;
                    if (t.reversed) p = 1.0f - p;
                    float k;
                    if (t.ease == Ease::Linear)
                        k = p;
                    else if (t.ease == Ease::OutQuad)
                        k = p * (2.0f - p);
                    else
                        k = evaluate(t.ease, p);
                    store(t.property, t.target, t.from + (t.to - t.from) * k);
                    order_[write++] = slot;
                    continue;
                }
            }
            if (t.state == SlotState::Live && !t.paused) {
                const Ticks dt = t.unscaled ? real : scaled;
                if (dt > 0) advance(slot, dt);
            }
        }
        Tween& t = pool_[slot];
        if (t.state == SlotState::Dead) {
            t.state = SlotState::Free;
            free_.push_back(slot);
            --dead_;
        } else {
            order_[write++] = slot;
        }
    }
    for (std::size_t i = n; i < order_.size(); ++i) order_[write++] = order_[i];
    order_.resize(write);
    stepping_ = false;
}

// --- targets -------------------------------------------------------------------------

int TweenSystem::pauseKey(const void* key) {
    auto it = byTarget_.find(key);
    if (it == byTarget_.end()) return 0;
    int n = 0;
    for (std::uint32_t s = it->second; s != kNone; s = pool_[s].nextInTarget, ++n) {
        pool_[s].paused = true;
        pool_[s].fast = false;
    }
    return n;
}

int TweenSystem::resumeKey(const void* key) {
    auto it = byTarget_.find(key);
    if (it == byTarget_.end()) return 0;
    int n = 0;
    for (std::uint32_t s = it->second; s != kNone; s = pool_[s].nextInTarget, ++n) {
        pool_[s].paused = false;
        refreshFast(pool_[s]);
    }
    return n;
}

int TweenSystem::stopKey(const void* key) {
    auto it = byTarget_.find(key);
    if (it == byTarget_.end()) return 0;
    // The whole list goes: empty it once instead of unlinking tween by tween.
    int n = 0;
    std::uint32_t s = it->second;
    it->second = kNone;
    while (s != kNone) {
        const std::uint32_t next = pool_[s].nextInTarget;
        kill(s, false);
        s = next;
        ++n;
    }
    return n;
}

int TweenSystem::countOf(const void* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return 0;
    int n = 0;
    for (std::uint32_t s = it->second; s != kNone; s = pool_[s].nextInTarget) ++n;
    return n;
}

void TweenSystem::dropTarget(const void* key) {
    if (!byTarget_.contains(key)) return;
    stopKey(key);
    byTarget_.erase(key);
}

void TweenSystem::onObjectDestroyed(GameObject& object) { dropTarget(&object); }

void TweenSystem::onComponentDestroyed(Component& c) {
    if (auto* p = dynamic_cast<Picture*>(&c))
        dropTarget(p);
    else if (auto* g = dynamic_cast<CanvasGroup*>(&c))
        dropTarget(g);
}

void TweenSystem::clear() {
    for (const std::uint32_t slot : order_) kill(slot);
    if (!stepping_) compact();
}

// --- handles -------------------------------------------------------------------------

bool TweenHandle::isRunning() const { return system_ && system_->live(slot_, gen_); }

bool TweenHandle::isPaused() const {
    const auto* t = system_ ? system_->live(slot_, gen_) : nullptr;
    return t && t->paused;
}

void TweenHandle::stop() {
    if (system_ && system_->live(slot_, gen_)) system_->kill(slot_);
}

void TweenHandle::pause() {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr) {
        t->paused = true;
        t->fast = false;
    }
}

void TweenHandle::resume() {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr) {
        t->paused = false;
        TweenSystem::refreshFast(*t);
    }
}

void TweenHandle::complete() {
    if (system_ && system_->live(slot_, gen_)) system_->completeNow(slot_);
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr; t && !t->started)
        t->delay = toTicks(seconds);
    return *this;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::setLoops(int loops) {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr) {
        t->loops = loops < 0 ? -1 : std::max(loops, 1);
        t->pingPong = false;
    }
    return *this;
}

TweenHandle& TweenHandle::setLoopPingPong(int loops) {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr) {
        t->loops = loops < 0 ? -1 : std::max(loops, 1);
        t->pingPong = true;
    }
    return *this;
}

TweenHandle& TweenHandle::setOnComplete(std::function<void()> fn) {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr) {
        t->hasCallback = static_cast<bool>(fn);
        system_->callbacks_[slot_] = std::move(fn);
    }
    return *this;
}

TweenHandle& TweenHandle::setFrom(Vec3 from) {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr; t && !t->started) {
        t->from = from;
        t->hasFrom = true;
    }
    return *this;
}

TweenHandle& TweenHandle::setJump(float height, int jumps) {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr) {
        t->jumpHeight = height;
        t->jumps = static_cast<std::uint16_t>(std::clamp(jumps, 0, 0xffff));
    }
    return *this;
}

TweenHandle& TweenHandle::setUnscaled(bool on) {
    if (auto* t = system_ ? system_->live(slot_, gen_) : nullptr) {
        t->unscaled = on;
        TweenSystem::refreshFast(*t);
    }
    return *this;
}

TweenHandle& TweenHandle::appendInterval(float seconds) {
    auto* t = system_ ? system_->live(slot_, gen_) : nullptr;
    if (!t) return *this;
    if (t->property != TweenProperty::Sequence || t->started) {
        system_->log("Pause not added: the tween is not a sequence, or it is already playing");
        return *this;
    }
    system_->appendPause(slot_, toTicks(seconds));
    return *this;
}

TweenHandle& TweenHandle::append(TweenHandle tween) {
    auto* t = system_ ? system_->live(slot_, gen_) : nullptr;
    if (!t) return *this;
    if (tween.system_ != system_ || !system_->live(tween.slot_, tween.gen_)) {
        system_->log("Tween not added to the sequence: it has finished or belongs elsewhere");
        return *this;
    }
    if (t->property != TweenProperty::Sequence || t->started) {
        system_->log("Tween not added: the target is not a sequence, or it is already playing");
        return *this;
    }
    system_->appendStep(slot_, tween.slot_);
    return *this;
}

}  // namespace eng
