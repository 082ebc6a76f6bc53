/*
 * Checks tweens that are authored as components and started by play, restart or their id. Most
 * tests build a world, add a preset through slideIn, step the world by fixed frames and read the
 * object's x. The central distinction is that restart rewinds to the recorded or authored start,
 * while play only goes on from where a preset stands and leaves a completed one alone. Completion
 * callbacks chain presets together, and the last tests cover bad ids, scene checks and destruction
 * while playing.
 */
#include "engine/tween/tween_preset.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"

namespace {

using namespace eng;

constexpr int kHalf = 30;  // steps in half a second

// A panel that slides in along local x, as a scene would author it.
TweenPreset& slideIn(GameObject& panel, std::optional<Vec3> start = std::nullopt) {
    auto& p = panel.add<TweenPreset>();
    p.id = "1stMove";
    p.property = TweenProperty::LocalPosition;
    // Left empty, the start is taken from the object at the first play; given, it is applied as
    // soon as the preset restarts.
    p.start = start;
    p.end = {0, 0, 0};
    p.duration = 1.0f;
    p.ease = Ease::Linear;
    return p;
}

float x(GameObject& o) {
    return o.transform().localPosition().x;
}

TEST(TweenPreset, IsNotPlayedAtStart) {
    World w;
    auto& panel = w.createObject("Panel");
    panel.transform().setLocalPosition({100, 0, 0});
    auto& p = slideIn(panel);
    // One and a half seconds is longer than the whole slide, so a preset that started by itself
    // would have moved the panel to 0 by now.
    w.steps(3 * kHalf);
    EXPECT_FLOAT_EQ(x(panel), 100);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.isComplete());
}

TEST(TweenPreset, RestartRewindsACompletedPresetButPlayLeavesItCompleted) {
    World w;
    auto& panel = w.createObject("Panel");
    panel.transform().setLocalPosition({100, 0, 0});
    auto& p = slideIn(panel);
    int done = 0;
    p.onComplete.push_back([&] { ++done; });

    p.play();  // first play: the start is the value found now (100)
    w.steps(2 * kHalf);
    EXPECT_TRUE(p.isComplete());
    EXPECT_FLOAT_EQ(x(panel), 0);
    EXPECT_EQ(done, 1);

    // Moving the panel off the end value makes a wrongly repeated slide visible, as it would
    // change the 30.
    panel.transform().setLocalPosition({30, 0, 0});
    p.play();  // completed: stays completed, nothing moves
    w.steps(kHalf);
    EXPECT_FLOAT_EQ(x(panel), 30);
    EXPECT_EQ(done, 1);

    p.restart();  // back to the start found at the first play, at once
    // The rewind goes to the 100 recorded by the first play, not to the 30 set by hand since, and
    // it shows before any step has run.
    EXPECT_FLOAT_EQ(x(panel), 100);
    w.steps(kHalf);
    EXPECT_FLOAT_EQ(x(panel), 50);
    w.steps(kHalf);
    EXPECT_EQ(done, 2);
}

TEST(TweenPreset, AuthoredStartAndDelayOnRestartMidway) {
    World w;
    auto& panel = w.createObject("Panel");
    auto& p = slideIn(panel, Vec3{-200, 0, 0});
    p.delay = 0.5f;
    p.restart();
    EXPECT_FLOAT_EQ(x(panel), -200);
    w.steps(2 * kHalf);
    // One second has passed: half of it was the delay, the other half covers half of the slide, so
    // x is -200 + 200 * 0.5 = -100.
    EXPECT_FLOAT_EQ(x(panel), -100);
    p.restart();  // midway: rewinds and waits the delay again
    EXPECT_FLOAT_EQ(x(panel), -200);
    w.steps(kHalf);
    // The half second just stepped was used up by the delay, so the panel still stands at its
    // start.
    EXPECT_FLOAT_EQ(x(panel), -200);
    w.steps(2 * kHalf);
    EXPECT_FLOAT_EQ(x(panel), 0);
    EXPECT_TRUE(p.isComplete());
}

TEST(TweenPreset, PlayResumesAPausedPresetWhereItStands) {
    World w;
    auto& panel = w.createObject("Panel");
    auto& p = slideIn(panel, Vec3{100, 0, 0});
    p.restart();
    // A quarter of the one-second slide from 100 to 0 leaves x at 75, the value that has to
    // survive the pause.
    w.steps(kHalf / 2);
    tweens(w).pause(panel);  // pausing the object's tweens pauses its presets
    EXPECT_FALSE(p.isPlaying());
    w.steps(kHalf);
    EXPECT_FLOAT_EQ(x(panel), 75);
    p.play();
    // Half a second more takes x from 75 to 25; a play that started over would give 50.
    w.steps(kHalf);
    EXPECT_FLOAT_EQ(x(panel), 25);
    p.stop();  // stopped from outside: play goes on from where it stands
    w.steps(kHalf);
    EXPECT_FLOAT_EQ(x(panel), 25);
    p.play();
    // Only a quarter second of the slide is left, so one second is more than enough to finish it.
    w.steps(2 * kHalf);
    EXPECT_FLOAT_EQ(x(panel), 0);
    EXPECT_TRUE(p.isComplete());
}

