// Marks the fourth customer's boy scene: the treatment starts zoomed in on the face, the
// pimple tasks come first and the hair tasks' panels come one position later.
#pragma once

#include "engine/core/component.h"

namespace game {

class Customer4_Manager : public eng::Component {
  public:
    ENG_COMPONENT(Customer4_Manager)
};

}  // namespace game
