/*
 * Checks an index from addresses to 32-bit values by running the same random writes and erases on
 * it and on a std::map, then comparing the two for every possible key. A second, small test pins
 * what a new entry holds and what erasing an absent key does.
 */
#include "engine/tween/target_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

using eng::TargetIndex;

TEST(TargetIndex, AgreesWithAReferenceMapThroughAddsErasesAndGrowth) {
    // Starts from 16 while up to 4000 different keys can be live, so the index grows in the middle
    // of the run.
    TargetIndex index(16);
    std::map<const void*, std::uint32_t> reference;
    std::vector<int> storage(4000);  // addresses to use as keys
    // The fixed seed makes each run produce the same sequence, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round) {
        const void* key = &storage[rng() % storage.size()];
        if (rng() % 3 == 0) {
            index.erase(key);
            reference.erase(key);
        } else {
            const auto v = static_cast<std::uint32_t>(round);
            index.findOrAdd(key) = v;
            reference[key] = v;
        }
    }
    EXPECT_EQ(index.size(), reference.size());
    for (const int& slot : storage) {
        const auto it = reference.find(&slot);
        const std::uint32_t* found = index.find(&slot);
        if (it == reference.end()) {
            EXPECT_EQ(found, nullptr);
        } else {
            // ASSERT stops the test here, since the next line dereferences the pointer.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, it->second);
        }
    }
}

TEST(TargetIndex, NewEntriesStartEmptyAndErasingAMissingKeyDoesNothing) {
    TargetIndex index;
    int a = 0, b = 0;
    EXPECT_EQ(index.findOrAdd(&a), TargetIndex::kNone);
    index.erase(&b);
    EXPECT_EQ(index.size(), 1u);
    EXPECT_EQ(index.find(&b), nullptr);
}

}  // namespace
