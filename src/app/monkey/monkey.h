// The monkey (salon --monkey SECONDS --seed N): a careless player who never tires. Before
// each frame it may start a gesture: a tap or a drag anywhere on the screen, a long hold, two
// to four fingers at once, a press on one of the scene's own buttons (menus, the map's
// cards, a level's next and camera buttons: how it changes scenes), a tool dragged somewhere,
// the back key, the full-screen key (in a window), or a trip to the background and back. A
// gesture plays out over the frames that follow through the input layer, as a finger would.
// Its choices come from its own seed-driven generator, so one seed plays the same every run.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/scripted_input.h"

namespace eng {
class World;
}

namespace frontend {

// Where the monkey's non-pointer actions go: headless or window alike.
struct MonkeyOutlets {
    std::function<void()> back;
    std::function<void()> fullscreen;  // empty: there is no window to switch
    std::function<void(bool background)> appState;
};

class Monkey {
  public:
    Monkey(eng::World& world, std::uint64_t seed, MonkeyOutlets outlets);
    // Queues what this frame brings (call before the world's frame).
    void beforeFrame();
    // What it has done so far, for the closing line ("tap 120, drag 40, ...").
    std::string tally() const;

  private:
    enum class Kind { Down, Move, Up, Back, Fullscreen, Background, Foreground };
    struct Op {
        Kind kind = Kind::Down;
        int finger = eng::ScriptedInput::kMouse;
        eng::Vec2 at;
    };

    std::uint64_t next();
    double uniform(double lo, double hi);
    int between(int lo, int hi);  // lo..hi, both included
    eng::Vec2 anywhere();
    std::vector<Op>& at(std::size_t frame);
    void line(int finger, eng::Vec2 from, eng::Vec2 to, std::size_t start, int frames);

    void plan();
    void planTap(eng::Vec2 p);
    void planDrag(eng::Vec2 from, eng::Vec2 to);
    void planHold();
    void planFingers();
    bool planButton();
    bool planTool();
    void planTrip();
    void apply(const Op& op);

    eng::World& world_;
    std::uint64_t state_;
    MonkeyOutlets outlets_;
    eng::ScriptedInput input_;
    std::deque<std::vector<Op>> plan_;
    struct Count {
        const char* what;
        long n;
    };
    std::vector<Count> counts_;
    void count(const char* what);
};

}  // namespace frontend
