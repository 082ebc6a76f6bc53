/*
 * Builds one clip from alpha, active, sprite and position tracks and samples it before, between
 * and after its keys.
 */
#include "engine/anim/animation_clip.h"

#include <gtest/gtest.h>

namespace {

using namespace eng;

TEST(AnimationClip, SamplesBetweenKeysAndHoldsOutsideThem) {
    // Keys given out of order are sorted; tracks without keys are dropped.
    const AnimationClip clip = ClipBuilder("Wave", 2)
                                   .alpha("", {{1.5f, 0}, {0.5f, 1}})
                                   .active("Sparkle", {{0, false}, {1, true}})
                                   .sprite("Hand", {{1, "closed"}, {0, "open"}})
                                   .position("Empty", {})
                                   .build();
    // Four tracks went in and the one without keys is gone; the others keep the order they were
    // added in, which the indexes below rely on.
    ASSERT_EQ(clip.tracks.size(), 3u);
    const AnimationTrack& alpha = clip.tracks[0];
    const AnimationTrack& active = clip.tracks[1];
    const AnimationTrack& sprite = clip.tracks[2];
    struct Case {
        float t, alpha;
        bool active;
        const char* sprite;
    };
    // Alpha is interpolated: 1.25 lies three quarters of the way from 0.5 to 1.5, so 1 has fallen
    // to 0.25. Active and sprite switch at their key, so at 0.5 they still hold the value from 0.
    for (const Case& c :
         {Case{0, 1, false, "open"}, Case{0.5f, 1, false, "open"}, Case{1, 0.5f, true, "closed"},
          Case{1.25f, 0.25f, true, "closed"}, Case{2, 0, true, "closed"}}) {
        EXPECT_FLOAT_EQ(alpha.sample(c.t).x, c.alpha) << "t " << c.t;
        EXPECT_EQ(active.sample(c.t).x != 0, c.active) << "t " << c.t;
        EXPECT_EQ(sprite.sampleSprite(c.t), c.sprite) << "t " << c.t;
    }
}

}  // namespace
