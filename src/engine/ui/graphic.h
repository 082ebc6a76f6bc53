// Base of everything that draws: pictures, text labels, particle systems, masked surfaces.
// The draw list orders graphics; the renderer draws them; pointer input hit-tests them.
#pragma once

#include "engine/core/component.h"

namespace eng {

class Graphic : public Component {
  public:
    // Whether this graphic can catch pointer hits (a picture with raycastTarget, say).
    virtual bool catchesHits() const { return false; }
};

}  // namespace eng
