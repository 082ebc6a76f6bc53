// What buttons and sliders share: the interactable flag, also switched off by a canvas
// group above with interactable off.
#pragma once

#include "engine/core/component.h"

namespace eng {

class Selectable : public Component {
  public:
    bool interactable = true;
    // interactable, enabled, and no canvas group above forbids interaction.
    bool IsInteractable() const;
};

}  // namespace eng
