/*
 * Checks a new world's ad service: it is online, holds no ad, and keeps recorded requests in order
 * with their game time until clear() empties the list.
 */
#include "services/ad_service.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

TEST(AdService, AFreshRunIsOnlineHoldsNoAdAndRecordsRequestsWithTheirTime) {
    eng::World w;
    auto& ads = services::ads(w);
    EXPECT_TRUE(ads.online());
    // Walks the enum by integer value, so it relies on AppOpen being the last format; one added
    // after it would go unchecked.
    for (int f = 0; f <= static_cast<int>(services::AdFormat::AppOpen); ++f)
        EXPECT_FALSE(ads.holds(static_cast<services::AdFormat>(f)));
    ads.record("Show_Ad_Inter", "no callback");
    w.runSeconds(0.5);
    ads.record("Show_Ad_Inter");
    ads.record("Show_Ad_Reward");
    EXPECT_EQ(ads.count("Show_Ad_Inter"), 2);
    ASSERT_EQ(ads.times("Show_Ad_Inter").size(), 2u);
    EXPECT_DOUBLE_EQ(ads.times("Show_Ad_Inter")[0], 0.0);
    EXPECT_NEAR(ads.times("Show_Ad_Inter")[1], 0.5, 1.0 / 60);
    EXPECT_EQ(ads.requests()[0].detail, "no callback");
    ads.clear();
    EXPECT_TRUE(ads.requests().empty());
}

}  // namespace
