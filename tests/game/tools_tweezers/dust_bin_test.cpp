// Tweezers and the two dustbins: the pick, the loaded copy taken by the bin, the return of
// the tweezers, the skip button on the third item and the end of both tasks.
#include "engine/anim/animator.h"
#include "engine/particles/particle_system.h"
#include "game/tools/tweezers/dust_bin.h"
#include "game/tools/tweezers/tweezers_side.h"
#include "game/tools/tweezers/twing_leaf_remove.h"
#include "game/tools_fade/tool_scene.h"
#include "game/treatment/skip/skip_button.h"

namespace {

using namespace tooltest;

eng::TweenPreset& preset(eng::GameObject& o, const char* id, eng::Vec3 end) {
    auto& p = o.add<eng::TweenPreset>();
    p.id = id;
    p.property = eng::TweenProperty::LocalPosition;
    p.end = end;
    p.duration = 0.3f;
    return p;
}

// Seven items, the tweezers, seven loaded copies and the bin, on the boy's or girl's
// manager, in the twig task or the dandruff task.
template <class M>
struct Bin {
    Scene s;
    M& m;
    bool dandruff;
    eng::GameObject& tweezers = s.tool("Twizzer", "Twizzer");
    eng::GameObject& binObj = s.object("DustBin", nullptr, {0, 10});
    eng::GameObject* area = nullptr;
    eng::GameObject& skip = s.object("SkipBtn");
    eng::GameObject& panel = s.object("DandruffPanel");
    std::vector<eng::GameObject*> items, copies;

    static constexpr int kItems = 7;

    explicit Bin(bool inDandruff) : m(manager()), dandruff(inDandruff) {
        using Task = decltype(m.select_Task);
        m.select_Task = dandruff ? Task::Dandruff_Removing : Task::Twing_Leaf_Clean;
        auto& rec = dandruff ? m.dandruff_Remove : game::twigRecord(m);
        auto& pictures = dandruff ? m.dandruff_Twizzer_For_Bustbin : m.twizzer_For_Bustbin;
        auto& jaws = dandruff ? m.dandruff_Twizzer_Upper_Part : m.twizzer_Upper_Part;
        rec.tool = &tweezers;
        rec.tool_Pos = &s.object("TweezersRest", nullptr, {-10, 0});
        s.object("Grip", &tweezers);
        s.object("Tip", &tweezers);
        rec.indicator = hints(s, "Hint", kItems);
        for (int i = 0; i < kItems; ++i) {
            auto& item = s.layer("Item" + std::to_string(i), "Twig", {3.0f * i, 0});
            item.get<eng::BoxArea>()->setEnabled(i == 0);
            auto& pick = item.add<game::Twing_Leaf_Remove>();
            if constexpr (game::isBoy<M>)
                pick.cm = &m;
            else
                pick.gcm = &m;
            auto& grip = s.object("Grip" + std::to_string(i), &item, {3.0f * i, 0.5f});
            grip.SetActive(false);
            pick.twizzer_Pos = &grip;
            pick._Anim = &item.add<eng::Animator>(
                eng::AnimatorController().state("Pick", eng::ClipBuilder("Pick", 1)));
            item.get<eng::Animator>()->setEnabled(false);
            rec.removeable_Items.emplace_back(item);
            items.push_back(&item);
            m.twizzer_Objects.emplace_back(item);

            auto& copy = s.tool("Copy" + std::to_string(i), "Twizzer");
            copy.transform().setPosition({3.0f * i, -10, 0});
            auto& jaw = s.object("Jaw", &copy);
            jaw.transform().setLocalRotationZ(30);
            s.picture(s.object("Held", &copy, {3.0f * i, -10}));
            copy.SetActive(false);
            pictures.emplace_back(copy);
            jaws.emplace_back(jaw);
            copies.push_back(&copy);
        }
        preset(binObj, "In", {0, 10, 0});
        preset(binObj, "Out", {0, 30, 0});
        area = &s.layer("DropArea", "Bin", {0, 10}, 1, &binObj);
        area->get<eng::BoxArea>()->setEnabled(false);
        auto& burst = s.object("Burst").add<eng::ParticleSystem>();
        if (dandruff) {
            m.dustBin2 = &binObj;
            m.dustBin2_P = &burst;
        } else {
            m.dustBin = &binObj;
            m.dustBin_P = &burst;
        }
        if constexpr (game::isBoy<M>) {
            auto& script = area->add<game::DustBinScript>();
            script.cm = &m;
            m.dbs = &script;
            setPlaces(script);
        } else {
            auto& script = area->add<game::C3_DustBin>();
            script.gcm = &m;
            m.DBS = &script;
            setPlaces(script);
        }
        skip.SetActive(false);
        m._skip_Btn = &skip;
        m.dandruff_Panel = &panel;
        for (int p = 0; p < 2; ++p) m.tool_Table.emplace_back(s.object("Panel" + std::to_string(p)));
        m.tool_Table[1]->SetActive(false);
        s.w.step();
    }

