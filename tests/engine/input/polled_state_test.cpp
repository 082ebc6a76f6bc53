/*
 * Checks the state that game code polls each frame: the mouse button flags, the mouse position and
 * the list of touches. Input is queued by the scripted finger or by direct calls and takes effect
 * at a world step, so each expectation describes the frame just run. Down and up flags, and the
 * began and ended phases, last a single frame.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"

namespace {

using namespace eng;

struct MouseFrame {
    bool down, held, up;
};

MouseFrame mouse(const InputSystem& in) {
    return {in.getMouseButtonDown(0), in.getMouseButton(0), in.getMouseButtonUp(0)};
}

// The label goes into the trace, so a failure names the stage and not just a line in this shared
// helper.
void expectMouse(const InputSystem& in, MouseFrame want, const char* when) {
    SCOPED_TRACE(when);
    const MouseFrame got = mouse(in);
    EXPECT_EQ(got.down, want.down);
    EXPECT_EQ(got.held, want.held);
    EXPECT_EQ(got.up, want.up);
}

TEST(PolledState, MouseButtonIsPressedHeldAndReleasedInTheRightFrames) {
    World w;
    auto& in = w.system<InputSystem>();
    ScriptedInput finger(w);
    expectMouse(in, {false, false, false}, "before");
    finger.press({100, 200});
    // In the press frame down and held are true together; in the release frame held is already
    // false.
    expectMouse(in, {true, true, false}, "press frame");
    EXPECT_EQ(in.mousePosition(), (Vec2{100, 200}));
    finger.move({150, 210}, 2);
    expectMouse(in, {false, true, false}, "held");
    EXPECT_EQ(in.mousePosition(), (Vec2{150, 210}));
    finger.release();
    expectMouse(in, {false, false, true}, "release frame");
    w.step();
    expectMouse(in, {false, false, false}, "after");
    EXPECT_FALSE(in.getMouseButtonDown(7));  // no such button: simply not pressed

    // Pressed and released within one frame: the press is seen first, the release next frame.
    in.mouseDown({10, 10});
    in.mouseUp({10, 10});
    w.step();
    expectMouse(in, {true, true, false}, "quick click, first frame");
    w.step();
    expectMouse(in, {false, false, true}, "quick click, second frame");
}

TEST(PolledState, TouchesTakeTheLowestFreeIndexAndGoThroughTheirPhases) {
    World w;
    auto& in = w.system<InputSystem>();
    ScriptedInput finger(w);
    // Collects id and phase pairs in list order. The ids are the input system's own small indices,
    // not the 5001 and up given by the finger.
    auto phases = [&] {
        std::vector<std::pair<int, TouchPhase>> out;
        for (int i = 0; i < in.touchCount(); ++i)
            out.emplace_back(in.getTouch(i).fingerId, in.getTouch(i).phase);
        return out;
    };
    using P = std::vector<std::pair<int, TouchPhase>>;
    finger.down({100, 100}, 5001);
    finger.down({300, 100}, 5002);
    w.step();
    EXPECT_EQ(phases(), (P{{0, TouchPhase::Began}, {1, TouchPhase::Began}}));
    finger.moveTo({110, 100}, 5001);
    w.step();
    EXPECT_EQ(phases(), (P{{0, TouchPhase::Moved}, {1, TouchPhase::Stationary}}));
    EXPECT_EQ(in.getTouch(0).deltaPosition, (Vec2{10, 0}));
    EXPECT_EQ(in.getTouch(0).position, (Vec2{110, 100}));
    finger.up(5001);
    w.step();
    EXPECT_EQ(phases(), (P{{0, TouchPhase::Ended}, {1, TouchPhase::Stationary}}));
    w.step();
    // An ended touch stays listed for one frame. After it goes, the remaining touch keeps id 1
    // though it is now first in the list, so list position and id can differ.
    EXPECT_EQ(phases(), (P{{1, TouchPhase::Stationary}}));
    // Index 0 is free again: the next finger takes it, the one after that index 2.
    finger.down({500, 100}, 5003);
    finger.down({700, 100}, 5004);
    w.step();
    EXPECT_EQ(phases(),
              (P{{0, TouchPhase::Began}, {1, TouchPhase::Stationary}, {2, TouchPhase::Began}}));
    finger.cancel(5002);
    // Finger 5002 had index 1, which comes free after the cancelled frame and is then taken by
    // 5005.
    w.step();
    EXPECT_EQ(
        phases(),
        (P{{0, TouchPhase::Stationary}, {1, TouchPhase::Canceled}, {2, TouchPhase::Stationary}}));

    // Touched and lifted within one frame: began, then ended the next frame.
    finger.down({900, 100}, 5005);
    finger.up(5005);
    w.step();
    EXPECT_EQ(
        phases(),
        (P{{0, TouchPhase::Stationary}, {1, TouchPhase::Began}, {2, TouchPhase::Stationary}}));
    w.step();
    EXPECT_EQ(
        phases(),
        (P{{0, TouchPhase::Stationary}, {1, TouchPhase::Ended}, {2, TouchPhase::Stationary}}));

    // Past the end: a line in the log and an ended touch, never a crash.
    EXPECT_EQ(in.getTouch(3).fingerId, -1);
    EXPECT_TRUE(w.log().contains("Input: no touch 3 (there are 3)"));
}

TEST(PolledState, TheMouseAndTouchesAreSeparatePointers) {
    World w;
    auto& in = w.system<InputSystem>();
    ScriptedInput finger(w);
    finger.press({10, 10}, 1);
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_FALSE(in.getMouseButton(0));
    // Called without an id the finger acts as the mouse, which neither adds to the touch count nor
    // disturbs the touch already down.
    finger.press({20, 20});
    EXPECT_TRUE(in.getMouseButtonDown(0));
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).phase, TouchPhase::Stationary);
}

}  // namespace
