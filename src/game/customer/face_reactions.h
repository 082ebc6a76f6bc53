// The customers' faces react: the boy's and the girl's eyes (and her lips) follow how the
// treatment goes, from their manager's task and tool state.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/picture.h"
#include "game/customer/shared_reactions.h"

namespace game {

class Customer_Manager;
class Girl_Customer_Manager;

// The boy's face reacts: happy eyes for a moment after each finished task, a wince while
// the razor cut shows on his lips.
class FaceReactions : public eng::Component {
  public:
    ENG_COMPONENT(FaceReactions)
    eng::Ref<Customer_Manager> cm;
    eng::Ref<eng::Picture> eyes;
    eng::SpriteId neutral, happy, wince;
    float happySeconds = 1.5f;

    void Start() override;
    void Update() override;
    void check(eng::SceneCheck& check) const override;

  private:
    HappyAfterTask happy_;
};

// Her face reacts: happy eyes and an open smile for a moment after each finished task,
// squeezed eyes and clenched teeth while a pimple is being squeezed, closed eyes while the
// lather is worked in.
class GirlFace : public eng::Component {
  public:
    ENG_COMPONENT(GirlFace)
    eng::Ref<Girl_Customer_Manager> gcm;
    eng::Ref<eng::Picture> eyes, lips;
    // Her own pictures (each level's customer has hers).
    struct Eyes {
        eng::SpriteId neutral, happy, wince, closed;
    } eyeSprites;
    struct Lips {
        eng::SpriteId neutral, wince, smile;
    } lipSprites;
    float happySeconds = 1.5f;

    void Start() override;
    void Update() override;
    void check(eng::SceneCheck& check) const override;

  private:
    HappyAfterTask happy_;
};

}  // namespace game
