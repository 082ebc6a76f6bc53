// The dispensers (shampoo, anti-lice, cream), tap-and-hold and the end of the rubbing.
#include "game/tools/dispense/dispenser.h"

#include "engine/anim/animator.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/trigger_area.h"
#include "engine/ui/camera.h"
#include "engine/ui/text.h"
#include "game/tools/dispense/tap_to_play.h"
#include "game/tools/fade/fade_layers.h"
#include "support/game/tool_scene.h"

namespace {

using namespace tooltest;

// Presets are looked up by id, so the id must be the one a test later passes to findPreset. The
// 0.2 s must outlast the few frames between the start and the isPlaying check.
eng::TweenPreset& preset(eng::GameObject& o, const char* id) {
    auto& p = o.add<eng::TweenPreset>();
    p.id = id;
    p.property = eng::TweenProperty::Scale;
    p.end = {1.1f, 1.1f, 1};
    p.duration = 0.2f;
    return p;
}

// What the tap-and-hold stage shows; both managers have these fields.
struct TapStage {
    // The pointers refer to objects in the scene's world and own nothing, so a TapStage must not
    // outlive its scene.
    eng::GameObject* bar;
    eng::Picture* fill;
    eng::GameObject* hand;
    eng::GameObject* tap;
    eng::Text* text;
};

// Works for the boy's and the girl's manager alike, since it touches only fields they share.
// Everything starts hidden, so a test can see the dispenser or the test itself switch it on.
template <class M>
TapStage tapStage(Scene& s, M& m) {
    TapStage t{};
    t.bar = &s.object("EmptyBar");
    t.bar->SetActive(false);
    t.fill = &s.picture(s.object("FillBar", t.bar), 1);
    // Partly full on purpose: a later reading of 0 then proves that the bar was emptied, not that
    // it was never filled.
    t.fill->fillAmount = 0.6f;
    t.hand = &s.object("HandAnim");
    t.hand->SetActive(false);
    t.tap = &s.object("TapToPlay");
    t.tap->SetActive(false);
    auto& txtObj = s.object("TapAndHoldTxt");
    t.text = &txtObj.add<eng::Text>();
    txtObj.SetActive(false);
    m.emptybar = t.bar;
    m.fillbar = t.fill;
    m.hand_Anim = t.hand;
    m.tapToPlay = t.tap;
    m.tapAndHoldTxt = t.text;
    return t;
}

// A dispenser with `n` drop targets in a row, the first open.
template <class D, class Rec>
struct Dispensing {
    // Must stay the first member: `cap`, `stream` and `tool` are all created through it, and
    // members are initialised in declaration order.
    Scene& s;
    Rec& rec;
    eng::GameObject& tool;
    D& dispenser;
    eng::GameObject& cap = s.object("Cap");
    eng::GameObject& stream = s.object("Stream");
    std::vector<eng::GameObject*> targets;

    // Fills in the manager's own record through `rec`, so the dispenser and the manager see the
    // same tool, targets and hints. The caller still has to set `cm` or `gcm`, which differ by
    // customer.
    Dispensing(Scene& scene, Rec& record, const char* tag, int n)
        : s(scene), rec(record), tool(s.tool("Bottle")), dispenser(tool.add<D>()) {
        dispenser.cap_Anim = &preset(cap, "Push");
        stream.SetActive(false);
        dispenser.drop_Anim = &preset(stream, "Drop");
        rec.tool = &tool;
        rec.indicator = hints(s, "DropHint", n);
        for (int i = 0; i < n; ++i) {
            auto& t = s.layer("Drop" + std::to_string(i), tag, {3.0f * i, 0}, 0);
            // Only the first target can be touched; opening the next one is the dispenser's work
            // after each drop.
            t.get<eng::BoxArea>()->setEnabled(i == 0);
            rec.indicator[i]->SetActive(i == 0);
            // The place above the target, at y = 3, to which the dispenser glides. The test later
            // reads this height from the tool.
            t.add<game::Shampoo_Bottel_Pos>().sb_Pos =
                &s.object("Above" + std::to_string(i), nullptr, {3.0f * i, 3});
            rec.removeable_Items.emplace_back(t);
            targets.push_back(&t);
        }
    }