TEST(TweenPreset, FadesAndFillsTheObjectsPictureOrGroup) {
    World w;
    auto& drop = w.createObject("Drop");
    auto& pic = drop.add<Picture>();
    auto& group = drop.add<CanvasGroup>();
    auto& fade = drop.add<TweenPreset>();
    fade.id = "Fade";
    fade.property = TweenProperty::PictureAlpha;
    fade.end = {0, 0, 0};
    fade.duration = 0.5f;
    auto& groupFade = drop.add<TweenPreset>();
    // Both presets carry the same id on purpose: playPreset starts each match on the object and
    // returns how many it started, here 2.
    groupFade.id = "Fade";
    groupFade.property = TweenProperty::GroupAlpha;
    groupFade.start = Vec3{0, 0, 0};
    groupFade.end = {1, 0, 0};
    groupFade.duration = 0.5f;
    EXPECT_EQ(playPreset(drop, "Fade"), 2);
    // The authored start of 0 is written by play itself, before the world steps.
    EXPECT_EQ(group.alpha, 0);
    w.steps(kHalf);
    EXPECT_EQ(pic.color.a, 0);
    EXPECT_EQ(group.alpha, 1);
    EXPECT_EQ(tweens(w).countOf(&pic), 0);
}

TEST(TweenPreset, RestartFromItsOwnCompletionAndFromAnotherPresetsCompletion) {
    World w;
    auto& bin = w.createObject("DustBin");
    auto& in = slideIn(bin, Vec3{-50, 0, 0});
    in.id = "In";
    auto& out = bin.add<TweenPreset>();
    out.id = "Out";
    out.property = TweenProperty::LocalPosition;
    out.end = {-50, 0, 0};
    out.duration = 0.5f;
    int rounds = 0;
    in.onComplete.push_back([&] {
        // The two callbacks drive each other: In ends, restarts Out, and Out's end restarts In.
        // The third completion of In breaks the chain, after 3 * 1 + 2 * 0.5 = 4 seconds, well
        // inside the 10 that are run.
        if (++rounds < 3) restartPreset(bin, "Out");
    });
    out.onComplete.push_back([&] { in.restart(); });
    in.restart();
    w.runSeconds(10);
    EXPECT_EQ(rounds, 3);
    EXPECT_FLOAT_EQ(x(bin), 0);
    EXPECT_TRUE(in.isComplete());
    EXPECT_TRUE(out.isComplete());
}

TEST(TweenPreset, LookupByIdAndMissingIdsAreLogged) {
    World w;
    auto& panel = w.createObject("Panel");
    auto& p = slideIn(panel);
    EXPECT_EQ(findPreset(panel, "1stMove"), &p);
    EXPECT_EQ(findPreset(panel, "2ndMove"), nullptr);
    EXPECT_EQ(restartPreset(panel, "2ndMove"), 0);
    EXPECT_TRUE(w.log().contains("No tween preset \"2ndMove\" to restart on Panel"));
}

TEST(TweenPreset, SceneCheckNamesAMissingPictureAndAnEmptyId) {
    World w;
    w.scenes().add("Level", [](World& world) {
        // The object gets no Picture and the preset no id, which gives two errors, the one about
        // the id first.
        auto& o = world.createObject("Drop");
        auto& p = o.add<TweenPreset>();
        p.property = TweenProperty::PictureAlpha;
    });
    EXPECT_FALSE(w.loadSceneNow("Level"));
    ASSERT_EQ(w.sceneErrors().size(), 2u);
    EXPECT_NE(w.sceneErrors()[0].find("id"), std::string::npos);
    EXPECT_NE(w.sceneErrors()[1].find("Picture"), std::string::npos);
}

TEST(TweenPreset, DestroyedWithItsObjectWhilePlaying) {
    World w;
    auto& panel = w.createObject("Panel");
    auto& p = slideIn(panel, Vec3{100, 0, 0});
    bool done = false;
    p.onComplete.push_back([&] { done = true; });
    p.restart();
    // Five steps are far less than the one-second slide, so the preset is still playing when its
    // object goes. The reference p must not be used after the destroy.
    w.steps(5);
    w.destroy(panel);
    w.steps(2 * kHalf);
    EXPECT_FALSE(done);
    EXPECT_EQ(tweens(w).activeCount(), 0u);
}

}  // namespace
