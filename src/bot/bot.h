// A bot that plays a treatment (the boy's or the girl's) as a player would: it reads the
// scene to decide where to press, and acts only with one finger through the engine's scripted
// input. It drags the active tool onto the hinted item and rests it there, holds the tap area, rubs
// the scratch surfaces (the beard, the foam, the girl's rough hair under the scissors, her green
// mask under the brush), carries the loaded tweezers to the bins, presses the dandruff
// button, strokes her hair with the straightener, until the treatment hands over to the
// makeover (Hair_Coloring).
//
//   bot::BotOptions options;
//   options.onTaskFinished = [&](std::string_view task) { takeShot(task); };
//   int code = bot::runBot(world, options);  // 0 once the makeover starts
//
// The world must hold a loaded level scene. Each frame goes through options.step (a fixed
// step by default), so the window can play it at the game's real speed and draw.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class World;
}

namespace bot {

struct BotOptions {
    // Game time one task may take before the bot gives up on it.
    double taskSeconds = 180;
    // Runs one frame; the default is world.step().
    std::function<void(eng::World&)> step;
    // Called once each treatment task is finished, with its name.
    std::function<void(std::string_view task)> onTaskFinished;
    // Called when a pause screen ("pause_screen") or a full-screen ad ("interstitial", ...)
    // has come up; the bot closes every ad with its close button (bot/ad_closer.h).
    std::function<void(std::string_view what)> onFullScreen;
    // Where the bot says why it stopped (nothing is written on success).
    std::ostream* err = nullptr;
    // Where the bot's own choices come from: its order among equal targets, the paths and
    // pace of its finger within a task, its pauses before a pick. Another seed, another play
    // (with the same tasks in the same order).
    std::uint64_t seed = 1;
    // Plays on through the makeover and its reveal once the treatment has handed over.
    bool makeover = true;
    // Called once each makeover panel's choice shows and at the reveal's end.
    std::function<void(std::string_view label)> onMakeoverShot;
};

struct BotReport {
    bool finished = false;           // the makeover has started
    bool makeoverDone = false;       // and the reveal has brought in its buttons
    std::string stuckTask;           // the task that did not finish in time
    std::string message;             // why the bot stopped, for the user
    std::vector<std::string> tasks;  // the tasks finished, in order
    // What each task and the hand-over left that a child would see (end_state.h), in order.
    std::vector<std::string> endFaults;
    double gameSeconds = 0;  // game time the play took
    long frames = 0;
    double handOverSeconds = 0;  // game time and frames when the treatment handed over
    long handOverFrames = 0;
};

// Plays the level in the world to the makeover, checking what each task leaves 1.5 s after
// it ends and what the level leaves at the hand-over, then (options.makeover) through the
// makeover to the reveal's end (makeover_play.h). Returns 0 when the treatment reached
// Hair_Coloring and ended clean and the makeover was played through, 1 when a task did not
// finish within options.taskSeconds of game time, the makeover got stuck or the scene holds
// no treatment (the message goes to options.err), 2 when it reached the makeover but left
// something behind (each fault goes to options.err and the log).
int runBot(eng::World& world, const BotOptions& options = {});
// The same, with the full report.
BotReport playLevel(eng::World& world, const BotOptions& options = {});

}  // namespace bot
