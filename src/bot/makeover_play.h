// The bot through the makeover, once the treatment has handed over: on each panel it picks
// one item drawn from its seed (so other seeds dress the customer otherwise) and taps it,
// paints the chosen colour on with the dye brush until the surface is complete, waits for
// the next button to slide in and taps it, and watches the reveal until the camera and leave
// buttons have flown in. Through the scripted finger only.
//
// Each choice writes "bot: makeover: <panel> <item>" to the log; `onShot` is called once a
// panel's choice shows (and, for the colour, once it is steamed) and at the reveal's end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace eng {
class World;
}

namespace bot {

struct MakeoverOptions {
    std::function<void(eng::World&)> step;  // one frame (world.step() when empty)
    std::function<void(std::string_view label)> onShot;
    std::uint64_t seed = 1;
    double stepSeconds = 60;  // game time one step (a panel, the reveal) may take
};

struct MakeoverReport {
    bool finished = false;  // the camera and leave buttons have flown in
    std::string problem;    // why the play stopped, when it did
    long frames = 0;
};

// Plays the makeover of the level in the world (boy or girl); the treatment must be over.
MakeoverReport playMakeover(eng::World& world, const MakeoverOptions& options);

}  // namespace bot
