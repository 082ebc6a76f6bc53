// Alpha and hit blocking for a whole UI subtree.
#pragma once

#include "engine/core/component.h"

namespace eng {

class CanvasGroup : public Component {
  public:
    ENG_COMPONENT(CanvasGroup)
    float alpha = 1.0f;  // multiplies the alpha of every picture below
    bool interactable = true;
    bool blocksRaycasts = true;  // false: pointer hits pass through to what lies below
    bool ignoreParentGroups = false;
};

}  // namespace eng
