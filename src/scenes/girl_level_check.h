// The counts without which a girl's task can never finish, and the layout rules that keep
// the scripts' routines alive: two webs, seven twigs and seven flakes with their loaded
// copies, every shower layer a foam layer, eight shampoo and eight anti-lice drops, two mask
// patches, ten hair drops, five face drops, eight pimples of five children, a watcher on the
// scissors and the mask brush, the styling script on the hair the styled pictures cover, the
// dandruff bin outside the dandruff panel.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {
class Girl_Customer_Manager;
}

namespace scenes {

class GirlLevelCheck : public eng::Component {
  public:
    ENG_COMPONENT(GirlLevelCheck)
    eng::Ref<game::Girl_Customer_Manager> gcm;
    void check(eng::SceneCheck& check) const override;
};

}  // namespace scenes
