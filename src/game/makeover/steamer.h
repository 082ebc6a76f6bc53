// A steamer that sets the boy's hair colour by itself, for a scene that puts it on the
// steamer object instead of leaving the work to ItemSelection's SteamerDelay: when it
// starts it comes down ("Down"), 4 s later it fades the painted colour out and the set
// colour in over 3 s, then goes back up ("Up").
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class ItemSelection;
class ScratchCardManager;

class Steamer : public eng::Component {
  public:
    ENG_COMPONENT(Steamer)

    static constexpr double kWait = 4.0;
    static constexpr float kFade = 3.0f;

    eng::Ref<ScratchCardManager> _scratch;  // the painted colour, on its SpriteCard
    eng::Ref<ItemSelection> IS;             // its colored_Hair is faded in

    void Start() override;
    void check(eng::SceneCheck& check) const override;
};

}  // namespace game
