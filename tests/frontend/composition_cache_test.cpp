#include "frontend/composition_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend {
namespace {

using Plan = CompositionCache::Plan;
using Digests = std::vector<std::uint64_t>;

struct Frame {
    Digests digests;
    Plan plan;
    std::size_t items;
    CompositionKey key{100, 50, 100, 50, 0, 0};
};

// Runs the frames in order through one cache, composing whenever it is asked to.
void play(const std::string& name, const std::vector<Frame>& frames) {
    SCOPED_TRACE(name);
    CompositionCache cache;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const Frame& f = frames[i];
        const CompositionCache::Decision d = cache.plan(f.digests, f.key);
        EXPECT_EQ(d.plan, f.plan);
        EXPECT_EQ(d.items, f.items);
        if (d.plan == Plan::Compose) cache.composed(f.digests, d.items, f.key);
    }
}

TEST(CompositionCache, ComposesWhatStaysAliveAndLetsItGoWhenItChanges) {
    const CompositionKey other{200, 100, 100, 50, 0, 0};
    const CompositionKey morePages{100, 50, 100, 50, 0, 1};
    play("a still picture: composed on its third alike frame, then copied",
         {{{1, 2, 3}, Plan::Direct, 0},
          {{1, 2, 3}, Plan::Direct, 0},
          {{1, 2, 3}, Plan::Compose, 3},
          {{1, 2, 3}, Plan::Use, 3}});
    play("the last item moves every frame: the rest is composed",
         {{{1, 2, 3, 10}, Plan::Direct, 0},
          {{1, 2, 3, 11}, Plan::Direct, 0},
          {{1, 2, 3, 12}, Plan::Compose, 3},
          {{1, 2, 3, 13}, Plan::Use, 3},
          {{1, 2, 3, 14, 15}, Plan::Use, 3}});
    play("an item inside the composition changes: drawn whole until it settles again",
         {{{1, 2, 3}, Plan::Direct, 0},
          {{1, 2, 3}, Plan::Direct, 0},
          {{1, 2, 3}, Plan::Compose, 3},
          {{1, 9, 3}, Plan::Direct, 0},
          {{1, 9, 3}, Plan::Direct, 0},
          {{1, 9, 3}, Plan::Compose, 3}});
    play("fewer items than the composition holds", {{{1, 2, 3}, Plan::Direct, 0},
                                                    {{1, 2, 3}, Plan::Direct, 0},
                                                    {{1, 2, 3}, Plan::Compose, 3},
                                                    {{1, 2}, Plan::Compose, 2}});
    play("an item that changes every other frame is not composed again and again",
         {{{1, 2, 3, 4}, Plan::Direct, 0},
          {{1, 2, 3, 4}, Plan::Direct, 0},
          {{1, 2, 3, 4}, Plan::Compose, 4},
          {{1, 2, 7, 4}, Plan::Compose, 2},
          {{1, 2, 3, 4}, Plan::Use, 2},
          {{1, 2, 7, 4}, Plan::Use, 2}});
    play("a new output size or new atlas pages: composed afresh",
         {{{1, 2, 3}, Plan::Direct, 0},
          {{1, 2, 3}, Plan::Direct, 0},
          {{1, 2, 3}, Plan::Compose, 3},
          {{1, 2, 3}, Plan::Compose, 3, other},
          {{1, 2, 3}, Plan::Compose, 3, morePages}});
    play("the unchanged start grows: composed longer once it has grown enough",
         {{{1, 2, 3, 4, 5, 6, 7, 8}, Plan::Direct, 0},
          {{1, 2, 30, 4, 5, 6, 7, 8}, Plan::Direct, 0},
          {{1, 2, 31, 4, 5, 6, 7, 8}, Plan::Compose, 2},
          {{1, 2, 31, 4, 5, 6, 7, 8}, Plan::Use, 2},
          {{1, 2, 31, 4, 5, 6, 7, 8}, Plan::Compose, 8},
          {{1, 2, 31, 4, 5, 6, 7, 8}, Plan::Use, 8}});
    play("one item alone is not worth a composition",
         {{{1, 5}, Plan::Direct, 0}, {{1, 6}, Plan::Direct, 0}, {{1, 7}, Plan::Direct, 0}});
    play("nothing to draw", {{{}, Plan::Direct, 0}, {{}, Plan::Direct, 0}, {{}, Plan::Direct, 0}});
}

}  // namespace
}  // namespace frontend
