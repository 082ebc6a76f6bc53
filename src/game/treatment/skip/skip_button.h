// Showing the skip button: activate it and pulse its scale towards 1 over 0.5 s, linear,
// back and forth without end. The button's running tweens are stopped first, so showing it
// again (the third twig, then the third flake) never piles a second pulse onto the first.
#pragma once

namespace eng {
class GameObject;
}

namespace game {

void showSkipButton(eng::GameObject& button);

}  // namespace game
