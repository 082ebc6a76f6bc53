/*
 * Checks that connectScratchInput installs a pointer source which passes the engine's mouse and
 * touch input on to the scratch surfaces, by scripting a mouse drag and then a finger.
 */
#include "game/scratch/input_pointer_source.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"

namespace {

TEST(InputPointerSource, ScratchSurfacesSeeTheMouseAndFingersAsThePlayerMovesThem) {
    eng::World w;
    eng::setUpEngine(w);
    game::connectScratchInput(w);
    const game::ScratchPointerSource* src = w.system<game::ScratchPointer>().source();
    ASSERT_NE(src, nullptr);
    eng::ScriptedInput finger(w);
    finger.press({100, 200});
    EXPECT_TRUE(src->mousePressed());
    EXPECT_TRUE(src->mouseHeld());
    EXPECT_EQ(src->mousePosition(), (eng::Vec2{100, 200}));
    finger.move({300, 200}, 4);
    // The pressed flag belongs to the frame of the press, while held lasts until the release.
    EXPECT_FALSE(src->mousePressed());
    EXPECT_TRUE(src->mouseHeld());
    finger.release();
    EXPECT_TRUE(src->mouseReleased());
    EXPECT_EQ(src->touchCount(), 0);

    finger.press({50, 60}, 7);  // a finger
    ASSERT_EQ(src->touchCount(), 1);
    // The finger was pressed with id 7 but is reported as 0, so scratch code must not expect the
    // engine's own ids here.
    EXPECT_EQ(src->touch(0).fingerId, 0);
    EXPECT_EQ(src->touch(0).phase, game::ScratchTouchPhase::Began);
    EXPECT_EQ(src->touch(0).position, (eng::Vec2{50, 60}));
    finger.release(7);
}

}  // namespace
