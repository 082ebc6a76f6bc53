// What the boy's and the girl's sequencers do alike: the marked customer starts zoomed in,
// the ad break after every completion that is not a skip, the zoom routine, the marked
// customer's panels after the twigs, and the skip button hidden at every completion.
#include "customers.h"
#include "engine/anim/animator.h"
#include "services/ad_service.h"

namespace {

using namespace customers;

template <class C>
class Sequencer : public ::testing::Test {};
TYPED_TEST_SUITE(Sequencer, Both, Names);

TYPED_TEST(Sequencer, TheMarkedCustomerStartsZoomedIn) {
    using C = TypeParam;
    auto marked = C::make(true);
    marked.wait(0.1);
    EXPECT_TRUE(C::manager(marked).zoom_Anim->enabled());
    EXPECT_TRUE(C::manager(marked).zoom_Anim->isInState("ZoomIn"));
    auto plain = C::make(false);
    plain.wait(0.1);
    EXPECT_FALSE(C::manager(plain).zoom_Anim->enabled());
}

TYPED_TEST(Sequencer, AdBreakAsksForAnInterstitialAfterItsWaitUnlessSkipped) {
    using C = TypeParam;
    using T = typename C::Task;
    const double wait = C::kAdBreakWait;
    auto world = C::make(false);
    auto& m = C::manager(world);
    auto& ads = services::ads(world.w);
    const double t0 = world.w.time().time();
    m.Next_Tool_Active();  // twigs: an interstitial owed
    EXPECT_TRUE(m.isad);
    world.wait(wait - kFrame);
    EXPECT_EQ(ads.count("Show_Ad_Inter"), 0);
    EXPECT_TRUE(m.isad);
    world.wait(2 * kFrame);
    ASSERT_EQ(ads.count("Show_Ad_Inter"), 1);
    EXPECT_GE(ads.times("Show_Ad_Inter")[0] - t0, wait - 1e-9);
    EXPECT_LE(ads.times("Show_Ad_Inter")[0] - t0, wait + kFrame + 1e-9);
    EXPECT_EQ(ads.requests().back().detail, "no callback");
    EXPECT_FALSE(m.isad);

    // A skipped task asks for none, and isSkip is cleared by the call.
    m.isSkip = true;
    m.Next_Tool_Active();  // webs
    EXPECT_FALSE(m.isSkip);
    world.wait(2.0);
    EXPECT_EQ(ads.count("Show_Ad_Inter"), 1);
    EXPECT_EQ(girltest::completions(world.w, "Web_Clean"), 1);

    // A skipped completion whose row owes an interstitial leaves it owed; the next asks.
    m.select_Task = T::Shampoo;
    m.isSkip = true;
    m.Next_Tool_Active();  // shampoo: an interstitial owed
    world.wait(3);
    EXPECT_EQ(ads.count("Show_Ad_Inter"), 1);
    EXPECT_TRUE(m.isad);
    m.Next_Tool_Active();
    world.wait(wait + 0.1);
    EXPECT_EQ(ads.count("Show_Ad_Inter"), 2);
    EXPECT_FALSE(m.isad);

    // Two completions less than the wait apart ask twice.
    m.Next_Tool_Active();
    world.wait(0.5);
    m.Next_Tool_Active();
    world.wait(2.0);
    EXPECT_EQ(ads.count("Show_Ad_Inter"), 4);
}

TYPED_TEST(Sequencer, ZoomRoutineActsAQuarterSecondLaterZoomInFirst) {
    using C = TypeParam;
    using T = typename C::Task;
    {
        SCOPED_TRACE("a row's zoom-in with a zoom-out pending");
        auto world = C::make(false);
        auto& m = C::manager(world);
        auto& zoom = *m.zoom_Anim.get();
        m.select_Task = T::Comb;  // leads to the pimples with a zoom-in request
        m.isZoomOut = true;
        m.Next_Tool_Active();
        world.wait(0.25 - kFrame);
        EXPECT_FALSE(zoom.enabled());
        EXPECT_TRUE(m.isZoomIn);
        world.wait(2 * kFrame);
        EXPECT_TRUE(zoom.enabled());
        EXPECT_TRUE(zoom.isInState("ZoomIn"));
        EXPECT_FALSE(m.isZoomIn);
        EXPECT_TRUE(m.isZoomOut);  // waits for the next run

        world.wait(1);
        m.Next_Tool_Active();  // squeezing done, no request of its own
        world.wait(0.25 + kFrame);
        EXPECT_TRUE(zoom.isInState("ZoomOut"));
        EXPECT_FALSE(m.isZoomOut);
    }
    {
        SCOPED_TRACE("both requests pending, no row");
        auto world = C::make(false);
        auto& m = C::manager(world);
        m.select_Task = T::Hair_Coloring;  // only the pending requests count
        m.isZoomIn = true;
        m.isZoomOut = true;
        m.Next_Tool_Active();
        world.wait(0.25 - kFrame);
        EXPECT_FALSE(m.zoom_Anim->enabled());
        EXPECT_TRUE(m.isZoomIn);
        world.wait(2 * kFrame);
        EXPECT_TRUE(m.zoom_Anim->enabled());
        EXPECT_FALSE(m.isZoomIn);
        EXPECT_TRUE(m.isZoomOut);
        world.wait(0.5);
        EXPECT_TRUE(m.zoom_Anim->isInState("ZoomIn"));
        m.Next_Tool_Active();
        world.wait(0.5);
        EXPECT_FALSE(m.isZoomOut);
        EXPECT_TRUE(m.zoom_Anim->isInState("ZoomOut"));
    }
}

TYPED_TEST(Sequencer, TheMarkedCustomersPanelsMoveOneSecondAfterTheTwigs) {
    using C = TypeParam;
    using T = typename C::Task;
    for (const bool marker : {true, false}) {
        SCOPED_TRACE(marker ? "marker" : "no marker");
        auto world = C::make(marker);
        auto& m = C::manager(world);
        m.select_Task = T::Twing_Leaf_Clean;
        m.Next_Tool_Active();
        world.wait(1.0 - kFrame);
        EXPECT_FALSE(obj(world.w, "Panel1").activeSelf());
        EXPECT_FALSE(presetPlaying(world.w, "Panel0", "2ndMove"));
        world.wait(2 * kFrame);
        EXPECT_EQ(obj(world.w, "Panel1").activeSelf(), marker);
        EXPECT_EQ(presetPlaying(world.w, "Panel0", "2ndMove"), marker);
        EXPECT_EQ(presetPlaying(world.w, "Panel1", "1stMove"), marker);
        world.wait(0.5);
        EXPECT_EQ(obj(world.w, "Panel1").activeSelf(), marker);
        if (!marker) {
            EXPECT_FALSE(presetPlaying(world.w, "Panel1", "1stMove"));
        }
    }
}

TYPED_TEST(Sequencer, EveryCompletionHidesTheSkipButton) {
    using C = TypeParam;
    auto world = C::make(false);
    auto& m = C::manager(world);
    m._skip_Btn->SetActive(true);
    m.Next_Tool_Active();
    EXPECT_FALSE(m._skip_Btn->activeSelf());
    m.Next_Tool_Active();  // never shown during the webs: still hidden, no harm
    EXPECT_FALSE(m._skip_Btn->activeSelf());
}

}  // namespace
