/*
 * Turns a seeded stream of numbers into gestures, each laid out as a queue of frames that hold
 * input steps. beforeFrame plans a new gesture only when the queue is empty, then plays the front
 * frame, so gestures do not overlap and the fingers are up again before the next one. Pointer
 * steps go to the scripted input, the others to the outlets. Button and tool gestures look up live
 * objects while planning; the points they queue do not follow those objects afterwards.
 */
#include "app/monkey/monkey.h"

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_util.h"
#include "game/tools/my_drag_script.h"

namespace frontend {

namespace {

constexpr int kFirstTouch = 1;

// splitmix64's step and its mix of a state into a number.
constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
std::uint64_t mixed(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Collects in tree order; an inactive object hides everything under it.
template <class T>
std::vector<T*> liveActive(const eng::World& world) {
    std::vector<T*> found;
    const std::function<void(const eng::GameObject&)> walk = [&](const eng::GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto* c : o.getAll<T>())
            if (c->isActiveAndEnabled() && !c->isDestroyed()) found.push_back(c);
        for (const auto* child : o.children()) walk(*child);
    };
    for (const auto* root : world.roots()) walk(*root);
    return found;
}

}  // namespace

Monkey::Monkey(eng::World& world, std::uint64_t seed, MonkeyOutlets outlets)
    : world_(world),
      // Each seed starts at a scattered point of the generator's one long cycle (a seed one
      // more than another once started one step further on, and soon made the other's moves).
      state_(mixed(seed ^ 0x2545F4914F6CDD1Dull)),
      outlets_(std::move(outlets)),
      input_(world) {}

// splitmix64: the same numbers on every compiler and library.
std::uint64_t Monkey::next() {
    return mixed(state_ += kGolden);
}

double Monkey::uniform(double lo, double hi) {
    // Dropping 11 bits leaves 53, as many as a double holds exactly; times 2^-53 that runs from 0
    // up to but not including 1.
    return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53;
}

// Needs hi >= lo: with hi one below lo the divisor would be 0, so planButton and planTool return
// on an empty list before they draw. between(1, 6) takes a remainder of 0 to 5 and adds 1.
int Monkey::between(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
}

eng::Vec2 Monkey::anywhere() {
    const eng::ScreenSize size = eng::platform(world_).screenSize();
    return {static_cast<float>(uniform(0, size.width)),
            static_cast<float>(uniform(0, size.height))};
}

// Grows the queue with empty frames up to the one asked for, so steps can be placed in any order.
// Frame 0 is the next one to be played.
std::vector<Monkey::Op>& Monkey::at(std::size_t frame) {
    while (plan_.size() <= frame) plan_.emplace_back();
    return plan_[frame];
}

void Monkey::count(const char* what) {
    for (auto& c : counts_)
        if (std::string_view(c.what) == what) {
            ++c.n;
            return;
        }
    counts_.push_back({what, 1});
}

std::string Monkey::tally() const {
    std::string s;
    for (const auto& c : counts_) {
        if (!s.empty()) s += ", ";
        s.append(c.what).append(" ").append(std::to_string(c.n));
    }
    return s.empty() ? "nothing" : s;
}

void Monkey::beforeFrame() {
    if (plan_.empty()) plan();
    // A plan can come out empty, as when full screen is drawn with no outlet for it. This frame
    // then passes without input and the next one draws again.
    if (plan_.empty()) return;
    const std::vector<Op> now = std::move(plan_.front());
    plan_.pop_front();
    for (const Op& op : now) apply(op);
}

void Monkey::apply(const Op& op) {
    switch (op.kind) {
        case Kind::Down:
            input_.down(op.at, op.finger);
            break;
        case Kind::Move:
            input_.moveTo(op.at, op.finger);
            break;
        case Kind::Up:
            input_.up(op.finger);
            break;
        case Kind::Back:
            if (outlets_.back) outlets_.back();
            break;
        case Kind::Fullscreen:
            if (outlets_.fullscreen) outlets_.fullscreen();
            break;
        case Kind::Background:
        case Kind::Foreground:
            if (outlets_.appState) outlets_.appState(op.kind == Kind::Background);
            break;
    }
}

// With start 0 and 3 frames: down at frame 0, moves at 1, 2 and 3 to a third, two thirds and the
// whole of the way, up at frame 4.
void Monkey::line(int finger, eng::Vec2 from, eng::Vec2 to, std::size_t start, int frames) {
    at(start).push_back({Kind::Down, finger, from});
    for (int i = 1; i <= frames; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(frames);
        at(start + static_cast<std::size_t>(i))
            .push_back({Kind::Move, finger, from + (to - from) * k});
    }
    at(start + static_cast<std::size_t>(frames) + 1).push_back({Kind::Up, finger, to});
}

void Monkey::plan() {
    // Out of 1000 rolls: 250 pauses, 230 taps, 140 drags, 60 holds, 60 gestures of several
    // fingers, 120 buttons, 110 tools, 15 back, 7 full screen, 8 trips.
    const int roll = between(0, 999);
    if (roll < 250) {
        // Asking for a frame is enough to create it: a draw of 0 to 40 gives 1 to 41 empty frames.
        at(static_cast<std::size_t>(between(0, 40)));  // a pause
        count("pause");
    } else if (roll < 480) {
        planTap(anywhere());
    } else if (roll < 620) {
        planDrag(anywhere(), anywhere());
    } else if (roll < 680) {
        planHold();
    } else if (roll < 740) {
        planFingers();
    } else if (roll < 860) {
        if (!planButton()) planTap(anywhere());
    } else if (roll < 970) {
        if (!planTool()) planDrag(anywhere(), anywhere());
    } else if (roll < 985) {
        at(0).push_back({Kind::Back, 0, {}});
        count("back");
    } else if (roll < 992) {
        if (outlets_.fullscreen) {
            at(0).push_back({Kind::Fullscreen, 0, {}});
            count("full screen");
        }
    } else {
        planTrip();
    }
}

void Monkey::planTap(eng::Vec2 p) {
    at(0).push_back({Kind::Down, eng::ScriptedInput::kMouse, p});
    at(static_cast<std::size_t>(between(1, 6)))
        .push_back({Kind::Up, eng::ScriptedInput::kMouse, p});
    count("tap");
}

void Monkey::planDrag(eng::Vec2 from, eng::Vec2 to) {
    line(eng::ScriptedInput::kMouse, from, to, 0, between(3, 60));
    count("drag");
}

void Monkey::planHold() {
    const eng::Vec2 p = anywhere();
    const int frames = between(60, 360);
    at(0).push_back({Kind::Down, kFirstTouch, p});
    for (int i = 10; i < frames; i += 10) {
        const eng::Vec2 jitter{static_cast<float>(uniform(-6, 6)),
                               static_cast<float>(uniform(-6, 6))};
        // Each jitter is added to p, not to the last point, so the finger does not drift: it stays
        // within 6 of p on each axis.
        at(static_cast<std::size_t>(i)).push_back({Kind::Move, kFirstTouch, p + jitter});
    }
    at(static_cast<std::size_t>(frames)).push_back({Kind::Up, kFirstTouch, p});
    count("hold");
}

void Monkey::planFingers() {
    const int fingers = between(2, 4);
    for (int f = 0; f < fingers; ++f)
        line(kFirstTouch + f, anywhere(), anywhere(), static_cast<std::size_t>(between(0, 4)),
             between(2, 50));
    count("fingers");
}

bool Monkey::planButton() {
    std::vector<eng::Button*> buttons;
    for (eng::Button* b : liveActive<eng::Button>(world_))
        if (b->IsInteractable()) buttons.push_back(b);
    if (buttons.empty()) return false;
    const eng::GameObject& o =
        buttons[static_cast<std::size_t>(between(0, static_cast<int>(buttons.size()) - 1))]
            ->gameObject();
    // Goes through planTap, so the tally gains both a tap and a button; planTool calls line itself
    // and gains only a tool.
    planTap(input_.screenPointOf(o));
    count("button");
    return true;
}

bool Monkey::planTool() {
    const auto tools = liveActive<game::MyDragScript>(world_);
    if (tools.empty()) return false;
    const eng::GameObject& o =
        tools[static_cast<std::size_t>(between(0, static_cast<int>(tools.size()) - 1))]
            ->gameObject();
    line(eng::ScriptedInput::kMouse, input_.screenPointOf(o), anywhere(), 0, between(20, 240));
    count("tool");
    return true;
}

void Monkey::planTrip() {
    at(0).push_back({Kind::Background, 0, {}});
    // The frames in between keep the queue filled, so no other gesture starts before the game is
    // back in the foreground.
    at(static_cast<std::size_t>(between(2, 240))).push_back({Kind::Foreground, 0, {}});
    count("background");
}

}  // namespace frontend
