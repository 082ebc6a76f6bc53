// The girl's makeover on the fixture scene: her order (colour, steamer, hairstyle in that
// colour, wearables), where she differs from the boy (the steamer moves her list on by
// itself, its 3 s fades and sound 24, the ad from the list's move), and the next button's
// guard, which never holds back her steamer.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/makeover/choice_button.h"
#include "game/makeover/girl_item_selection.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "support/game/girl_scene.h"
#include "support/game/makeover_scene.h"

namespace {

using namespace makeovertest;
using game::Girl_Cleaning_Task;
using game::Girl_Item_Selection;

// Declaration order matters here as well: w, gcm and gis are references reached through g, and
// finger and n are built from w, so g has to stay first.
struct GirlMakeover : ::testing::Test {
    girltest::GirlWorld g;
    eng::World& w = g.w;
    eng::ScriptedInput finger{w};
    game::Girl_Customer_Manager& gcm = *g.gcm;
    Girl_Item_Selection& gis = *gcm.GIS.get();
    Counters n{w};

    void SetUp() override {
        // Her hair is styled: the list comes in with the colours (as her last row does).
        gcm.select_Task = Girl_Cleaning_Task::Hair_Coloring;
        gis.content[0]->SetActive(true);
        gis.itemScroller->content = gis.content[0];
        eng::restartPreset(gis.itemScroller->gameObject(), "In");
        g.wait(1);
    }
    void tap(std::string_view name) { finger.tap(obj(w, name)); }
    void next() { tap("NextBtn"); }
    // The button is tied to her selection through GIS, where the boy's is tied through IS. It is a
    // child of panel p and can be tapped only while that panel is active.
    void extraButton(int p, game::Choice c, int index) {
        auto& o = w.createObject("Extra", gis.content[static_cast<std::size_t>(p)].get());
        o.transform().makeRect();
        o.transform().setSizeDelta({100, 100});
        o.transform().setAnchoredPosition({300, 0});
        o.add<eng::Picture>();
        auto& cb = o.add<game::ChoiceButton>();
        cb.GIS = &gis, cb.choice = c, cb.index = index;
        o.add<eng::Button>().onClick.AddListener(cb, [p = &cb] { p->Press(); });
        w.step();
    }
    // Colour chosen and painted on, the next button in.
    void colourPainted(const char* colour) {
        // Picking a colour does not bring the next button; painting it on does, and 0.6 s covers
        // its slide.
        tap(colour);
        paintOn(w);
        g.wait(0.6);
    }
};

TEST_F(GirlMakeover, CurlyRedSteamsThenMovesOnByItselfAndTheStyleKeepsTheColour) {
    // Set by hand because the fixture starts after the styling. The index picks the shape under
    // the colour: 1 gives shape_1_red for the hair and shape_paint_1 for the surface to paint.
    gis.hair_Index = 1;  // the curler was used
    tap("PickColor6");
    EXPECT_EQ(spriteOf(w, "ColoredHair"), "shape_1_red");
    EXPECT_EQ(gis._scratch->ScratchSurfaceSprite, "shape_paint_1");
    EXPECT_TRUE(shown(w, "Bowl"));
    EXPECT_FALSE(gcm.isad) << "her colour owes no ad";
    EXPECT_FALSE(shown(w, "NextBtn"));
    paintOn(w);
    g.wait(0.6);
    EXPECT_TRUE(shown(w, "NextBtn")) << "the painted colour brings the next button";

    next();
    EXPECT_FALSE(shown(w, "StyledHair0"));
    EXPECT_FALSE(shown(w, "StyledHair1"));
    EXPECT_TRUE(shown(w, "Steamer"));
    EXPECT_TRUE(playing(w, "Steamer", "Down"));
    EXPECT_TRUE(playing(w, "Bowl", "Out"));
    // Timed from the press of next: silent at 2.4 s, sound by 2.6 s, and at 4.0 s the fades are
    // 1.5 s into their 3 s, hence 0.5. The task must not change before they end at 5.5 s.
    g.wait(2.4);
    EXPECT_EQ(n.sfx(game::sound::kSteamer), 0);
    g.wait(0.2);
    EXPECT_EQ(n.sfx(game::sound::kSteamer), 1);
    EXPECT_EQ(n.tool(game::sound::kToolSteamer), 0) << "hers is a one-shot";
    g.wait(1.4);
    EXPECT_NEAR(alphaOf(w, "ColoredHair"), 0.5f, 0.04f);
    EXPECT_EQ(gcm.select_Task, Girl_Cleaning_Task::Hair_Coloring);
    g.wait(1.7);  // 3 s of fades are over
    EXPECT_EQ(gcm.select_Task, Girl_Cleaning_Task::Hair_Selection);
    EXPECT_TRUE(playing(w, "Steamer", "Up"));
    EXPECT_FALSE(shown(w, "SteamBar"));
    EXPECT_TRUE(shown(w, "DefaultShirt"));
    EXPECT_FALSE(shown(w, "Apparel"));
    EXPECT_TRUE(playing(w, "ItemScroller", "Out")) << "the list moves on without a press";
    g.wait(1.1);
    EXPECT_TRUE(shown(w, "Content1"));
    EXPECT_FALSE(shown(w, "Content0"));
    // Her counter is kept on the manager and runs one ahead of the panel's number: Content1 goes
    // with 2, and Content2 with 3.
    EXPECT_EQ(gcm.content_Index, 2);
}

TEST_F(GirlMakeover, HerPanelsAfterTheColourAndTheirAdsAndSounds) {
    colourPainted("PickColor6");
    next();
    // 2.5 s before the steamer works, 3 s of fades, then the second the list is away plus 0.2 s of
    // margin.
    g.wait(2.5 + 3.0 + 1.2);
    ASSERT_TRUE(shown(w, "Content1"));

    int praise = n.praise();
    tap("PickHair3");
    EXPECT_EQ(spriteOf(w, "ColoredHair"), "style_3_red");
    EXPECT_FALSE(shown(w, "DefaultHair"));
    EXPECT_EQ(n.praise() - praise, 1);
    EXPECT_TRUE(gcm.isad);
    g.wait(0.6);
    EXPECT_TRUE(shown(w, "NextBtn"));

    // Next: the list goes out, the ad comes a second later, with panel 2 and sound 20.
    const int ads = n.ads();
    const int s20 = n.sfx(20);
    next();
    g.wait(0.9);
    // By now 1.5 s have passed since the hairstyle was tapped, so an ad timed from the choice, as
    // the boy's is, would already have come. Hers is due a second after the press of next.
    EXPECT_EQ(n.ads(), ads);
    EXPECT_FALSE(shown(w, "Content2"));
    g.wait(0.2);
    EXPECT_EQ(n.ads() - ads, 1);
    EXPECT_FALSE(gcm.isad);
    EXPECT_TRUE(shown(w, "Content2"));
    EXPECT_EQ(n.sfx(20) - s20, 1);
    EXPECT_EQ(gcm.content_Index, 3);

    praise = n.praise();
    tap("PickShirt2");
    EXPECT_FALSE(shown(w, "DefaultShirt"));
    EXPECT_EQ(spriteOf(w, "ShirtImage"), "shirt_2");
    EXPECT_EQ(n.praise() - praise, 1);
    EXPECT_FALSE(gcm.isad);
    g.wait(0.6);
    next();
    g.wait(1.2);
    EXPECT_TRUE(shown(w, "Content3"));
    // Still measured from the count before the previous move. That move played it with the counter
    // at 2; this one starts from 3 and must add nothing.
    EXPECT_EQ(n.sfx(20) - s20, 1) << "sound 20 only while the counter is 2";

    tap("PickHairband1");
    EXPECT_TRUE(gcm.isad);
    g.wait(0.6);
    next();
    g.wait(1.2);
    EXPECT_TRUE(shown(w, "Content4"));

    // The necklace twice: two routines, each sliding the next button in.
    auto nextY = [&] { return obj(w, "NextBtn").transform().localPosition().y; };
    g.wait(0.6);
    ASSERT_FLOAT_EQ(nextY(), -600.0f) << "slid out";
    tap("PickNecklace0");
    g.wait(0.3);
    tap("PickNecklace2");
    EXPECT_EQ(spriteOf(w, "NecklaceImage"), "necklace_2");
    EXPECT_TRUE(gcm.isAllOk);
    // The second tap came 0.3 s after the first, so this is about 1.05 s into the first routine
    // and 0.75 s into the second. Each waits a second before its slide, so movement seen now
    // belongs to the first.
    g.wait(0.75);
    EXPECT_GT(nextY(), -600.0f) << "the first routine slides it in";
    g.wait(0.45);  // the first slide is over, the second still runs
    auto p = obj(w, "NextBtn").transform().localPosition();
    // Put back to the slid-out height while the second slide is running. With the first slide
    // over, only the second can bring the button to -200 again.
    obj(w, "NextBtn").transform().setLocalPosition({p.x, -600.0f, p.z});
    g.wait(0.4);
    EXPECT_FLOAT_EQ(nextY(), -200.0f) << "the second routine slides it in again";

    // Next starts the reveal: it ignores the task and has no sorting step.
    next();
    EXPECT_TRUE(shown(w, "FadeImage"));
    // Long enough for the whole reveal, whose last steps, the third sound 22 and the camera
    // button, are in by about 6.55 s on the boy's timeline.
    g.wait(6.6);
    EXPECT_EQ(obj(w, "Look").parent(), &obj(w, "Holder"));
    EXPECT_EQ(n.sfx(23), 1);
    EXPECT_EQ(n.sfx(22), 3);
    EXPECT_TRUE(playing(w, "CameraBtn", "In"));
    EXPECT_GT(obj(w, "NewLook").get<eng::CanvasGroup>()->alpha, 0.9f);
}

TEST_F(GirlMakeover, AColourAboveSixKeepsThePreviousColourForTheStyles) {
    extraButton(0, game::Choice::Color, 7);
    tap("Extra");
    // Index 7 matches no colour, so the earlier one stays. The painting and steaming still have to
    // be gone through, as the steamer is what brings the hairstyles, and style 2 then comes out as
    // style_2_black.
    EXPECT_EQ(gis.selected_color, game::ColorSection::Black);
    EXPECT_TRUE(shown(w, "Bowl"));
    paintOn(w);
    g.wait(0.6);
    next();
    g.wait(2.5 + 3.0 + 1.2);
    tap("PickHair2");
    EXPECT_EQ(spriteOf(w, "ColoredHair"), "style_2_black");
}

TEST_F(GirlMakeover, ADoubleTapStartsOneSteamerAndTheSteamerStillMovesTheListOn) {
    colourPainted("PickColor3");
    const eng::Vec2 at = finger.screenPointOf(obj(w, "NextBtn"));
    finger.down(at);
    finger.up();
    finger.down(at);
    finger.up();
    w.step();
    g.wait(0.2);
    tap("NextBtn");  // while it slides out
    // 5.8 s after the first press: the steamer finished at 5.5 s, but the list is still away until
    // about 6.5 s, so the panel is checked 1.1 s later.
    g.wait(2.5 + 3.0 + 0.1);
    EXPECT_EQ(n.sfx(game::sound::kSteamer), 1) << "one steamer";
    EXPECT_EQ(gcm.select_Task, Girl_Cleaning_Task::Hair_Selection);
    g.wait(1.1);
    EXPECT_TRUE(shown(w, "Content1")) << "the steamer moved the list on, guard or not";
    EXPECT_EQ(gcm.content_Index, 2);
    // A second steamer started by the late tap would move the list again about 0.2 s after the
    // first one did. At 7.9 s after the first press that would show as Content2.
    g.wait(1.0);
    EXPECT_FALSE(shown(w, "Content2"));
}

TEST_F(GirlMakeover, UnEquipTakesOffHairbandOrNecklaceAndAnyOtherIndexNothing) {
    const char* const parts[] = {"HairbandImage", "NecklaceImage"};
    for (int index : {0, 1, 2}) {
        SCOPED_TRACE(index);
        for (const char* p : parts) obj(w, p).SetActive(true);
        for (auto& c : gis.content) c->SetActive(false);
        // Un-equip 1 is on the necklace's panel 4 and un-equip 0 on the hairband's panel 3, where
        // the extra button for index 2 goes too. Only the panels' visibility is set; the manager's
        // counter is left alone.
        gis.content[index == 1 ? 4 : 3]->SetActive(true);
        w.step();
        if (index == 2) {
            extraButton(3, game::Choice::UnEquip, 2);
            tap("Extra");
        } else {
            tap("PickUnEquip" + std::to_string(index));
        }
        // Part k comes off only when the index equals k. Index 2 equals neither 0 nor 1, so both
        // parts must stay on.
        for (int k = 0; k < 2; ++k) EXPECT_EQ(shown(w, parts[k]), k != index) << parts[k];
    }
}

}  // namespace