    M& manager() {
        if constexpr (game::isBoy<M>)
            return s.boy();
        else
            return s.girl();
    }
    template <class B>
    void setPlaces(B& script) {
        script.twizzer_Pos1 = &s.object("Pos1", nullptr, {-6, 0});
        script.twizzer_Pos2 = &s.object("Pos2", nullptr, {0, 13});
        script.dust_Pos = &s.object("DustPos", nullptr, {0, 10});
    }
    auto& record() { return dandruff ? m.dandruff_Remove : game::twigRecord(m); }

    // Tweezers onto item i; waits until its loaded copy is shown.
    void pick(int i) {
        s.put(tweezers, *items[i]);
        s.wait(0.4 + (dandruff ? 3.0 : 2.5) + 3 * kFrame);
        ASSERT_TRUE(copies[i]->activeSelf()) << "copy " << i;
    }
    // Copy i onto the bin; returns the game time at which the item landed.
    double drop(int i) {
        const int before = s.oneShots(0);
        s.put(*copies[i], *area);
        for (int f = 0; f < 120; ++f) {
            if (s.oneShots(0) > before) return s.w.time().time();
            s.w.step();
        }
        ADD_FAILURE() << "item " << i << " never landed";
        return 0;
    }
    // Waits for the tweezers to come back after a drop.
    void back() { s.wait(0.5 + 0.2 + 3 * kFrame); }
};

template <class M>
void pickAndDrop(Bin<M>& b, int upTo, std::vector<double>* landings = nullptr) {
    for (int i = 0; i < upTo; ++i) {
        b.pick(i);
        const double t = b.drop(i);
        if (landings) landings->push_back(t);
        if (i + 1 < upTo) b.back();
    }
}

TEST(Tweezers, APickLocksTheTweezersOntoTheItemAndTheManagerShowsItsCopy) {
    Bin<game::Customer_Manager> b(false);
    auto& s = b.s;
    s.put(b.tweezers, *b.items[0]);
    EXPECT_FALSE(b.items[0]->get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(s.drag(b.tweezers).enabled());
    EXPECT_FALSE(b.tweezers.get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(b.m.twizzer.indicator[0]->activeSelf());
    s.wait(0.4 + 2 * kFrame);
    EXPECT_NEAR(b.tweezers.transform().position().y, 0.5f, 1e-4f);  // on the item's grip
    EXPECT_FALSE(b.tweezers.child(1)->activeSelf());
    EXPECT_TRUE(b.items[0]->child(0)->activeSelf());
    EXPECT_TRUE(b.items[0]->get<eng::Animator>()->enabled());
    s.wait(2.5);
    EXPECT_TRUE(b.copies[0]->activeSelf());
    EXPECT_EQ(b.m.twizzer.Index, 1);
    EXPECT_TRUE(b.area->get<eng::BoxArea>()->enabled());
}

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
    EXPECT_FALSE(b.area->get<eng::BoxArea>()->enabled());
    EXPECT_TRUE(b.m.dustBin_P->isPlaying());
    b.back();
    EXPECT_NEAR(b.tweezers.transform().position().x, -6.0f, 1e-4f);
    EXPECT_TRUE(s.drag(b.tweezers).enabled());
    EXPECT_TRUE(b.tweezers.get<eng::BoxArea>()->enabled());
    EXPECT_FALSE(b.tweezers.child(0)->activeSelf());  // the twig tweezers keep child 0 hidden
    EXPECT_TRUE(b.tweezers.child(1)->activeSelf());
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_TRUE(b.items[1]->get<eng::BoxArea>()->enabled());
    EXPECT_TRUE(b.m.twizzer.indicator[1]->activeSelf());
}

TEST(Tweezers, ACopyIsNotTakenWhileTheBinsAreaIsOff) {
    Bin<game::Customer_Manager> b(false);
    auto& s = b.s;
    b.pick(0);
    b.area->get<eng::BoxArea>()->setEnabled(false);
    s.put(*b.copies[0], *b.area);
    s.wait(1.5);
    EXPECT_TRUE(s.drag(*b.copies[0]).enabled());
    EXPECT_NEAR(b.copies[0]->transform().position().y, b.area->transform().position().y, 1e-4f);
    EXPECT_EQ(s.oneShots(0), 0);
}

TEST(Tweezers, TheThirdItemInTheBinBringsUpThePulsingSkipButton) {
    Bin<game::Customer_Manager> b(false);
    auto& s = b.s;
    for (int i = 0; i < 4; ++i) {
        b.pick(i);
        b.drop(i);
        EXPECT_EQ(b.skip.activeSelf(), i >= 2) << "after item " << i + 1;
        b.back();
    }
    EXPECT_EQ(eng::tweens(s.w).countOf(&b.skip), 1);
}

TEST(Tweezers, ShowingTheSkipButtonAgainKeepsOnePulse) {
    Scene s;
    auto& btn = s.object("Skip");
    btn.SetActive(false);
    game::showSkipButton(btn);
    s.wait(0.3);
    game::showSkipButton(btn);
    game::showSkipButton(btn);
    EXPECT_EQ(eng::tweens(s.w).countOf(&btn), 1);
    EXPECT_TRUE(btn.activeSelf());
}

TEST(Tweezers, TheSeventhTwigEndsTheTaskTwoPointTwoSecondsAfterItLands) {
    for (const bool boy : {true, false}) {
        SCOPED_TRACE(boy ? "boy" : "girl");
        auto run = [&](auto& b) {
            using Task = decltype(b.m.select_Task);
            std::vector<double> landings;
            pickAndDrop(b, 7, &landings);
            const double landed = landings.back();
            auto& s = b.s;
            EXPECT_FALSE(s.drag(b.tweezers).enabled());  // sent away
            EXPECT_FALSE(s.drag(*b.copies[6]).enabled());
            EXPECT_TRUE(eng::findPreset(b.binObj, "Out")->isPlaying());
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
    boy.s.drag(*boy.copies[6]).OutPos = &boyOut;
    girl.s.drag(*girl.copies[6]).OutPos = &girlOut;
    pickAndDrop(boy, 7);
    pickAndDrop(girl, 7);
    EXPECT_TRUE(boy.s.drag(*boy.copies[6]).offDraf);
    EXPECT_FALSE(girl.s.drag(*girl.copies[6]).offDraf);
    girl.s.wait(1 + kFrame);
    EXPECT_TRUE(girl.s.drag(*girl.copies[6]).offDraf);
}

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
    holder.transform().setRotationZ(40);
    auto& louse = s.layer("Louse", "Lice", {0, 0});
    louse.add<game::LiceScript>().lice_Pos = &holder;
    auto& comb = s.tool("Comb");
    s.put(comb, louse);
    EXPECT_EQ(louse.parent(), &holder);
    s.wait(1 + kFrame);
    EXPECT_NEAR(louse.transform().rotationZ(), 40, 1e-3f);
    s.wait(1);
    EXPECT_NEAR(louse.transform().position().x, 5, 1e-4f);
}

}  // namespace
