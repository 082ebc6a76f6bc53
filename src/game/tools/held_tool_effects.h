// What a tool shows and plays only while the player holds it: the dryer's air and its sound.
//
// The effect object is shown when the player picks the tool up and hidden when the player
// lets go or the treatment sends the tool away. The tool's sound is left to the layers it
// touches while it is held (the dryer roars on when it leaves the hair); while it is not held
// (let go, flying back, sent away) this keeps it silent, but only while the tool source plays
// this tool's clip, so a sound another tool started is left alone. Sits on the tool's object, next
// to its drag component.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class MyDragScript;

class HeldToolEffects : public eng::Component {
  public:
    ENG_COMPONENT(HeldToolEffects)
    eng::Ref<MyDragScript> drag;       // the tool's drag component (required)
    eng::Ref<eng::GameObject> effect;  // shown only while held, built hidden (may be empty)
    int sound = -1;                    // the tool clip's index (-1: none)

    void Awake() override;
    void Update() override;
    void check(eng::SceneCheck& check) const override;

  private:
    void letGo();
    // Stops the tool source when it plays this tool's clip.
    void stopMine();
    bool held_ = false;
};

}  // namespace game