    // Drags the dispenser onto target i and waits for the drop to fade in.
    void dispense(int i, double seconds) {
        // Putting the tool on the target only starts the work. The three extra frames are slack on
        // top of the nominal time, so a check doesn't fall on the very frame a drop ends.
        s.put(tool, *targets[i]);
        s.wait(seconds + 3 * kFrame);
    }
};

// One script runs for both products and both customers. Each drop closes its target and takes the
// tool out of the hand, then the next target opens and the tool comes back, until the last drop
// opens the tap-and-hold stage.
TEST(Dispensers, EachDispensesItsCountOfDropsOneTargetAtATime) {
    struct Case {
        const char* name;
        bool boy;
        int drops;
        double each;  // glide + 0.05 + fade-in
    };
    const Case cases[] = {
        {"shampoo, boy", true, 7, 0.2 + 0.05 + 0.4},
        {"shampoo, girl", false, 8, 0.2 + 0.05 + 0.4},
        {"anti-lice, boy", true, 7, 0.2 + 0.05 + 0.4},
        {"anti-lice, girl", false, 8, 0.2 + 0.05 + 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The product is read from the case's name, so an anti-lice case must keep a name that
        // starts with "anti".
        const bool antilice = std::string(c.name).starts_with("anti");
        Scene s;
        // A generic lambda, because manager, record and dispenser have different types in each of
        // the four branches below.
        auto run = [&](auto& m, auto& rec, auto& d) {
            TapStage stage = tapStage(s, m);
            if (antilice) {
                // The panels are needed only for anti-lice, whose last drop must start the
                // "firstMove" preset on both.
                for (int p = 0; p < 2; ++p) {
                    auto& panel = s.object("Panel" + std::to_string(p));
                    preset(panel, "firstMove");
                    m.tool_Table.emplace_back(panel);
                }
            }
            s.w.step();
            // A target that is not the current one does nothing: its area is off.
            d.s.put(d.tool, *d.targets[2]);
            // Long enough for a whole drop of 0.65 s, so a wrongly accepted target would already
            // have raised dropIndex.
            s.wait(1);
            EXPECT_EQ(d.dispenser.dropIndex, 0);
            for (int i = 0; i < c.drops; ++i) {
                // About 0.06 s in all, less than the 0.2 s glide, so the next checks see the tool
                // while it is still at work.
                d.dispense(i, 0.01);
                EXPECT_FALSE(s.drag(d.tool).enabled()) << "drop " << i;  // taken out of the hand
                EXPECT_FALSE(d.targets[i]->template get<eng::BoxArea>()->enabled());
                EXPECT_FALSE(rec.indicator[i]->activeSelf());
                // With the 0.06 s already spent this makes about 0.71 s, just past the 0.65 s that
                // a drop takes.
                s.wait(c.each);
                EXPECT_FLOAT_EQ(alphaOf(*d.targets[i]), 1) << "drop " << i;
                EXPECT_NEAR(d.tool.transform().position().y, 3.0f, 1e-4f);  // at its sb_Pos
                // Not after the last drop: there is no next target, and the tool is sent away
                // instead of being handed back.
                if (i + 1 < c.drops) {
                    EXPECT_EQ(d.dispenser.dropIndex, i + 1);
                    EXPECT_TRUE(s.drag(d.tool).enabled());
                    EXPECT_TRUE(d.targets[i + 1]->template get<eng::BoxArea>()->enabled());
                    EXPECT_TRUE(rec.indicator[i + 1]->activeSelf());
                    EXPECT_FALSE(stage.hand->activeSelf());
                }
            }
            // The index stays on the last target and doesn't run past it: 6 after seven drops, 7
            // after eight.
            EXPECT_EQ(d.dispenser.dropIndex, c.drops - 1);
            // One sound per drop, which also shows that the closed target tried at the start made
            // none.
            EXPECT_EQ(s.oneShots(4), c.drops);
            EXPECT_TRUE(stage.bar->activeSelf());
            EXPECT_FLOAT_EQ(stage.fill->fillAmount, 0);
            EXPECT_TRUE(stage.hand->activeSelf());
            EXPECT_TRUE(stage.tap->activeSelf());
            EXPECT_TRUE(stage.text->gameObject().activeSelf());
            EXPECT_FALSE(s.drag(d.tool).enabled());  // sent away
            if (antilice) {
                for (int p = 0; p < 2; ++p) {
                    EXPECT_TRUE(eng::findPreset(*m.tool_Table[p].get(), "firstMove")->isPlaying());
                }
            }
        };
        if (c.boy) {
            auto& m = s.boy();
            if (antilice) {
                Dispensing<game::AntiliceCleaning, game::tool_Items> d(s, m._antilice_Shampoo,
                                                                       "ShampooDrop", c.drops);
                d.dispenser.cm = &m;
                auto& tap = s.object("Tap").add<game::TapToPlay>();
                // Lowered first, so that finding it raised after the last drop proves that the
                // dispenser did it.
                tap.isfirst = false;
                d.dispenser.ttp = &tap;
                run(m, m._antilice_Shampoo, d);
                EXPECT_TRUE(tap.isfirst);  // the anti-lice work-in starts a fresh bar
            } else {
                Dispensing<game::ShampooCleaning, game::tool_Items> d(s, m._shampoo, "ShampooDrop",
                                                                      c.drops);
                d.dispenser.cm = &m;
                run(m, m._shampoo, d);
            }
        } else {
            auto& m = s.girl();
            if (antilice) {
                Dispensing<game::AntiliceCleaning, game::Girl_Tool_Items> d(s, m._antilice_Shampoo,
                                                                            "ShampooDrop", c.drops);
                d.dispenser.gcm = &m;
                d.dispenser.ttp = &s.object("Tap").add<game::TapToPlay>();
                run(m, m._antilice_Shampoo, d);
            } else {
                Dispensing<game::ShampooCleaning, game::Girl_Tool_Items> d(s, m._shampoo,
                                                                           "ShampooDrop", c.drops);
                d.dispenser.gcm = &m;
                run(m, m._shampoo, d);
            }
        }
    }
}

// Here the dabs appear one by one as they are needed, and after the fifth all their areas are open
// together, so that the brush can work on them in any order.
TEST(Dispensers, TheCreamTubeDabsFiveTimesThenOpensEveryDabForTheBrush) {
    Scene s;
    auto& m = s.boy();
    auto& brush = s.object("BrushForCream");
    brush.SetActive(false);
    preset(brush, "In");
    m.brush_For_Cream = &brush;
    Dispensing<game::CreamScript, game::tool_Items> d(s, m._cream, "Cream", 5);
    d.dispenser.cm = &m;
    // The fixture closes only the areas of the later targets; this hides the objects as well, so
    // the test can see the tube bring each one up.
    for (int i = 1; i < 5; ++i) d.targets[i]->SetActive(false);  // offered one by one
    s.w.step();
    for (int i = 0; i < 5; ++i) {
        // A dab takes 1.1 s, longer than the 0.65 s of a shampoo drop.
        d.dispense(i, 0.5 + 0.05 + 0.55);
        EXPECT_FLOAT_EQ(alphaOf(*d.targets[i]), 1);
        if (i < 4) {
            EXPECT_TRUE(d.targets[i + 1]->activeSelf());
            EXPECT_TRUE(d.targets[i + 1]->get<eng::BoxArea>()->enabled());
        }
    }
    EXPECT_EQ(d.dispenser.dropIndex, 4);
    // Includes the dabs already used, not just the last one.
    for (auto* dab : d.targets) EXPECT_TRUE(dab->get<eng::BoxArea>()->enabled());
    EXPECT_TRUE(brush.activeSelf());
    EXPECT_TRUE(eng::findPreset(brush, "In")->isPlaying());
    EXPECT_FALSE(s.drag(d.tool).enabled());
    EXPECT_EQ(s.oneShots(4), 5);
    // Sent away, the tube passes over the dabs it has just opened: it presses no more.
    s.wait(1);
    // Each dab is entered and left twice, with frames in between for the contact to be noticed. x
    // = -40 is far from the row, which spans 0 to 12, so every return is a new contact.
    for (int pass = 0; pass < 2; ++pass)
        for (auto* dab : d.targets) {
            d.tool.transform().setPosition(dab->transform().position());
            s.wait(3 * kFrame);
            d.tool.transform().setPosition({-40, 0, 0});
            s.wait(3 * kFrame);
        }
    EXPECT_EQ(s.oneShots(4), 5);
    for (auto* dab : d.targets) EXPECT_FLOAT_EQ(alphaOf(*dab), 1);
    EXPECT_EQ(d.dispenser.dropIndex, 4);
}

TEST(Dispensers, ATargetWithoutItsPlacementIsLoggedAndLeavesTheDispenserInHand) {
    Scene s;
    auto& m = s.boy();
    Dispensing<game::ShampooCleaning, game::tool_Items> d(s, m._shampoo, "ShampooDrop", 2);
    d.dispenser.cm = &m;
    // Cleared after the fixture has filled it in. The second target is there so that moving on
    // would be possible, and dropIndex staying 0 shows it didn't happen.
    d.targets[0]->get<game::Shampoo_Bottel_Pos>()->sb_Pos = nullptr;
    s.w.step();
    d.dispense(0, 1);
    EXPECT_TRUE(s.logged("has no sb_Pos"));
    EXPECT_TRUE(s.drag(d.tool).enabled());
    EXPECT_EQ(d.dispenser.dropIndex, 0);
}

// A camera, so a finger finds the tap area (a box area) under it.
void addCamera(Scene& s) {
    s.w.createObject("Main Camera").add<eng::Camera>();
}

// The tap area and the rubbing animation, held by a finger through the input layer.
struct Tapping {
    // The order of these members matters: the finger needs the scene's world, the stage needs the
    // manager, and `tap` is attached to an object the stage created.
    Scene s;
    eng::ScriptedInput finger{s.w};
    game::Customer_Manager& m = s.boy();
    TapStage stage = tapStage(s, m);
    eng::GameObject& layer = s.object("ShampooLayer");
    eng::Animator& rubbing = layer.add<eng::Animator>(
        eng::AnimatorController().state("HandAnimForShampoo", eng::ClipBuilder("Rub", 10)));
    game::TapToPlay& tap = stage.tap->add<game::TapToPlay>();
    int downs = 0, ups = 0;

    // Sets up the moment after the last drop: an empty bar with the tap area and its text showing.
    // The animator is off, so that the first press can be seen to switch it on.
    Tapping() {
        stage.fill->fillAmount = 0;
        stage.tap->SetActive(true);
        stage.text->gameObject().SetActive(true);
        rubbing.setEnabled(false);
        tap.cm = &m;
        tap.shampoo_Layer_Anim = &rubbing;
        tap.tapAndHoldTxt = stage.text;
        tap.MouseDown.AddListener([this] { ++downs; });
        tap.MouseUp.AddListener([this] { ++ups; });
        addCamera(s);
        stage.tap->add<eng::BoxArea>(eng::Vec2{1, 1});
        // Steps once before any press, so the camera and the tap's area are in place when the
        // finger asks for the tap's screen point.
        s.w.step();
    }
    void press() { finger.press(finger.screenPointOf(*stage.tap)); }
    void release() { finger.release(); }
};

// The bar adds up the time held over separate presses: 3 s gives 3/8 = 0.375, a pause of 4 s adds
// nothing, and about 5 s more fills it.
TEST(TapAndHold, EightSecondsOfHoldingInTotalFillTheBarWhichStandsStillWhileTheFingerIsUp) {
    Tapping t;
    t.press();
    EXPECT_TRUE(t.rubbing.enabled());
    EXPECT_FLOAT_EQ(t.rubbing.speed, 1);
    EXPECT_FALSE(t.stage.text->gameObject().activeSelf());
    t.s.wait(3);
    t.release();
    // The rubbing is paused through its speed and not by disabling the animator, so its state time
    // is kept and the next press goes on from there.
    EXPECT_FLOAT_EQ(t.rubbing.speed, 0);
    EXPECT_TRUE(t.stage.text->gameObject().activeSelf());
    const float held = t.stage.fill->fillAmount;
    EXPECT_NEAR(held, 3.0f / 8.0f, 0.01f);
    const double animAt = t.rubbing.stateTime();
    t.s.wait(4);
    EXPECT_FLOAT_EQ(t.stage.fill->fillAmount, held);
    EXPECT_DOUBLE_EQ(t.rubbing.stateTime(), animAt);  // the rubbing froze too
    t.press();
    // Brings the total to 7.95 s, just short of full; the four frames after it make about 8.02 s.
    t.s.wait(5 - 3 * kFrame);
    EXPECT_LT(t.stage.fill->fillAmount, 1.0f);
    t.s.wait(4 * kFrame);
    EXPECT_FLOAT_EQ(t.stage.fill->fillAmount, 1.0f);
    EXPECT_EQ(t.downs, 2);
    EXPECT_EQ(t.ups, 1);
}

// isfirst makes the next press count from nothing: 4 s of holding then gives 4/8 = 0.5, although
// 8.1 s were held before.
TEST(TapAndHold, AfterTheAntiliceDropsTheBarStartsAgainFromEmpty) {
    Tapping t;
    t.press();
    // Slightly more than the 8 s needed; the bar stops at 1 and doesn't overshoot.
    t.s.wait(8.1);
    t.release();
    ASSERT_FLOAT_EQ(t.stage.fill->fillAmount, 1);
    t.stage.fill->fillAmount = 0;  // the shampoo's work-in ended
    t.tap.isfirst = true;          // the anti-lice dispenser re-arms the bar
    t.press();
    t.s.wait(4);
    EXPECT_NEAR(t.stage.fill->fillAmount, 0.5f, 0.01f);
}

TEST(TapAndHold, TheAntiliceFoamRubsOnlyWhileHeld) {
    Scene s;
    auto& layer = s.object("AntiliceLayer");
    auto& anim = layer.add<eng::Animator>(
        eng::AnimatorController().state("Foam", eng::ClipBuilder("Foam", 5)));
    anim.setEnabled(false);
    auto& tapObj = s.object("Tap");
    tapObj.add<eng::BoxArea>(eng::Vec2{1, 1});
    auto& tap = tapObj.add<game::TapToPlayAntilice>();
    tap.antilice_Shampoo_Layer_Anim = &anim;
    // A press adds 1 and a release adds 10, so 11 means exactly one of each; a doubled press would
    // give 12.
    int calls = 0;
    tap.MouseDown.AddListener([&] { calls += 1; });
    tap.MouseUp.AddListener([&] { calls += 10; });
    addCamera(s);
    s.w.step();
    eng::ScriptedInput finger(s.w);
    finger.press(finger.screenPointOf(tapObj));
    EXPECT_TRUE(anim.enabled());
    EXPECT_FLOAT_EQ(anim.speed, 1);
    finger.release();
    EXPECT_FLOAT_EQ(anim.speed, 0);
    EXPECT_EQ(calls, 11);
}

// The operations are called by name, and callOperation must report that it found them. The
// rubbing's state is named differently for the two customers, so both are run.
TEST(TapAndHold, TheEndOfTheRubbingEndsTheTaskAndRewindsTheAnimation) {
    struct Case {
        bool boy;
        const char* state;
    };
    for (const Case c : {Case{true, "HandAnimForShampoo"}, Case{false, "HandAnimForFoam"}}) {
        SCOPED_TRACE(c.state);
        Scene s;
        auto& layer = s.object("ShampooLayer");
        // The second state gives the animator somewhere else to be, so isInState afterwards shows
        // that the rubbing's own state was chosen.
        auto& anim = layer.add<eng::Animator>(eng::AnimatorController()
                                                  .state("Idle", eng::ClipBuilder("Idle", 1))
                                                  .state(c.state, eng::ClipBuilder("Rub", 4)));
        auto& hand = s.object("Hand");
        auto& end = hand.add<game::HandAnimComplete>();
        end.shampoo_Layer_Anim = &anim;
        // All pointers are null until one of the branches below fills them from its manager.
        TapStage stage{};
        if (c.boy) {
            s.boy().select_Task = game::CleaningTask::Shampoo;
            stage = tapStage(s, s.boy());
            end.cm = &s.boy();
        } else {
            s.girl().select_Task = game::Girl_Cleaning_Task::Shampoo;
            stage = tapStage(s, s.girl());
            end.gcm = &s.girl();
        }
        // Shown first, so that the completion can be seen to hide them. The bar likewise starts at
        // 0.6 and must end at 0.
        stage.hand->SetActive(true);
        stage.tap->SetActive(true);
        s.w.step();
        ASSERT_TRUE(hand.get<game::HandAnimComplete>()->callOperation("AnimComplete"));
        EXPECT_FALSE(stage.hand->activeSelf());
        EXPECT_FALSE(stage.tap->activeSelf());
        EXPECT_FALSE(anim.enabled());
        EXPECT_TRUE(anim.isInState(c.state));
        EXPECT_FLOAT_EQ(stage.fill->fillAmount, 0);
        EXPECT_TRUE(s.logged("Shampoo is Complete!"));
        // The sound is an operation of its own, called apart from the completion, and plays once
        // per call.
        EXPECT_TRUE(end.callOperation("Shampoo_Sound"));
        EXPECT_EQ(s.oneShots(5), 1);
    }
}

}  // namespace
