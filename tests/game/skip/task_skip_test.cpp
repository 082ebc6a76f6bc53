// The rewarded skip on both managers, and the guard that keeps a late completion and the
// skip from finishing one task twice.
#include "game/treatment/skip/task_skip.h"

#include "services/ad_service.h"
#include "support/game/bin_scene.h"
#include "support/game/pimple_scene.h"

namespace {

using namespace tooltest;
using game::CleaningTask;
using GTask = game::Girl_Cleaning_Task;

// The player taps the skip button and watches the rewarded ad to its end.
template <class M>
void skipWithReward(Scene& s, M& m) {
    game::SkipCurrentTool(m);
    EXPECT_EQ(services::ads(s.w).count("Show_Ad_Reward"), 1);
    game::AdsManager::Instance(s.w)->RewardGranted();
}

int interstitials(Scene& s) {
    return services::ads(s.w).count("Show_Ad_Inter");
}

TEST(TaskSkip, TheBoysSkipButtonAsksThroughItsManager) {
    Bin<game::Customer_Manager> b(false);
    b.m.SkipCurrentTool();
    EXPECT_EQ(services::ads(b.s.w).count("Show_Ad_Reward"), 1);
    game::AdsManager::Instance(b.s.w)->RewardGranted();
    b.s.wait(1);
    EXPECT_EQ(b.m.select_Task, CleaningTask::Web_Clean);
    EXPECT_EQ(interstitials(b.s), 0);
}

TEST(TaskSkip, TheGirlsSkipButtonAsksThroughItsManager) {
    Bin<game::Girl_Customer_Manager> b(false);
    b.m.SkipCurrentTool();
    EXPECT_EQ(services::ads(b.s.w).count("Show_Ad_Reward"), 1);
    game::AdsManager::Instance(b.s.w)->RewardGranted();
    b.s.wait(1);
    EXPECT_EQ(b.m.select_Task, GTask::Web_Clean);
    EXPECT_EQ(interstitials(b.s), 0);
}

TEST(TaskSkip, WithoutTheRewardNothingIsSkipped) {
    Bin<game::Customer_Manager> b(false);
    game::SkipCurrentTool(b.m);
    b.s.wait(2);
    EXPECT_EQ(b.m.select_Task, CleaningTask::Twing_Leaf_Clean);
    EXPECT_FALSE(b.m.isSkip);
}

TEST(TaskSkip, SkippingTwigsAfterTheThirdClearsTheHairAndStartsTheWebsWithoutAnAdBreak) {
    for (const bool boy : {true, false}) {
        SCOPED_TRACE(boy ? "boy" : "girl");
        auto run = [&](auto& b) {
            using Task = decltype(b.m.select_Task);
            auto& s = b.s;
            pickAndDrop(b, 3);
            b.back();
            b.pick(3);  // a loaded copy is in the player's reach
            skipWithReward(s, b.m);
            EXPECT_EQ(b.m.select_Task, Task::Web_Clean);
            for (int i = 3; i < 7; ++i) EXPECT_FALSE(b.items[i]->activeSelf()) << "twig " << i;
            EXPECT_FALSE(b.copies[3]->activeSelf());
            EXPECT_FALSE(b.tweezers.activeSelf());
            EXPECT_TRUE(eng::findPreset(b.binObj, "Out")->isPlaying());
            EXPECT_FALSE(b.m.isSkip);
            s.wait(2);
            EXPECT_EQ(interstitials(s), 0);
        };
        if (boy) {
            Bin<game::Customer_Manager> b(false);
            run(b);
        } else {
            Bin<game::Girl_Customer_Manager> b(false);
            run(b);
        }
    }
}

TEST(TaskSkip, ATwigSkipRightAfterADropReopensNoTwigDuringTheWebs) {
    Bin<game::Customer_Manager> b(false);
    auto& s = b.s;
    pickAndDrop(b, 3);  // the tweezers' return (DelayTime) is now under way
    skipWithReward(s, b.m);
    s.wait(1.5);
    EXPECT_EQ(b.m.select_Task, CleaningTask::Web_Clean);
    EXPECT_FALSE(b.items[3]->get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(b.m.twizzer.indicator[3]->activeSelf());
    EXPECT_FALSE(s.drag(b.tweezers).enabled());
    EXPECT_TRUE(s.logged("late completion dropped"));
}

TEST(TaskSkip, SkippingDandruffFinishesItAboutOnePointZeroSixSecondsAfterTheReward) {
    for (const bool boy : {true, false}) {
        SCOPED_TRACE(boy ? "boy" : "girl");
        auto run = [&](auto& b) {
            using Task = decltype(b.m.select_Task);
            auto& s = b.s;
            pickAndDrop(b, 3);
            b.back();
            const double rewardAt = s.w.time().time();
            skipWithReward(s, b.m);
            EXPECT_TRUE(eng::findPreset(b.binObj, "Out")->isPlaying());
            EXPECT_EQ(b.m.select_Task, Task::Dandruff_Removing);
            s.w.runSeconds(rewardAt + 1.0 - s.w.time().time() + kFrame / 2);
            EXPECT_FALSE(b.panel.activeSelf());
            EXPECT_EQ(b.m.select_Task, Task::Dandruff_Removing);
            s.w.runSeconds(rewardAt + 1.0667 - s.w.time().time() + kFrame / 2);
            EXPECT_TRUE(b.m.tool_Table[1]->activeSelf());
            EXPECT_EQ(b.m.select_Task, Task::LiceKilling);
            s.wait(2);
            EXPECT_EQ(interstitials(s), 0);
        };
        if (boy) {
            Bin<game::Customer_Manager> b(true);
            run(b);
        } else {
            Bin<game::Girl_Customer_Manager> b(true);
            run(b);
        }
    }
}

TEST(TaskSkip, AFlakePickedJustBeforeTheRewardShowsNoCopyAfterThePanelCloses) {
    Bin<game::Customer_Manager> b(true);
    auto& s = b.s;
    pickAndDrop(b, 3);
    b.back();
    s.put(b.tweezers, *b.items[3]);
    s.wait(1);  // the pick's 3 s wait for the loaded copy is under way
    skipWithReward(s, b.m);
    s.wait(4);
    EXPECT_EQ(b.m.select_Task, CleaningTask::LiceKilling);
    EXPECT_FALSE(b.copies[3]->activeSelf());
    EXPECT_EQ(b.m.dandruff_Remove.Index, 3);
}

// The reward arrives while the bin's own closing is already under way: whichever ends
// first finishes the task, the other is dropped.
TEST(TaskSkip, ARewardDuringTheDandruffBinsClosingDelayFinishesTheTaskOnce) {
    for (const double after : {0.3, 1.2}) {
        SCOPED_TRACE(after);
        Bin<game::Customer_Manager> b(true);
        auto& s = b.s;
        std::vector<double> landings;
        pickAndDrop(b, 7, &landings);
        s.w.runSeconds(landings.back() + after - s.w.time().time());
        ASSERT_EQ(b.m.select_Task, CleaningTask::Dandruff_Removing);
        EXPECT_TRUE(b.skip.activeSelf());  // still shown during the closing delay
        skipWithReward(s, b.m);
        s.wait(4);
        EXPECT_EQ(s.loggedCount("Dandruff_Removing is Complete!"), 1);
        EXPECT_EQ(b.m.select_Task, CleaningTask::LiceKilling);
        EXPECT_TRUE(s.logged("late completion dropped"));
    }
}

TEST(TaskSkip, ARewardAfterTheLastTwigLandedFinishesTheTwigTaskOnce) {
    Bin<game::Customer_Manager> b(false);
    auto& s = b.s;
    pickAndDrop(b, 7);
    s.wait(1);
    skipWithReward(s, b.m);
    s.wait(3);
    EXPECT_EQ(s.loggedCount("Twing_Leaf_Clean is Complete!"), 1);
    EXPECT_EQ(b.m.select_Task, CleaningTask::Web_Clean);
}

// Squeezing: the third squeeze brought up the button.
struct Squeezing : Pimples {
    eng::GameObject& squeezer = s.tool("Squeezer", "PimpleRemover");
    eng::GameObject& cotton = s.object("CottonPad");

    Squeezing() : Pimples(CleaningTask::Pimple_Exit, 4) {
        s.object("Handle", &squeezer);
        cm._pimple_Remover.tool = &squeezer;
        cotton.SetActive(false);
        cm.cotton = &cotton;
        s.w.step();
    }
    // Squeezer onto pimple i and through its squeeze animation (1 s) to Pimple_Exit.
    void squeeze(int i) {
        s.put(squeezer, *pimples[i]);
        s.wait(0.4 + 1 + 3 * kFrame);
    }
};

TEST(TaskSkip, SkippingTheSqueezesLeavesEveryPimpleInItsCleanedLook) {
    Squeezing f;
    auto& s = f.s;
    for (int i = 0; i < 3; ++i) {
        f.squeeze(i);
        s.wait(0.5 + kFrame);
    }
    ASSERT_TRUE(f.skip.activeSelf());
    skipWithReward(s, f.cm);
    s.wait(0.1 + kFrame);
    for (auto* p : f.pimples) {
        for (int c : {0, 1, 3, 4}) EXPECT_FALSE(p->child(c)->activeSelf());
        EXPECT_FLOAT_EQ(alphaOf(*p->child(2)), 1);
    }
    // Every pimple closed and its hint hidden, except the first, which the laser task opens.
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(f.pimples[i]->get<eng::BoxArea>()->enabled());
        EXPECT_FALSE(f.cm._pimple_Remover.indicator[i]->activeSelf());
    }
    EXPECT_TRUE(f.pimples[0]->get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(f.squeezer.activeSelf());
    EXPECT_EQ(f.cm._pimple_Remover.Index, 0);
    EXPECT_EQ(f.cm.select_Task, CleaningTask::Pimple_Removing);
    EXPECT_FALSE(f.cotton.activeSelf());
}

TEST(TaskSkip, ASqueezeOrItsCountStillUnderWayIsDroppedBySkipping) {
    {
        SCOPED_TRACE("the squeeze animation still runs");
        Squeezing f;
        f.s.put(f.squeezer, *f.pimples[0]);
        f.s.wait(0.6);
        skipWithReward(f.s, f.cm);
        // The animation's end event, should it still come, counts nothing.
        f.pimples[0]->get<game::PimpleRemove>()->callOperation("OnAnimComplete");
        f.s.wait(2);
        EXPECT_EQ(f.cm._pimple_Remover.Index, 0);
        EXPECT_TRUE(f.s.logged("squeeze ended after its task was finished"));
    }
    {
        SCOPED_TRACE("the last squeeze's Pimple_Exit waits");
        Squeezing f;
        f.cm._pimple_Remover.Index = 3;
        f.s.put(f.squeezer, *f.pimples[3]);
        f.s.wait(0.4 + 1 + kFrame);  // the end event has just started Pimple_Exit
        skipWithReward(f.s, f.cm);
        f.s.wait(2);
        EXPECT_FALSE(f.cotton.activeSelf());  // the cotton phase never comes
        EXPECT_EQ(f.cm.select_Task, CleaningTask::Pimple_Removing);
        for (int i = 1; i < 4; ++i) EXPECT_FALSE(f.pimples[i]->get<eng::BoxArea>()->enabled());
    }
}

TEST(TaskSkip, ARewardDuringTheEighthCleaningsWaitFinishesPimpleExitOnce) {
    Squeezing f;
    auto& s = f.s;
    f.cm._pimple_Remover.Index = 7;
    auto& pad = s.tool("Cotton", "Cotton");
    s.put(pad, *f.pimples[0]);
    s.wait(1.5 + 0.1 + 2 * kFrame);  // wiped; Clean_Pimple counted and waits 1.1 s
    skipWithReward(s, f.cm);
    s.wait(2);
    EXPECT_EQ(s.loggedCount("Pimple_Exit is Complete!"), 1);
    EXPECT_EQ(f.cm.select_Task, CleaningTask::Pimple_Removing);
}

struct Lasering : Pimples {
    eng::GameObject& laser = s.tool("Laser", "Laser");

    Lasering() : Pimples(CleaningTask::Pimple_Removing, 4) {
        s.object("Body", &laser);
        s.object("Lens", &laser);
        s.object("Beam", &laser).transform().setLocalScale({0, 0, 0});
        cm.laser_Tool = &laser;
        s.w.step();
    }
};

TEST(TaskSkip, SkippingTheLaserHidesPimplesAndLaser) {
    Lasering f;
    skipWithReward(f.s, f.cm);
    for (auto* p : f.pimples) EXPECT_FALSE(p->activeSelf());
    EXPECT_FALSE(f.laser.activeSelf());
    EXPECT_TRUE(f.s.logged("Pimple Remove Successfully"));
    EXPECT_EQ(f.cm.select_Task, CleaningTask::Trimming);
}

TEST(TaskSkip, ARewardWhileTheLaserBurnsTheLastPimpleFinishesTheTaskOnce) {
    Lasering f;
    auto& s = f.s;
    f.cm._pimple_Remover.Index = 3;
    f.pimples[3]->get<eng::BoxArea>()->setEnabled(true);
    s.put(f.laser, *f.pimples[3]);
    s.wait(0.5);
    skipWithReward(s, f.cm);  // the laser's tween chain goes on after the skip hides it
    s.wait(2);
    EXPECT_EQ(s.loggedCount("Pimple_Removing is Complete!"), 1);
    EXPECT_EQ(f.cm.select_Task, CleaningTask::Trimming);
}

TEST(TaskSkip, ARewardForATaskWithoutSkipOnlySparesTheNextAdBreak) {
    Scene s;
    auto& g = s.girl();
    g.select_Task = GTask::Web_Clean;
    skipWithReward(s, g);
    EXPECT_TRUE(g.isSkip);
    EXPECT_EQ(g.select_Task, GTask::Web_Clean);
    g.Next_Tool_Active();
    s.wait(2);
    EXPECT_EQ(interstitials(s), 0);
    g.Next_Tool_Active();
    s.wait(2);
    EXPECT_EQ(interstitials(s), 1);
}

TEST(TaskSkip, TheGirlsSqueezesAndLaserAreSkippedLikeTheBoys) {
    Scene s;
    auto& g = s.girl();
    std::vector<eng::GameObject*> pimples;
    for (int i = 0; i < 3; ++i) {
        auto& p = s.layer("Pimple" + std::to_string(i), "Pimple", {3.0f * i, 0});
        for (int c = 0; c < 5; ++c) s.picture(s.object("Part", &p), 0);
        g._pimple_Remover.removeable_Items.emplace_back(p);
        pimples.push_back(&p);
    }
    g._pimple_Remover.tool = &s.object("Squeezer");
    g.laser_Tool = &s.object("Laser");
    g.select_Task = GTask::Pimple_Exit;
    skipWithReward(s, g);
    s.wait(0.2);
    EXPECT_EQ(g.select_Task, GTask::Pimple_Removing);
    EXPECT_FLOAT_EQ(alphaOf(*pimples[1]->child(2)), 1);
    EXPECT_FALSE(g._pimple_Remover.tool->activeSelf());
    game::OnSkipRewarded(g);
    for (auto* p : pimples) EXPECT_FALSE(p->activeSelf());
    EXPECT_FALSE(g.laser_Tool->activeSelf());
    EXPECT_EQ(g.select_Task, GTask::Face_Masking);
}

}  // namespace

namespace {

// The reward asked for while squeezing arrives once the squeezing is over and the laser's
// task, which has a skip of its own, is under way: it finishes nothing, it only spares the
// laser's completion its ad break.
TEST(TaskSkip, ARewardThatComesAfterItsTaskIsOverFinishesNothing) {
    Squeezing f;
    auto& s = f.s;
    game::SkipCurrentTool(f.cm);
    f.cm.Next_Tool_Active();  // the squeezing ends on its own while the ad plays
    s.wait(2);
    ASSERT_EQ(f.cm.select_Task, CleaningTask::Pimple_Removing);
    const int breaks = interstitials(s);
    game::AdsManager::Instance(s.w)->RewardGranted();
    s.wait(2);
    EXPECT_EQ(f.cm.select_Task, CleaningTask::Pimple_Removing);
    EXPECT_TRUE(f.cm.isSkip);
    EXPECT_TRUE(s.logged("The reward came after its task was over: no skip"));
    EXPECT_FALSE(s.logged("Pimple Remove Successfully"));
    f.cm.Next_Tool_Active();
    s.wait(2);
    EXPECT_EQ(interstitials(s), breaks);  // the spared ad break
}

}  // namespace
