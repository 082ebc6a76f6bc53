// Marks the third customer's girl scene: the treatment starts zoomed in on the face, the
// pimple tasks come first, the face mask follows the comb directly and the hair tasks'
// panels come one position later.
#pragma once

#include "engine/core/component.h"

namespace game {

class Customer3_Manager : public eng::Component {
  public:
    ENG_COMPONENT(Customer3_Manager)
};

}  // namespace game
