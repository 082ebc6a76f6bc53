// Shows its picture again (alpha 1) each time its object is switched on after the first
// time. The hair drops carry it: the drying pass re-shows them by playing the "Fade" preset
// that the towel pass already completed, which would leave them invisible.
#pragma once

#include "engine/core/component.h"

namespace game {

class RevealAgain : public eng::Component {
  public:
    ENG_COMPONENT(RevealAgain)
    void OnEnable() override;
    int enables() const { return enables_; }

  private:
    int enables_ = 0;
};

}  // namespace game
