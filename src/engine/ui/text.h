// A text label drawn in its object's rectangle.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
  public:
    ENG_COMPONENT(Text)
    std::string text;
    int fontSize = 40;  // reference pixels
    Color color{0, 0, 0, 1};
    TextAlign align = TextAlign::Center;
    bool raycastTarget = false;
    bool catchesHits() const override { return raycastTarget; }
};

}  // namespace eng
