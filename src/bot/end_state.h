// What a level must have left when a task ends and when it hands over to the makeover, as a
// child would see it: no dirt item is visible (twigs, leaves, webs, flakes, lice, drops, foam,
// pimples, pus, the cut and its cream), every finished task's progress bar reached the end
// its increments give, no tool rests over the customer, and at the hand-over no tool is left
// pulsing for the player and no tool sound plays.
//
// Each fault reads "Scene \"Customer1\": object \"Canvas/Customer/Pimples/Pimple7\": <what is
// wrong>". The bot runs these checks; they only read the scene.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace bot {

// The faults of the task just finished (`task`, by its name) in the items it owns: what it
// cleaned is gone, its tools are back; `barPeak` is the progress bar's highest fill during
// the task.
std::vector<std::string> taskEndFaults(eng::World& world, std::string_view task, float barPeak);

// The faults of the level at the hand-over: the items of every task, the tools, the tool
// sound.
std::vector<std::string> handOverFaults(eng::World& world);

}  // namespace bot
