// A UI picture: a sprite drawn in its object's rectangle, with colour, alpha and fill.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace eng {

// A sprite is named by its asset key ("boy/hair_dirty"); the renderer resolves it.
using SpriteId = std::string;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Picture : public Graphic {
  public:
    ENG_COMPONENT(Picture)
    SpriteId sprite;
    Color color{1, 1, 1, 1};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;         // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top
    float fillAmount = 1.0f;    // 0 to 1, for Filled pictures
    bool raycastTarget = true;  // catches pointer hits
    bool catchesHits() const override { return raycastTarget; }
    bool preserveAspect = false;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
};

}  // namespace eng
