// Sets up a world with every engine subsystem in a fixed order, and joins the pieces that
// meet: pointer presses that no picture catches go to trigger areas under the finger.
//
// A game run, a bot run and every test of game code start from here, so all of them see
// the same systems in the same order, whatever is first used.
#pragma once

namespace eng {

class World;

void setUpEngine(World& world);

}  // namespace eng
