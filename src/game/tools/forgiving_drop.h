// Makes a tool forgiving to small hands. Sits on the tool, next to its drag component.
//
// When the player lets go of the tool:
//   - touching one of `targets` (or, with no targets, anything that is not a tool): nothing
//     more, the tool's scripts have it;
//   - else, with `snaps`, near a target whose trigger area is open (its centre within
//     `radius` of the tool's tip, world units): the tool glides its tip onto the nearest one,
//     so the contact begins as if the player had been exact. A tool that goes back on release
//     is sent there by its own return (its start position stands in for the target until
//     the glide is over); a tool that stays where it is let go glides by itself;
//   - else, once it was carried away from where it was picked up: it wobbles and plays the
//     soft miss clip, then goes back as its drag component says (a tool that stays where it
//     is let go wobbles in place). A plain tap does nothing.
// Picking the tool up again during the wobble stops it and gives the drag its own start
// position back.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"

namespace game {

class MyDragScript;

class ForgivingDrop : public eng::Component {
  public:
    ENG_COMPONENT(ForgivingDrop)
    eng::Ref<MyDragScript> drag;                     // the tool's drag component (required)
    std::vector<eng::Ref<eng::GameObject>> targets;  // what the tool works on
    float radius = 1.6f;                             // how near counts as on it (world units)
    bool snaps = true;                               // false: a tool that works only while held
    float carried = 0.3f;  // how far a release must lie from the pick-up to be a miss

    void Start() override;  // listens to the drag's press and release
    void OnTriggerEnter2D(const eng::Contact& c) override;
    void OnTriggerExit2D(const eng::Contact& c) override;
    void check(eng::SceneCheck& check) const override;

    // The open target nearest to the tool's tip within `radius`, or nullptr.
    const eng::GameObject* nearestOpen() const;
    // A wobble (and its way back) is under way.
    bool wobbling() const { return wobbling_; }

  private:
    bool counts(const eng::GameObject& other) const;
    void pressed();
    void released();
    void snapTo(const eng::GameObject& target);
    void wobble(bool goBack);
    void wobbleStep(int i, bool goBack);
    void giveBack();

    int touching_ = 0;
    bool saved_ = false;   // the drag's start position is stood in for
    eng::Vec3 start_{};    // the drag's own start position
    eng::Vec3 standIn_{};  // what stands in for it
    bool wobbling_ = false;
    eng::TweenHandle step_;
    int generation_ = 0;  // a press ends the wobble that started before it
};

// The world centre of an object's trigger area (its box's or its first outline's middle), or
// the object's position when it has none.
eng::Vec3 areaCentre(const eng::GameObject& o);
// The object's trigger area is on and the object active.
bool areaOpen(const eng::GameObject& o);

}  // namespace game
