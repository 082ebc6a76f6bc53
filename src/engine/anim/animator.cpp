/*
 * Plays clips as the states of a small state machine and writes their values onto the objects they
 * name. An authored controller is first resolved into index tables; the system then ticks the
 * enabled animators once a frame. A tick takes at most one transition, moves the time on, writes
 * the pose and then fires the events it passed. Track targets are looked up on the first tick
 * after enabling or after a new controller. A generation number, raised on each state entry, tells
 * a running event loop that its state is gone.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/picture.h"

namespace eng {

namespace {
// Lives as long as the program, because functions that return a name by reference hand it out when
// there is no state.
const std::string kNoState;
constexpr int kMaxLoopsPerFrame = 64;  // events of a tiny looping clip in one long frame
// Frame times are sums of 1/60 s in doubles: 30 frames may come to a hair under 0.5 s.
constexpr double kTimeSlack = 1e-9;
}  // namespace

// ---------------------------------------------------------------- controller

AnimatorController& AnimatorController::state(std::string name, AnimationClip clip, float speed) {
    if (clip.name.empty()) clip.name = name;
    // An event at 1.2 in a clip of 1.0 s moves to 1.0; in a clip that does not loop it then fires
    // with the last pose. The length must not be negative, or the clamp's bounds would cross.
    for (auto& e : clip.events) e.time = std::clamp(e.time, 0.0f, clip.length);
    states_.push_back({std::move(name), std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::defaultState(std::string name) {
    default_ = std::move(name);
    return *this;
}

// The caller sets the trigger and the exit time through the returned reference. An empty source
// name stands for any state.
AnimatorTransition& AnimatorController::transition(std::string from, std::string to) {
    auto& t = transitions_.emplace_back();
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

AnimatorTransition& AnimatorController::transitionFromAny(std::string to) {
    return transition("", std::move(to));
}

AnimatorController& AnimatorController::trigger(std::string name) {
    if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end())
        triggers_.push_back(std::move(name));
    return *this;
}

// With no default named, the state added first is the one.
const std::string& AnimatorController::defaultStateName() const {
    if (!default_.empty()) return default_;
    return states_.empty() ? kNoState : states_.front().name;
}

// Returns the first match, so a second state of the same name cannot be reached by name.
int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> AnimatorController::problems() const {
    std::vector<std::string> out;
    if (states_.empty()) out.push_back("has no state");
    // A name that leads back to another index belongs to an earlier state too: with "A" at 0 and
    // 2, looking up the one at 2 gives 0.
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (stateIndex(states_[i].name) != static_cast<int>(i))
            out.push_back("has two states named \"" + states_[i].name + "\"");
    if (!default_.empty() && stateIndex(default_) < 0)
        out.push_back("default state \"" + default_ + "\" does not exist");
    for (const auto& t : transitions_) {
        const std::string what =
            "transition \"" + (t.from.empty() ? "(any)" : t.from) + "\" -> \"" + t.to + "\"";
        if (!t.from.empty() && stateIndex(t.from) < 0) out.push_back(what + " starts at no state");
        if (stateIndex(t.to) < 0) out.push_back(what + " leads to no state");
        if (t.from.empty() && t.trigger.empty() && t.exitTime < 0)
            out.push_back(what + " needs a trigger or an exit time");
    }
    return out;
}

// ---------------------------------------------------------------- animator

void Animator::setController(AnimatorController controller) {
    controller_ = std::move(controller);
    resolve();
    // Bindings are indexed by state and track of the controller, so those of the old one must not
    // be used again. A disabled animator enters its state when it is enabled.
    bound_ = false;
    if (isActiveAndEnabled()) enter(default_, 0);
}

void Animator::resolve() {
    const auto& c = controller_;
    // Triggers that appear just in a transition are added to the declared ones, so they can be set
    // as well. The list must be complete before transitions are resolved to indices below, and the
    // flags run parallel to it, all cleared.
    triggerNames_ = c.triggers();
    for (const auto& t : c.transitions())
        if (!t.trigger.empty() &&
            std::find(triggerNames_.begin(), triggerNames_.end(), t.trigger) == triggerNames_.end())
            triggerNames_.push_back(t.trigger);
    triggerSet_.assign(triggerNames_.size(), 0);
    transitions_.clear();
    // Any-state transitions first, then the rest, each group in authored order.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& t : c.transitions()) {
            // Pass 0 keeps the transitions without a source and pass 1 the others. The first match
            // wins in a tick, so this order gives any-state transitions precedence.
            if (t.from.empty() != (pass == 0)) continue;
            Resolved r;
            r.from = t.from.empty() ? -1 : c.stateIndex(t.from);
            r.to = c.stateIndex(t.to);
            r.trigger = t.trigger.empty() ? -1 : triggerIndex(t.trigger);
            r.exitTime = t.exitTime;
            if (r.to < 0 || (!t.from.empty() && r.from < 0)) continue;  // reported by check()
            // With neither a trigger nor an exit time, it would be taken from whatever other state
            // the animator is in as soon as a tick came.
            if (t.from.empty() && r.trigger < 0 && r.exitTime < 0) continue;
            transitions_.push_back(r);
        }
    // An unknown default falls back to the first state. Without states the index stays -1, and a
    // tick then does nothing.
    default_ = c.stateIndex(c.defaultStateName());
    if (default_ < 0 && !c.states().empty()) default_ = 0;
    current_ = default_;
    time_ = 0;
    startInclusive_ = true;
}

void Animator::bind() {
    bindings_.clear();
    bindings_.resize(controller_.states().size());
    for (std::size_t s = 0; s < controller_.states().size(); ++s) {
        const auto& clip = controller_.states()[s].clip;
        for (const auto& track : clip.tracks) {
            Binding b;
            GameObject* target = resolveTrackPath(gameObject(), track.path);
            if (!target) {
                log().write("Animator on \"" + gameObject().path() + "\": clip \"" + clip.name +
                            "\" animates \"" + track.path + "\", which does not exist");
            } else {
                b.object = target;
                if (track.property == AnimatedProperty::PictureAlpha ||
                    track.property == AnimatedProperty::Sprite) {
                    b.picture = target->get<Picture>();
                    if (!b.picture)
                        log().write("Animator on \"" + gameObject().path() + "\": clip \"" +
                                    clip.name + "\" animates the picture of \"" + target->path() +
                                    "\", which has none");
                }
            }
            // Pushed even when the target is missing: binding i must belong to track i, and the
            // pose skips the empty ones.
            bindings_[s].push_back(std::move(b));
        }
    }
    bound_ = true;
}

void Animator::Awake() {
    world().system<AnimationSystem>().add(*this);
}

void Animator::OnEnable() {
    // Bound again on the first frame, so objects made after it (a prefab's children) count.
    bound_ = false;
    // Enabling restarts the default state from 0 rather than resuming. Triggers that were set stay
    // set.
    enter(default_, 0);
}

// Applies the tests of binding to every clip ahead of play, and adds the controller's own
// problems.
void Animator::check(SceneCheck& check) const {
    for (const auto& p : controller_.problems()) check.fail("controller", p);
    for (const auto& s : controller_.states())
        for (const auto& track : s.clip.tracks) {
            GameObject* target = resolveTrackPath(gameObject(), track.path);
            if (!target) {
                check.fail("clip \"" + s.clip.name + "\"",
                           "animates \"" + track.path + "\", which does not exist");
            } else if ((track.property == AnimatedProperty::PictureAlpha ||
                        track.property == AnimatedProperty::Sprite) &&
                       !target->get<Picture>()) {
                check.fail("clip \"" + s.clip.name + "\"",
                           "animates the picture of \"" + target->path() + "\", which has none");
            }
        }
}

int Animator::triggerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < triggerNames_.size(); ++i)
        if (triggerNames_[i] == name) return static_cast<int>(i);
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    const int i = triggerIndex(name);
    if (i < 0) {
        log().write("Animator on \"" + gameObject().path() + "\": no trigger named \"" +
                    std::string(name) + "\"");
        return;
    }
    // A trigger is a latch: setting it twice counts once, and it waits until a transition uses it
    // or it is reset.
    triggerSet_[static_cast<std::size_t>(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = triggerIndex(name);
    if (i < 0) {
        log().write("Animator on \"" + gameObject().path() + "\": no trigger named \"" +
                    std::string(name) + "\"");
        return;
    }
    triggerSet_[static_cast<std::size_t>(i)] = 0;
}

bool Animator::isTriggerSet(std::string_view name) const {
    const int i = triggerIndex(name);
    return i >= 0 && triggerSet_[static_cast<std::size_t>(i)];
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const int i = controller_.stateIndex(state);
    if (i < 0) {
        log().write("Animator on \"" + gameObject().path() + "\": no state named \"" +
                    std::string(state) + "\"");
        return;
    }
    const float len = controller_.states()[static_cast<std::size_t>(i)].clip.length;
    // For a clip of 2 s, 0.5 starts at 1 s; negative values start at 0. This goes past the
    // transitions, leaves triggers alone and restarts the state even when it is the current one.
    enter(i, std::max(0.0f, normalizedTime) * static_cast<double>(len));
}

const std::string& Animator::currentStateName() const {
    if (current_ < 0) return kNoState;
    return controller_.states()[static_cast<std::size_t>(current_)].name;
}

bool Animator::isInState(std::string_view state) const {
    return current_ >= 0 && currentStateName() == state;
}

double Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    const float len = controller_.states()[static_cast<std::size_t>(current_)].clip.length;
    // Not wrapped for loops: 2.5 s into a 1 s loop gives 2.5, so an exit time of 2 means after two
    // rounds. A clip without length counts as finished at once.
    return len > 0 ? time_ / len : 1.0;
}

void Animator::enter(int state, double time) {
    current_ = state;
    time_ = time;
    // Lets the first forward tick also fire events that lie exactly at the entry time, such as one
    // at 0.
    startInclusive_ = true;
    ++generation_;
}

double Animator::sampleTime() const {
    const auto& clip = controller_.states()[static_cast<std::size_t>(current_)].clip;
    if (clip.length <= 0) return 0;
    if (clip.loop) {
        const double t = std::fmod(time_, static_cast<double>(clip.length));
        // fmod keeps the sign of the time, so when playing backwards -0.25 in a 1 s loop becomes
        // 0.75.
        return t < 0 ? t + clip.length : t;
    }
    return std::clamp(time_, 0.0, static_cast<double>(clip.length));
}

void Animator::evaluateTransitions() {
    for (const Resolved& t : transitions_) {
        if (t.from >= 0 && t.from != current_) continue;
        if (t.trigger >= 0 && !triggerSet_[static_cast<std::size_t>(t.trigger)]) continue;
        // The exit time is a minimum: a trigger set earlier waits until it is reached. The slack
        // lets 0.9999999999 pass for 1.
        if (t.exitTime >= 0 && normalizedTime() < t.exitTime - kTimeSlack) continue;
        if (t.from < 0 && t.trigger < 0 && t.to == current_) continue;  // no endless re-entry
        // Used up only by the transition that is taken; other triggers stay set for later ticks.
        if (t.trigger >= 0) triggerSet_[static_cast<std::size_t>(t.trigger)] = 0;
        enter(t.to, 0);
        return;
    }
}

void Animator::tick(double seconds) {
    if (current_ < 0) return;
    if (!bound_) bind();
    // Comes before the time moves, so a state entered now receives this frame's whole step, at its
    // own speed.
    evaluateTransitions();
    const auto& st = controller_.states()[static_cast<std::size_t>(current_)];
    const double step = seconds * speed * st.speed;
    const double before = time_;
    time_ += step;
    // A clip that does not loop stops at its start when played backwards. A looping one may go
    // below 0 and is wrapped on sampling.
    if (!st.clip.loop && time_ < 0) time_ = 0;
    // Before the events, so that their operations find the objects already in this frame's pose.
    applyPose();
    if (step > 0) {
        const bool inclusive = startInclusive_;
        // Cleared before firing: an event may enter a state, which sets the flag again, and
        // clearing it afterwards would lose that. A standing or backward step fires nothing and
        // keeps the flag.
        startInclusive_ = false;
        fireEvents(before, time_, inclusive);
    }
}

void Animator::applyPose() {
    const auto s = static_cast<std::size_t>(current_);
    const auto& clip = controller_.states()[s].clip;
    const auto t = static_cast<float>(sampleTime());
    const auto& binds = bindings_[s];
    for (std::size_t i = 0; i < clip.tracks.size() && i < binds.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        GameObject* target = binds[i].object.get();
        if (!target) continue;
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                target->transform().setLocalPosition(track.sample(t));
                break;
            case AnimatedProperty::LocalRotation:
                target->transform().setLocalRotationZ(track.sample(t).x);
                break;
            case AnimatedProperty::LocalScale:
                target->transform().setLocalScale(track.sample(t));
                break;
            case AnimatedProperty::PictureAlpha:
                if (Picture* p = binds[i].picture.get()) p->setAlpha(track.sample(t).x);
                break;
            case AnimatedProperty::Sprite:
                if (Picture* p = binds[i].picture.get()) {
                    const SpriteId& id = track.sampleSprite(t);
                    if (p->sprite != id) p->sprite = id;
                }
                break;
            case AnimatedProperty::Active: {
                const bool on = track.sample(t).x != 0;
                if (target->activeSelf() != on) target->SetActive(on);
                // Switching an object may switch this animator off; stop writing then.
                if (!isActiveAndEnabled()) return;
                break;
            }
        }
    }
}

void Animator::fireEvents(double from, double to, bool inclusive) {
    const auto& clip = controller_.states()[static_cast<std::size_t>(current_)].clip;
    if (clip.events.empty()) return;
    const auto due = [&](double t) {
        // The span is open at its start and closed at its end, so an event at 0.5 fires in the
        // tick from 0.4 to 0.5 and not again in the one from 0.5 to 0.6. The first tick after an
        // entry includes its start.
        return (inclusive ? t >= from - kTimeSlack : t > from + kTimeSlack) && t <= to + kTimeSlack;
    };
    // The time runs on past the end of such a clip, but its events then lie behind the span and do
    // not fire again.
    if (!clip.loop || clip.length <= 0) {
        for (const auto& e : clip.events)
            if (due(e.time) && !fire(e)) return;
        return;
    }
    const double len = clip.length;
    // Events are compared in unwrapped time, round by round. For a 1 s loop with an event at 0.3,
    // a tick from 0.9 to 2.4 covers rounds 0 to 2 and fires at 1.3 and 2.3; 0.3 lies before the
    // span.
    const auto first = static_cast<long long>(std::floor(from / len));
    const auto last =
        std::min(static_cast<long long>(std::floor(to / len)), first + kMaxLoopsPerFrame);
    for (long long k = first; k <= last; ++k)
        for (const auto& e : clip.events)
            if (due(static_cast<double>(k) * len + e.time) && !fire(e)) return;
}

// Calls the event's operation; false when the animator changed state or went off meanwhile.
bool Animator::fire(const AnimationEvent& e) {
    // An operation may play another state, or even the same one again. The caller must then stop,
    // because its clip and time span belong to the state that was left.
    const std::uint32_t gen = generation_;
    GameObject& obj = gameObject();
    bool found = false;
    // By index: an operation may add components to this object.
    for (std::size_t i = 0; i < obj.components().size(); ++i) {
        Component* c = obj.components()[i].get();
        if (c->isDestroyed()) continue;
        // The call stands first so that it is made even after another component has answered; the
        // other way round, the or would skip it.
        found = c->callOperation(e.operation) || found;
        if (isDestroyed()) return false;
    }
    if (!found)
        log().write("Animator on \"" + obj.path() + "\": event \"" + e.operation +
                    "\" reaches no component with that operation");
    return gen == generation_ && isActiveAndEnabled();
}

// ---------------------------------------------------------------- system

void AnimationSystem::step(World& world) {
    const double scaled = ticksToSeconds(world.time().delta());
    const double real = ticksToSeconds(world.time().realDelta());
    // By index: an event may create animators (appended, first run next frame).
    const std::size_t n = animators_.size();
    // The count is fixed beforehand, and entries can turn null during the loop when an event
    // destroys an animator.
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i];
        if (!a || !a->isActiveAndEnabled()) continue;
        // Animators on real time keep moving while game time stands still.
        const double dt = a->unscaledTime ? real : scaled;
        // Skips the tick entirely, so transitions wait too and triggers stay set until time moves
        // again.
        if (dt <= 0) continue;  // frozen
        a->tick(dt);
    }
    if (holes_) {
        // Closed up only after the loop, when no index is in use any more.
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

void AnimationSystem::onComponentDestroyed(Component& c) {
    for (auto& a : animators_)
        if (a == &c) {
            // Leaves a hole instead of erasing: this can come from an event in the middle of a
            // step, and shifting the entries would make the loop pass over one.
            a = nullptr;
            holes_ = true;
        }
}

std::size_t AnimationSystem::size() const {
    // Holes not yet closed up are left out of the count.
    return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(),
                                                  [](const Animator* a) { return a != nullptr; }));
}

}  // namespace eng
