// Animators: a small state machine of keyframed clips on one object.
//
//   AnimatorController zoom;
//   zoom.state("Idle", ClipBuilder("Idle", 0));
//   zoom.state("ZoomIn", ClipBuilder("ZoomIn", 0.5f).scale("", {{0, {1, 1, 1}}, {0.5f, {1.6f, 1.6f,
//   1}}})); zoom.state("ZoomOut", ClipBuilder("ZoomOut", 0.5f).scale("", {{0, {1.6f, 1.6f, 1}},
//   {0.5f, {1, 1, 1}}})); zoom.transitionFromAny("ZoomIn").onTrigger("ZoomIn");
//   zoom.transitionFromAny("ZoomOut").onTrigger("ZoomOut");
//   zoom.transition("Squeeze", "Idle").atExitTime(1);
//   object.add<Animator>(zoom).setEnabled(false);
//
// The first state added is the default state unless defaultState() names another. Each
// frame (Animation phase, scaled time; nothing moves at time scale 0) an enabled animator on
// an active object:
//   1. takes at most one transition: from any state first, then from the current state, in
//      the order they were added. A transition needs its trigger to be set (if it has one) and
//      the state's normalised time to have reached its exit time (if it has one). Taking it
//      clears its trigger and enters the target state at time 0. A trigger stays set until a
//      transition uses it (or ResetTrigger clears it), also while the animator is disabled.
//   2. advances the state's time by the frame's duration times `speed` (and the state's own
//      speed); a looping clip wraps, any other holds its last pose;
//   3. writes the pose of every track;
//   4. calls the events whose time was passed (a state's start counts), in time order. An
//      event that changes the state, disables or deactivates the animator ends that frame's
//      events.
// An animator that is enabled (again) starts its default state from time 0 (a state played
// while it was disabled is forgotten then); the pose it last wrote stays until it moves.
// Tracks find their objects on the animator's first frame after it is enabled.
// Events reach every component of the object that exposes the operation, enabled or not; an
// event no component answers writes a line to the debug log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"

namespace eng {

class Picture;

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
};

struct AnimatorTransition {
    std::string from;  // "" is any state
    std::string to;
    std::string trigger;  // "" is none
    float exitTime = -1;  // normalised time of the source state; below 0 is none

    AnimatorTransition& onTrigger(std::string name) {
        trigger = std::move(name);
        return *this;
    }
    AnimatorTransition& atExitTime(float normalized) {
        exitTime = normalized;
        return *this;
    }
};

// What an animator plays: authored with the scene, copied into each animator that uses it.
class AnimatorController {
  public:
    AnimatorController& state(std::string name, AnimationClip clip, float speed = 1);
    AnimatorController& defaultState(std::string name);
    AnimatorTransition& transition(std::string from, std::string to);
    AnimatorTransition& transitionFromAny(std::string to);
    // Declares a trigger no transition uses yet (a transition's trigger is declared by it).
    AnimatorController& trigger(std::string name);

    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::string& defaultStateName() const;
    // Index of a state, or -1.
    int stateIndex(std::string_view name) const;
    // What is wrong with it (unknown states in transitions, no state, a transition that
    // needs neither trigger nor exit time from any state), as lines for the scene check.
    std::vector<std::string> problems() const;

  private:
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::string> triggers_;
    std::string default_;
};

class Animator : public Component {
  public:
    ENG_COMPONENT(Animator)
    Animator() = default;
    explicit Animator(AnimatorController controller) { setController(std::move(controller)); }

    // Replaces what it plays; an enabled animator starts the new default state.
    void setController(AnimatorController controller);
    const AnimatorController& controller() const { return controller_; }

    float speed = 1;            // 0 freezes it where it stands
    bool unscaledTime = false;  // runs on real time (keeps moving at time scale 0)

    // Unknown trigger names are logged and ignored.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;

    // Enters `state` at normalizedTime (0 = start, 1 = end) of its clip. Unknown names are
    // logged and ignored.
    void Play(std::string_view state, float normalizedTime = 0);

    const std::string& currentStateName() const;
    bool isInState(std::string_view state) const;
    double stateTime() const { return time_; }  // seconds in the current state (not wrapped)
    // Seconds / clip length, not wrapped (2.5 is halfway through the third loop).
    double normalizedTime() const;

    void Awake() override;
    void OnEnable() override;
    void check(SceneCheck& check) const override;

    // Run by AnimationSystem each frame with the frame's duration in seconds.
    void tick(double seconds);

  private:
    struct Binding {
        Ref<GameObject> object;
        Ref<Picture> picture;
    };
    void resolve();
    void bind();
    void enter(int state, double time);
    void evaluateTransitions();
    void applyPose();
    void fireEvents(double from, double to, bool inclusive);
    bool fire(const AnimationEvent& e);
    int triggerIndex(std::string_view name) const;
    double sampleTime() const;

    struct Resolved {
        int from = -1, to = -1, trigger = -1;
        float exitTime = -1;
    };

    AnimatorController controller_;
    std::vector<Resolved> transitions_;
    std::vector<std::string> triggerNames_;
    std::vector<char> triggerSet_;
    std::vector<std::vector<Binding>> bindings_;  // per state, per track
    int default_ = -1;
    int current_ = -1;
    double time_ = 0;
    bool startInclusive_ = true;  // the state was just entered: an event at its start is due
    bool bound_ = false;
    std::uint32_t generation_ = 0;  // changes on every state entry
};

// Runs every animator once per frame, in the order they were created.
class AnimationSystem : public System {
  public:
    explicit AnimationSystem(World&) {}
    FramePhase phase() const override { return FramePhase::Animation; }
    void step(World& world) override;
    void onComponentDestroyed(Component& c) override;

    void add(Animator& a) { animators_.push_back(&a); }
    std::size_t size() const;

  private:
    std::vector<Animator*> animators_;
    bool holes_ = false;
};

}  // namespace eng
