// The boy's makeover on the fixture scene: his panel flow with its waits and sounds, the
// steamer, the ad after the choices that owe one, un-equipping, the reveal's steps and
// waits, and the next button's guard against a second press.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/customer/face_reactions.h"
#include "game/makeover/choice_button.h"
#include "game/makeover/item_selection.h"
#include "game/makeover/steamer.h"
#include "game/shell/game_manager.h"
#include "game/shell/sound_manager.h"
#include "game/tools/my_drag_script.h"
#include "support/game/boy_scene.h"
#include "support/game/makeover_scene.h"
#include "support/game/treatment/fixture_builder.h"

namespace {

using namespace makeovertest;
using game::ItemSelection;

// One choice per panel, by panel number.
const char* const kChoice[] = {"PickHair2",  "PickColor6", "PickShirt1",
                               "PickBeard0", "PickCap1",   "PickGlasses2"};

// The members are built in the order they are declared, and each later one reads an earlier one: w
// is a reference into b, finger and n take w, and is comes from b.cm. Keep b first.
struct BoyMakeover : ::testing::Test {
    boytest::BoyWorld b;
    eng::World& w = b.w;
    eng::ScriptedInput finger{w};
    ItemSelection* is = b.cm->IS.get();
    Counters n{w};

    void SetUp() override {
        // The treatment is over: the list has come in with its first panel.
        b.cm->select_Task = game::CleaningTask::Hair_Coloring;
        auto& list = is->itemScroller->gameObject();
        list.SetActive(true);
        // The second after the restart lets the list's entrance run before a test taps a choice in
        // it.
        eng::restartPreset(list, "In");
        b.wait(1);
    }
    void tap(std::string_view name) { finger.tap(obj(w, name)); }
    void next() { tap("MakeoverNext"); }
    // Shows panel `p` as if the panels before it were done.
    void goToPanel(int p) {
        // A jump skips the routine behind the next button, so what that routine would leave has to
        // be set by hand: one active panel, the scroller's content and content_Index, all three
        // for the same panel. The next button is hidden too, so one left over from an earlier
        // choice cannot pass for the result of the next. isad and isAllOk are left as they were.
        for (auto& c : is->content) c->SetActive(false);
        is->content[static_cast<std::size_t>(p)]->SetActive(true);
        is->itemScroller->content = is->content[static_cast<std::size_t>(p)];
        is->content_Index = p;
        obj(w, "MakeoverNext").SetActive(false);
        w.step();
    }
    // The choice on the colour panel, painted and steamed.
    void colourDone() {
        tap(kChoice[1]);
        paintOn(w);
        // 2.5 s before the steamer works, 4 s of fades and 0.2 s of margin, after which the next
        // button is in.
        b.wait(2.5 + 4.0 + 0.2);
    }
    // A button added to panel p after the scene check (an index the scene would refuse).
    void extraButton(int p, game::Choice c, int index) {
        // As a child of the panel the button shows only while that panel is active, so call
        // goToPanel(p) before tapping it. The tap is aimed at a place on the screen, which is why
        // the object gets a size and a position of its own.
        auto& o = w.createObject("Extra", is->content[static_cast<std::size_t>(p)].get());
        o.transform().makeRect();
        o.transform().setSizeDelta({100, 100});
        o.transform().setAnchoredPosition({300, 0});
        o.add<eng::Picture>();
        auto& cb = o.add<game::ChoiceButton>();
        cb.IS = is, cb.choice = c, cb.index = index;
        // Inside the listener p is the new ChoiceButton and hides the panel number of the same
        // name.
        o.add<eng::Button>().onClick.AddListener(cb, [p = &cb] { p->Press(); });
        w.step();
    }
};

// The rows are played as one run: each turn starts on the panel the turn before it opened, so
// their order matters and a failure in one row can carry into the next. There is no row for panel
// 5, which has no panel after it; its choice is checked after the loop.
TEST_F(BoyMakeover, PanelsChangeOnNextWithTheirWaitsSoundsAndPraise) {
    struct Step {
        int panel;
        bool praise;     // the choice gives a praise sound
        bool atOnce;     // the next panel shows without the list going out first
        int panelSound;  // played on the way to the next panel (0: none)
    };
    const Step steps[] = {{0, true, false, 0},
                          {1, false, false, 20},
                          {2, true, true, 0},
                          {3, true, false, 0},
                          {4, true, false, 21}};
    for (const Step& s : steps) {
        SCOPED_TRACE("panel " + std::to_string(s.panel));
        ASSERT_EQ(is->content_Index, s.panel);
        // Counts are compared before and after, since the counters keep running through the
        // earlier rows.
        const int praiseBefore = n.praise();
        // The colour panel brings its next button only after painting and steaming; for the others
        // 0.6 s after the tap is enough.
        if (s.panel == 1)
            colourDone();
        else
            tap(kChoice[s.panel]), b.wait(0.6);
        EXPECT_EQ(n.praise() - praiseBefore, s.praise ? 1 : 0);
        EXPECT_TRUE(shown(w, "MakeoverNext"));
        // Both panel sounds are summed so that the wrong one shows up as well. Leaving panel 1
        // must add one to sound 20 and one to the sum, which leaves no room for a stray 21;
        // leaving panel 0 must add nothing.
        const int soundsBefore = n.sfx(20) + n.sfx(21);
        const int panelSoundBefore = s.panelSound ? n.sfx(s.panelSound) : 0;
        next();
        const std::string nextPanel = "Content" + std::to_string(s.panel + 1);
        if (s.atOnce) {
            EXPECT_TRUE(shown(w, nextPanel));
            EXPECT_FALSE(playing(w, "ItemScroller", "Out"));
        } else {
            EXPECT_TRUE(playing(w, "ItemScroller", "Out"));
            // 0.9 s and then 1.1 s after the press stand on either side of the one second for
            // which the list is away.
            b.wait(0.9);
            EXPECT_FALSE(shown(w, nextPanel)) << "the list is hidden for a second first";
            b.wait(0.2);
            EXPECT_TRUE(shown(w, nextPanel));
        }
        EXPECT_FALSE(shown(w, "Content" + std::to_string(s.panel)));
        EXPECT_TRUE(playing(w, "ItemScroller", "In"));
        EXPECT_EQ(is->itemScroller->content.get(), &obj(w, nextPanel));
        if (s.panelSound) {
            EXPECT_EQ(n.sfx(s.panelSound) - panelSoundBefore, 1);
        }
        EXPECT_EQ(n.sfx(20) + n.sfx(21) - soundsBefore, s.panelSound ? 1 : 0);
        EXPECT_EQ(is->content_Index, s.panel + 1);
        // Lets the list finish coming in before the next row taps a choice on it.
        b.wait(1);
    }
    // Leaving the colour panel took the steamer, bowl and bar away and put the shirt on.
    EXPECT_TRUE(shown(w, "ShirtImage"));
    EXPECT_FALSE(shown(w, "Apparel"));
    EXPECT_FALSE(shown(w, "SteamBar"));
    // The last panel's choice: praise, and the next button a second later.
    const int praiseBefore = n.praise();
    // Hidden by hand, so that seeing it again later can only come from this choice. It must still
    // be away 0.9 s after the tap and be back by 1.6 s.
    obj(w, "MakeoverNext").SetActive(false);
    tap(kChoice[5]);
    EXPECT_EQ(n.praise() - praiseBefore, 1);
    EXPECT_TRUE(is->isAllOk);
    b.wait(0.9);
    EXPECT_FALSE(shown(w, "MakeoverNext"));
    b.wait(0.7);
    EXPECT_TRUE(shown(w, "MakeoverNext"));
}

TEST_F(BoyMakeover, ChoicesShowOnTheBoyAtOnceAndHairAgainResetsTheColour) {
    tap("PickHair2");
    EXPECT_FALSE(shown(w, "DefaultHair"));
    EXPECT_TRUE(shown(w, "ActualHair"));
    // The style's index goes into the sprite names: choice 2 puts hair_2_black on both the plain
    // and the coloured layer, and hair_paint_2 on the layer that is painted over. Colour 6 later
    // changes the coloured layer to hair_2_red.
    EXPECT_EQ(spriteOf(w, "ActualHair"), "hair_2_black");
    EXPECT_EQ(spriteOf(w, "ColoredHair"), "hair_2_black");
    EXPECT_EQ(is->_scratch->ScratchSurfaceSprite, "hair_paint_2");
    EXPECT_EQ(spriteOf(w, "ScratchHair"), "hair_paint_2");
    EXPECT_EQ(n.sfx(game::sound::kMakeoverTap), 1);

    goToPanel(1);
    tap("PickColor6");
    EXPECT_EQ(is->selected_color, game::ColorSection::Red);
    EXPECT_TRUE(w.log().contains("Red"));
    EXPECT_EQ(spriteOf(w, "ColoredHair"), "hair_2_red");
    EXPECT_EQ(spriteOf(w, "BowlColour"), "color_6");
    EXPECT_TRUE(shown(w, "Bowl"));
    EXPECT_TRUE(shown(w, "ScratchHair"));
    EXPECT_TRUE(playing(w, "ItemScroller", "Out"));

    // Red is still the last colour picked here, so hair_1_black shows that a new style does not
    // take the colour over.
    goToPanel(0);
    tap("PickHair1");
    EXPECT_EQ(spriteOf(w, "ColoredHair"), "hair_1_black") << "a new style starts black again";

    goToPanel(3);
    tap("PickBeard2");
    EXPECT_TRUE(shown(w, "BeardImage"));
    EXPECT_EQ(spriteOf(w, "BeardImage"), "beard_2");
}

// Index 7 has no sprite in the colour list. The lookup is logged and skipped, so the colour stays
// Black and the hair keeps hair_2_black, while the steps that do not need the sprite still run:
// the bowl, the list going out and the owed ad.
TEST_F(BoyMakeover, AColourAboveSixStillShowsTheBowlAndArmsTheAd) {
    tap("PickHair2");
    goToPanel(1);
    extraButton(1, game::Choice::Color, 7);
    tap("Extra");
    EXPECT_EQ(is->selected_color, game::ColorSection::Black);
    EXPECT_EQ(spriteOf(w, "ColoredHair"), "hair_2_black");
    EXPECT_TRUE(shown(w, "Bowl"));
    EXPECT_TRUE(playing(w, "ItemScroller", "Out"));
    EXPECT_TRUE(b.cm->isad);
    EXPECT_TRUE(w.log().contains("ItemSelection: _color.change_Image_Sp[7] is missing, skipped"));
}

TEST_F(BoyMakeover, TheSteamerWaitsTwoAndAHalfSecondsThenSetsTheColourOverFour) {
    tap("PickHair2");
    goToPanel(1);
    tap("PickColor6");
    // Taken after the colour was tapped, so this count covers the painting and steaming alone.
    const int praiseBefore = n.praise();
    paintOn(w);
    EXPECT_TRUE(shown(w, "Steamer"));
    EXPECT_TRUE(playing(w, "Steamer", "Down"));
    // Time runs from the end of painting: silent at 2.4 s, the tool sound by 2.6 s, the fades half
    // done at 4.5 s and everything finished by 6.7 s, just past 2.5 + 4.
    b.wait(2.4);
    EXPECT_FALSE(obj(w, "ColorBrush").get<game::MyDragScript>()->enabled()) << "sent away";
    EXPECT_EQ(n.tool(game::sound::kToolSteamer), 0);
    b.wait(0.2);
    EXPECT_EQ(n.tool(game::sound::kToolSteamer), 1);
    b.wait(1.9);  // half way through the fades
    // 2.4 + 0.2 + 1.9 = 4.5 s, which is 2 s into the 4 s fades, hence 0.5. The tolerance of 0.03
    // allows about 0.12 s of drift from frame steps.
    EXPECT_NEAR(alphaOf(w, "ColoredHair"), 0.5f, 0.03f);
    EXPECT_NEAR(alphaOf(w, "ScratchHair"), 0.5f, 0.03f);
    EXPECT_NEAR(obj(w, "SteamFill").get<eng::Picture>()->fillAmount, 0.5f, 0.03f);
    EXPECT_FALSE(shown(w, "MakeoverNext"));
    b.wait(2.2);
    EXPECT_FLOAT_EQ(alphaOf(w, "ColoredHair"), 1.0f);
    EXPECT_FALSE(game::SoundManager::Instance(w)->audio_src_Tool->isPlaying());
    EXPECT_TRUE(shown(w, "MakeoverNext"));
    EXPECT_EQ(n.praise(), praiseBefore) << "the colour panel gives no praise";
    auto& bursts = b.cm->task_P;
    // The burst is looked up through the index the makeover itself left in particle_Index, so the
    // test does not fix which of the bursts is used.
    EXPECT_TRUE(bursts[static_cast<std::size_t>(is->particle_Index)]->isAlive());
}

TEST_F(BoyMakeover, AnAdComesOneSecondAfterTheChoicesThatOweOne) {
    struct Row {
        int panel;
        const char* choice;
        bool owes;
    };
    // Next is never pressed between the rows, so an ad counted here comes from the choice and not
    // from a change of panel. The last check of each row also makes sure isad is down before the
    // next row begins.
    const Row rows[] = {{0, "PickHair1", false},
                        {2, "PickShirt0", false},
                        {3, "PickBeard1", true},
                        {4, "PickCap2", false},
                        {5, "PickGlasses0", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.choice);
        goToPanel(r.panel);
        const int ads = n.ads();
        tap(r.choice);
        EXPECT_EQ(b.cm->isad, r.owes);
        b.wait(0.9);
        EXPECT_EQ(n.ads(), ads);
        b.wait(0.2);
        EXPECT_EQ(n.ads() - ads, r.owes ? 1 : 0);
        EXPECT_FALSE(b.cm->isad);
    }
    // The colour owes one too, asked for a second after its steamer is done.
    goToPanel(1);
    const int ads = n.ads();
    tap("PickColor6");
    // 1.5 s is past the one second the other choices take, so an ad timed from the tap would
    // already have come.
    b.wait(1.5);
    EXPECT_EQ(n.ads(), ads) << "not yet: the colour is still to paint";
    paintOn(w);
    // The steamer ends 6.5 s after the painting and the ad is due at about 7.5 s: none at 6.6 s,
    // one at 7.6 s.
    b.wait(2.5 + 4.0 + 0.1);
    EXPECT_EQ(n.ads(), ads);
    b.wait(1.0);
    EXPECT_EQ(n.ads() - ads, 1);
}

TEST_F(BoyMakeover, UnEquipTakesOffItsOwnPartAndAnyOtherIndexNothing) {
    struct Row {
        int index;
        const char* off;  // nullptr: nothing comes off
    };
    const Row rows[] = {{0, "BeardImage"}, {1, "CapImage"}, {2, "GlassesImage"}, {3, nullptr}};
    const char* const parts[] = {"BeardImage", "CapImage", "GlassesImage"};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        // All three parts are put on again for every row, so a row also proves that it leaves the
        // other two alone.
        for (const char* p : parts) obj(w, p).SetActive(true);
        // Un-equip 0, 1 and 2 sit on panels 3, 4 and 5. Index 3 would lead to panel 6, which does
        // not exist, so its extra button goes on panel 3.
        goToPanel(r.index == 3 ? 3 : 3 + r.index);
        if (r.index == 3) {
            extraButton(3, game::Choice::UnEquip, 3);
            tap("Extra");
            obj(w, "Extra").SetActive(false);
        } else {
            tap("PickUnEquip" + std::to_string(r.index));
        }
        // A part is expected to stay unless the row names it. r.off is tested first because a
        // std::string must not be built from a null pointer.
        for (const char* p : parts)
            EXPECT_EQ(shown(w, p), !(r.off && std::string(r.off) == p)) << p;
    }
}

