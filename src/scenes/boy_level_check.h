// The counts without which a boy's task can never finish, and the layout rules that keep
// the scripts' routines alive: seven twigs and seven flakes with their loaded copies and
// jaws, 35 foam layers, seven shampoo and seven anti-lice drops, five cream dabs, two mask
// patches, ten hair drops, five face drops, eight pimples of five children, a watcher on
// every scratching tool, the dandruff bin outside the dandruff panel, pick animations that
// never switch off the item that runs the pick.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {
class Customer_Manager;
}  // namespace game

namespace scenes {

class BoyLevelCheck : public eng::Component {
  public:
    ENG_COMPONENT(BoyLevelCheck)
    eng::Ref<game::Customer_Manager> cm;
    void check(eng::SceneCheck& check) const override;
};

}  // namespace scenes
