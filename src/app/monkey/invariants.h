// What must hold after every frame of a monkey run, whatever the fingers did:
//  - the time scale is back to 1 within 3 s of real time after it left 1 (the time the
//    platform holds the game, under a full-screen ad or in the background, not counted);
//  - no task is finished twice in one visit of a level ("<task> is Complete!" once);
//  - the progress bar's fill is a number within 0..1;
//  - while a treatment runs, the current task's tool (or its button) can be reached on the
//    screen within kUnreachableSeconds of game time;
//  - the world's object tree is whole: every object listed under its parent, every component
//    on the object it names, and none still there a frame after its destruction was due
//    (one destroyed while a scene loads, after that frame's clean-up, goes in the next).
// `afterFrame` returns the first breach as a sentence, or nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace eng {
class World;
}

namespace frontend {

class Invariants {
  public:
    static constexpr double kTimeScaleRealSeconds = 3.0;
    static constexpr double kUnreachableSeconds = 8.0;

    std::optional<std::string> afterFrame(eng::World& world);

  private:
    std::optional<std::string> timeScaleBack(eng::World& world);
    std::optional<std::string> tasksOnce(eng::World& world);
    std::optional<std::string> toolReachable(eng::World& world);

    double scaleLeftOneAt_ = -1;  // running seconds; < 0: the scale is 1
    double running_ = 0;          // real seconds the game was not held
    double lastReal_ = -1;        // real time at the last check; < 0: none yet
    std::size_t logRead_ = 0;
    int sceneHandle_ = -1;
    std::set<std::string> finished_;
    double unreachableSince_ = -1;     // game seconds; < 0: reachable
    std::set<std::uint64_t> pending_;  // the objects whose destruction was due last frame
};

// The tree check alone. `pending` holds the ids of the objects whose destruction was due at
// the last check, and is set to those due now.
std::optional<std::string> treeBreach(const eng::World& world, std::set<std::uint64_t>& pending);

}  // namespace frontend
