// Tweezers and the two dustbins: the pick, the loaded copy taken by the bin, the return of
// the tweezers, the skip button on the third item and the end of both tasks.
#include "game/treatment/skip/skip_button.h"
#include "support/game/bin_scene.h"

namespace {

using namespace tooltest;

// The checks follow three moments of one pick. On contact the item, the tweezers' drag and area,
// and the hint go off at once, so a second pick cannot start. After 0.4 s the tweezers sit on the
// grip, and some 2.5 s later the manager shows the copy and opens the bin.
TEST(Tweezers, APickLocksTheTweezersOntoTheItemAndTheManagerShowsItsCopy) {
    Bin<game::Customer_Manager> b(false);
    auto& s = b.s;
    s.put(b.tweezers, *b.items[0]);
    EXPECT_FALSE(b.items[0]->get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(s.drag(b.tweezers).enabled());
    EXPECT_FALSE(b.tweezers.get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(b.m.twizzer.indicator[0]->activeSelf());
    // Two extra frames let a move that ends at 0.4 s be applied before its position is read.
    s.wait(0.4 + 2 * kFrame);
    EXPECT_NEAR(b.tweezers.transform().position().y, 0.5f, 1e-4f);  // on the item's grip
    EXPECT_FALSE(b.tweezers.child(1)->activeSelf());
    EXPECT_TRUE(b.items[0]->child(0)->activeSelf());
    EXPECT_TRUE(b.items[0]->get<eng::Animator>()->enabled());
    s.wait(2.5);
    EXPECT_TRUE(b.copies[0]->activeSelf());
    // Index has already moved to 1 while the copy on show is number 0: the manager uses the old
    // value as the slot and then counts up.
    EXPECT_EQ(b.m.twizzer.Index, 1);
    EXPECT_TRUE(b.area->get<eng::BoxArea>()->enabled());
}

// One full round: everything before b.back() is the state once the bin has the copy, everything
// after it is the state that lets the next pick begin.
TEST(Tweezers, TheBinTakesTheCopyThrowsTheItemAndGivesTheTweezersBack) {
    Bin<game::Customer_Manager> b(false);
    auto& s = b.s;
    b.pick(0);
    b.drop(0);
    auto& copy = *b.copies[0];
    EXPECT_FALSE(s.drag(copy).enabled());
    EXPECT_NEAR(copy.transform().position().y, 13.0f, 1e-4f);
    EXPECT_NEAR(b.m.twizzer_Upper_Part[0]->transform().localRotationZ(), 0.0f, 1e-3f);  // jaw open
    EXPECT_FALSE(copy.child(1)->activeSelf());
    // The bin's area closes again after each catch and needs another pick to open it.
    EXPECT_FALSE(b.area->get<eng::BoxArea>()->enabled());
    EXPECT_TRUE(b.m.dustBin_P->isPlaying());
    b.back();
    EXPECT_NEAR(b.tweezers.transform().position().x, -6.0f, 1e-4f);
    EXPECT_TRUE(s.drag(b.tweezers).enabled());
    EXPECT_TRUE(b.tweezers.get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(b.tweezers.child(0)->activeSelf());  // the twig tweezers keep child 0 hidden
    EXPECT_TRUE(b.tweezers.child(1)->activeSelf());
    EXPECT_FALSE(copy.activeSelf());
    // The next item and its hint must both be on here, otherwise the round could not be repeated
    // for item 1.
    EXPECT_TRUE(b.items[1]->get<eng::BoxArea>()->enabled());
    EXPECT_TRUE(b.m.twizzer.indicator[1]->activeSelf());
}

TEST(Tweezers, ACopyIsNotTakenWhileTheBinsAreaIsOff) {
    Bin<game::Customer_Manager> b(false);
    auto& s = b.s;
    b.pick(0);
    // This has to follow the pick, because the pick itself switches the bin's area on.
    b.area->get<eng::BoxArea>()->setEnabled(false);
    s.put(*b.copies[0], *b.area);
    s.wait(1.5);
    EXPECT_TRUE(s.drag(*b.copies[0]).enabled());
    // A copy the bin takes ends at height 13, as in the test above; this one stays where it was
    // put, can still be dragged and makes no sound.
    EXPECT_NEAR(b.copies[0]->transform().position().y, b.area->transform().position().y, 1e-4f);
    EXPECT_EQ(s.oneShots(0), 0);
}

TEST(Tweezers, TheThirdItemInTheBinBringsUpThePulsingSkipButton) {
    Bin<game::Customer_Manager> b(false);
    auto& s = b.s;
    // Counting from zero, the button stays hidden for i = 0 and 1, appears at i = 2 and is still
    // there at i = 3.
    for (int i = 0; i < 4; ++i) {
        b.pick(i);
        b.drop(i);
        EXPECT_EQ(b.skip.activeSelf(), i >= 2) << "after item " << i + 1;
        b.back();
    }
    // The button was due after items three and four, yet there is one tween: the later item did
    // not stack a second pulse on the first.
    EXPECT_EQ(eng::tweens(s.w).countOf(&b.skip), 1);
}

TEST(Tweezers, ShowingTheSkipButtonAgainKeepsOnePulse) {
    Scene s;
    auto& btn = s.object("Skip");
    btn.SetActive(false);
    game::showSkipButton(btn);
    // The wait puts the first pulse in mid-swing. The two calls that follow have no frame between
    // them, so both a running and a just started pulse are covered.
    s.wait(0.3);
    game::showSkipButton(btn);
    game::showSkipButton(btn);
    EXPECT_EQ(eng::tweens(s.w).countOf(&btn), 1);
    EXPECT_TRUE(btn.activeSelf());
}

TEST(Tweezers, TheSeventhTwigEndsTheTaskTwoPointTwoSecondsAfterItLands) {
    for (const bool boy : {true, false}) {
        SCOPED_TRACE(boy ? "boy" : "girl");
        // A generic lambda, because the two managers are different types; Task is taken from the
        // manager's own field, so one body serves both.
        auto run = [&](auto& b) {
            using Task = decltype(b.m.select_Task);
            std::vector<double> landings;
            // The helper records the time of each landing, and the last entry, the seventh, is the
            // zero point for the 2.2 s deadline.
            pickAndDrop(b, 7, &landings);
            const double landed = landings.back();
            auto& s = b.s;
            EXPECT_FALSE(s.drag(b.tweezers).enabled());  // sent away
            EXPECT_FALSE(s.drag(*b.copies[6]).enabled());
            EXPECT_TRUE(eng::findPreset(b.binObj, "Out")->isPlaying());
            // Time already spent since the landing is taken off. With a landing at 50.0 s and the
            // clock at 50.5 s this runs about 1.667 s and stops two frames short; the three frames
            // below then cross the deadline.
            s.w.runSeconds(landed + 2.2 - s.w.time().time() - 2 * kFrame);
            EXPECT_EQ(b.m.select_Task, Task::Twing_Leaf_Clean);
            EXPECT_TRUE(b.copies[6]->activeSelf());
            s.wait(3 * kFrame);
            EXPECT_EQ(b.m.select_Task, Task::Web_Clean);
            EXPECT_FALSE(b.copies[6]->activeSelf());
            EXPECT_EQ(s.loggedCount("Twing_Leaf_Clean is Complete!"), 1);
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

TEST(Tweezers, TheBoysBinSendsTheLastCopyAwayAtOnceTheGirlsASecondLater) {
    Bin<game::Customer_Manager> boy(false);
    Bin<game::Girl_Customer_Manager> girl(false);
    auto& boyOut = boy.s.object("BoyOut", nullptr, {20, 20});
    auto& girlOut = girl.s.object("GirlOut", nullptr, {20, 20});
    // Both targets are assigned before the run, so they are in place when the seventh drop is
    // handled.
    boy.s.drag(*boy.copies[6]).OutPos = &boyOut;
    girl.s.drag(*girl.copies[6]).OutPos = &girlOut;
    pickAndDrop(boy, 7);
    pickAndDrop(girl, 7);
    // Both bins get the same seven items and differ in timing only: the boy's flag is already set
    // when the helper returns, the girl's needs the extra second.
    EXPECT_TRUE(boy.s.drag(*boy.copies[6]).offDraf);
    EXPECT_FALSE(girl.s.drag(*girl.copies[6]).offDraf);
    girl.s.wait(1 + kFrame);
    EXPECT_TRUE(girl.s.drag(*girl.copies[6]).offDraf);
}

// The end is a chain of three steps: the panel goes at 1.7 s, tool_Table[1] appears at 1.73 s and
// the task changes at 1.76 s. Each stop of the clock falls between two steps, so a swapped order
// fails too.
TEST(Tweezers, TheSeventhFlakeEndsDandruffRemovalOnePointSevenSixSecondsAfterItLands) {
    Bin<game::Customer_Manager> b(true);
    auto& s = b.s;
    std::vector<double> landings;
    pickAndDrop(b, 7, &landings);
    const double landed = landings.back();
    s.w.runSeconds(landed + 1.7 - s.w.time().time() + kFrame);
    EXPECT_FALSE(b.panel.activeSelf());
    EXPECT_FALSE(b.m.tool_Table[1]->activeSelf());
    s.w.runSeconds(landed + 1.75 - s.w.time().time());
    EXPECT_TRUE(b.m.tool_Table[1]->activeSelf());  // 0.03 s after the panel
    EXPECT_EQ(b.m.select_Task, game::CleaningTask::Dandruff_Removing);
    s.w.runSeconds(landed + 1.767 - s.w.time().time() + kFrame / 2);
    EXPECT_EQ(b.m.select_Task, game::CleaningTask::LiceKilling);  // 0.03 s after that
    // Dustbin_Out_Delay only hides the copy in the dandruff task.
    s.wait(3);
    // A second completion in these three seconds would have moved the task on to Showering, so an
    // unchanged task and one log line prove it finished once.
    EXPECT_EQ(b.m.select_Task, game::CleaningTask::LiceKilling);
    EXPECT_FALSE(b.copies[6]->activeSelf());
    EXPECT_EQ(s.loggedCount("Dandruff_Removing is Complete!"), 1);
}

TEST(Tweezers, DandruffTweezersGetAllTheirChildrenBackAndTheTwigHintIsLeftAlone) {
    Bin<game::Customer_Manager> b(true);
    auto& s = b.s;
    // A finished twig task: its Index is at its item count, its hints are gone.
    b.m.twizzer.Index = 1;
    b.m.twizzer.removeable_Items.emplace_back(s.object("DoneTwig"));
    b.m.twizzer.indicator.emplace_back(s.object("DoneTwigHint"));
    b.m.twizzer.indicator[0]->SetActive(true);
    b.pick(0);
    // The old twig hint was switched on by hand, so a pick that used the twig list in place of the
    // dandruff list would turn it off and fail here.
    EXPECT_TRUE(b.m.twizzer.indicator[0]->activeSelf());
    EXPECT_FALSE(b.m.dandruff_Remove.indicator[0]->activeSelf());
    b.drop(0);
    b.back();
    EXPECT_TRUE(b.tweezers.child(0)->activeSelf());
    EXPECT_TRUE(b.tweezers.child(1)->activeSelf());
}

TEST(Tweezers, ALouseIsPulledOntoItsHolderOnEveryContact) {
    Scene s;
    auto& holder = s.object("LicePos", nullptr, {5, 5});
    // The holder is turned so that the louse has to take over its angle as well as its place.
    holder.transform().setRotationZ(40);
    auto& louse = s.layer("Louse", "Lice", {0, 0});
    louse.add<game::LiceScript>().lice_Pos = &holder;
    auto& comb = s.tool("Comb");
    s.put(comb, louse);
    // The new parent is set on contact, while the turn is checked after one second and the place
    // after two.
    EXPECT_EQ(louse.parent(), &holder);
    s.wait(1 + kFrame);
    EXPECT_NEAR(louse.transform().rotationZ(), 40, 1e-3f);
    s.wait(1);
    EXPECT_NEAR(louse.transform().position().x, 5, 1e-4f);
}

}  // namespace