TEST_F(BoyMakeover, TheRevealRunsItsStepsAndWaitsInOrder) {
    goToPanel(5);
    tap("PickGlasses1");
    // No beard was chosen in this test, but the reveal's sorting step is checked on the beard's
    // canvas, so it is put on by hand.
    obj(w, "BeardImage").SetActive(true);
    // The last panel's next button comes a second or more after its choice, so the press has to
    // wait for it.
    b.wait(1.6);
    auto& look = obj(w, "Look");
    auto* confetti = game::GameManager::instance(w)->P_Confitte.get();
    next();
    const double t0 = eng::ticksToSeconds(w.time().now());
    EXPECT_TRUE(shown(w, "FadeImage"));
    // Waits up to a moment counted from the press instead of for a length of time, so frame
    // rounding does not add up over the steps: at(1.05) after at(0.5) waits about 0.55 s. The
    // moments must be given in rising order.
    auto at = [&](double t) { b.wait(t0 + t - eng::ticksToSeconds(w.time().now())); };
    auto group = [&](const char* name) { return obj(w, name).get<eng::CanvasGroup>()->alpha; };

    at(0.5);
    // The fade image is half opaque twice, at 0.5 s on the way in and at 2.5 s on the way out. The
    // old look's background appears between the two, and the move to the holder is seen once the
    // fade image is gone.
    EXPECT_NEAR(alphaOf(w, "FadeImage"), 0.5f, 0.03f);
    EXPECT_FALSE(shown(w, "OldLookBg"));
    at(1.05);
    EXPECT_TRUE(shown(w, "OldLookBg"));
    at(2.5);
    EXPECT_NEAR(alphaOf(w, "FadeImage"), 0.5f, 0.03f);
    EXPECT_NE(look.parent(), &obj(w, "Holder"));
    at(3.05);
    EXPECT_FALSE(shown(w, "FadeImage"));
    EXPECT_FALSE(obj(w, "Chair").activeSelf());
    EXPECT_EQ(look.parent(), &obj(w, "Holder"));
    at(3.6);
    EXPECT_FLOAT_EQ(look.transform().localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(group("OldLook"), 1.0f);
    // Two checks 0.1 s apart pin the order: the old look is already fading at 4.05 s, while the
    // new look and the sorting order 51 must not have come before 4.15 s.
    at(4.05);
    EXPECT_LT(group("OldLook"), 1.0f);
    EXPECT_FLOAT_EQ(group("NewLook"), 0.0f);
    EXPECT_NE(obj(w, "BeardImage").get<eng::Canvas>()->sortingOrder, 51);
    at(4.15);
    EXPECT_GT(group("NewLook"), 0.0f);
    EXPECT_EQ(obj(w, "BeardImage").get<eng::Canvas>()->sortingOrder, 51);
    EXPECT_EQ(n.sfx(23), 0);
    at(5.15);
    EXPECT_EQ(n.sfx(23), 1);
    EXPECT_TRUE(confetti->activeInHierarchy());
    EXPECT_EQ(n.sfx(22), 0);
    // Sound 22 is counted at moments 0.6 s apart, giving 1, 2 and 3. The camera button must still
    // be out at the second and be in by the third.
    at(5.35);
    EXPECT_EQ(n.sfx(22), 1);
    at(5.95);
    EXPECT_EQ(n.sfx(22), 2);
    EXPECT_FALSE(playing(w, "CameraBtn", "In"));
    at(6.55);
    EXPECT_EQ(n.sfx(22), 3);
    EXPECT_TRUE(playing(w, "CameraBtn", "In"));
    EXPECT_TRUE(playing(w, "NextLevelBtn", "In"));
}

TEST_F(BoyMakeover, ASecondPressOfNextIsIgnoredUntilTheButtonIsShownAgain) {
    tap("PickHair2");
    b.wait(0.6);
    const int clicks = n.sfx(game::sound::kButton);
    // Two taps within one frame.
    const eng::Vec2 at = finger.screenPointOf(obj(w, "MakeoverNext"));
    finger.down(at);
    finger.up();
    finger.down(at);
    finger.up();
    w.step();
    // And one more while the button slides out.
    b.wait(0.1);
    tap("MakeoverNext");
    // Changing a panel takes about a second, so 2.5 s is long enough for a wrongly accepted second
    // press to show as content_Index 2. The click sound is counted as well: three presses, one
    // click.
    b.wait(2.5);
    EXPECT_EQ(n.sfx(game::sound::kButton) - clicks, 1);
    EXPECT_EQ(is->content_Index, 1) << "one panel on, not two";
    EXPECT_TRUE(shown(w, "Content1"));
    // Shown again, it counts again.
    colourDone();
    next();
    b.wait(1.2);
    EXPECT_EQ(is->content_Index, 2);
}

TEST_F(BoyMakeover, AnIndexPastAListIsLoggedAndSkipped) {
    // Leaves just index 0 in the list, so PickShirt1 asks for an entry that is not there.
    is->_shirt.change_Image_Sp.resize(1);
    goToPanel(2);
    const int praise = n.praise();
    tap("PickShirt1");
    EXPECT_TRUE(w.log().contains("ItemSelection: _shirt.change_Image_Sp[1] is missing, skipped"));
    EXPECT_TRUE(shown(w, "ShirtImage"));
    EXPECT_EQ(n.praise() - praise, 1) << "the rest of the choice goes on";
    // The list past its last panel.
    is->content_Index = 5;
    is->isAllOk = false;
    b.wait(0.6);
    next();
    b.wait(1.2);
    EXPECT_TRUE(w.log().contains("ItemSelection: content[6] is missing, skipped"));
    EXPECT_TRUE(shown(w, "Content2")) << "the panel on show stays";
}

TEST_F(BoyMakeover, HeSmilesAtEachChoice) {
    auto& faceObj = w.createObject("Face");
    auto& eyes = faceObj.add<eng::Picture>();
    auto& lips = w.createObject("Lips").add<eng::Picture>();
    b.cm->lips = &lips;
    // The order counts: the smile is expected from the third entry and the resting mouth from the
    // first.
    b.cm->lips_SP = {"lips_neutral", "lips_wince", "lips_smile"};
    auto& face = faceObj.add<game::FaceReactions>();
    face.cm = b.cm;
    face.eyes = &eyes;
    face.neutral = "eyes_neutral", face.happy = "eyes_happy", face.wince = "eyes_wince";
    b.wait(2);
    ASSERT_EQ(eyes.sprite, "eyes_neutral");
    // Two choices in a row show that the face goes back to neutral within 1.6 s and can react
    // again.
    for (const char* choice : {"PickHair1", "PickHair3"}) {
        SCOPED_TRACE(choice);
        tap(choice);
        EXPECT_EQ(eyes.sprite, "eyes_happy");
        EXPECT_EQ(lips.sprite, "lips_smile");
        b.wait(1.6);
        EXPECT_EQ(eyes.sprite, "eyes_neutral");
        EXPECT_EQ(lips.sprite, "lips_neutral");
    }
}

TEST_F(BoyMakeover, TheStandaloneSteamerComesDownSteamsAfterFourSecondsAndGoesUp) {
    tap("PickHair2");
    goToPanel(1);
    tap("PickColor6");
    // The hair is never painted in this test, so the scene's own steamer does not start and the
    // fades below come from this one. It works on the same scratch surface and selection as the
    // fixture's.
    auto& o = w.createObject("OwnSteamer");
    o.transform().makeRect();
    game::treatment::FixtureBuilder::preset(o, "Down", {0, 300, 0});
    game::treatment::FixtureBuilder::preset(o, "Up", {0, 800, 0});
    auto& steamer = o.add<game::Steamer>();
    steamer._scratch = is->_scratch;
    steamer.IS = is;
    w.step();
    EXPECT_TRUE(playing(w, "OwnSteamer", "Down"));
    // No fade yet at 3.9 s; 5.5 s is 1.5 s into the 3 s fades, hence 0.5; by 7.1 s they are over
    // and the steamer goes up.
    b.wait(3.9);
    EXPECT_FLOAT_EQ(alphaOf(w, "ColoredHair"), 0.0f);
    EXPECT_FLOAT_EQ(alphaOf(w, "ScratchHair"), 1.0f);
    b.wait(1.6);  // half way through the 3 s fades
    EXPECT_NEAR(alphaOf(w, "ColoredHair"), 0.5f, 0.04f);
    EXPECT_NEAR(alphaOf(w, "ScratchHair"), 0.5f, 0.04f);
    EXPECT_FALSE(playing(w, "OwnSteamer", "Up"));
    b.wait(1.6);
    EXPECT_FLOAT_EQ(alphaOf(w, "ColoredHair"), 1.0f);
    EXPECT_TRUE(playing(w, "OwnSteamer", "Up"));
}

}  // namespace
