// The bot at the wheel of the salon command (--autoplay), and the scratch surfaces' pixels.
//
// Headless, the bot plays at the fixed step as fast as the machine goes and a frame is drawn
// only when a screenshot is due (one per finished task with --shots). In a window it plays at
// the game's real speed and draws every frame it can keep up with, so a person can watch.
#pragma once

#include <iosfwd>
#include <set>
#include <string>

namespace eng {
class World;
}

namespace frontend {

class Display;
class SpriteRegistry;
struct RunOptions;

// Registers, with game::ScratchImages, the pixel size and alpha of every scratch surface
// picture and brush the loaded scene uses, read from `spriteDir`/<sprite>.png. A brush the
// scene registered itself may have no file. False, with a message naming the file, when a
// picture is missing or cannot be read. Call it after the scene loaded, before its first
// frame (the surfaces measure themselves when they start). With `sprites`, the pictures it
// knows are taken from it (read once for drawing and scratching both, all on every core; those
// it did not hold before are let go again).
bool registerScratchPictures(eng::World& world, const std::string& spriteDir, std::string& error,
                             SpriteRegistry* sprites = nullptr);
// The pictures the loaded scene's scratch surfaces show (not their brushes).
std::set<std::string> scratchSurfacePictures(const eng::World& world);
// The pictures and brushes of the loaded scene's scratch surfaces.
std::set<std::string> scratchPictures(const eng::World& world);

// Lets the bot play the loaded level through the makeover to the reveal's end. Returns kExitOk
// when it got there (or
// --seconds / --frames / closing the window stopped it first), kExitBot when a task did not
// finish in time, the makeover got stuck or the scene holds no treatment, kExitIo when a screenshot
// failed, kExitEndState when the level reached the makeover but left something behind (each fault
// is written to `err` and the log).
int runAutoplay(eng::World& world, Display& display, const RunOptions& options, std::ostream& out,
                std::ostream& err);

}  // namespace frontend
