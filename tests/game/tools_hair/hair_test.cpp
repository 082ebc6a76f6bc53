// Cutting effects and the girl's hair styling.
#include "engine/anim/animator.h"
#include "engine/particles/particle_system.h"
#include "game/makeover/girl_item_selection.h"
#include "game/tools/hair/hair_particle.h"
#include "support/game/tool_scene.h"

namespace {

using namespace tooltest;
using GTask = game::Girl_Cleaning_Task;

// Both looks start clear over an opaque unstyled layer. Entry 0 of hair_Style belongs to the
// straightener and entry 1 to the curler, and the same numbers are what hair_Index stores.
struct Styling {
    Scene s;
    game::Girl_Customer_Manager& g = s.girl();
    eng::GameObject& hair = s.layer("UnstyledHair", "Untagged", {0, 0}, 1);
    eng::GameObject& straightener = s.tool("Straightner");
    eng::GameObject& curler = s.tool("Curler");
    eng::Picture& straight = s.picture(s.object("Straight"), 0);
    eng::Picture& curly = s.picture(s.object("Curly"), 0);
    game::Girl_Item_Selection& gis = s.object("GIS").add<game::Girl_Item_Selection>();
    game::Hair_Style& style = hair.add<game::Hair_Style>();

    Styling() {
        g.select_Task = GTask::Hair_Styling;
        g._straightner = &straightener;
        g._curler = &curler;
        g.hair_Style = {&straight, &curly};
        // Five panels, because completing the style switches off tool_Table[4].
        for (int p = 0; p < 5; ++p)
            g.tool_Table.emplace_back(s.object("Panel" + std::to_string(p)));
        // Matches neither look, so a stored 0 shows up as a change.
        gis.hair_Index = -1;
        style.gcm = &g;
        style.GIS = &gis;
        s.w.step();
    }
    // One touch and one lift. Styling advances by contact, so the time between the two does not
    // matter.
    void stroke(eng::GameObject& tool) {
        s.put(tool, hair);
        s.away(tool);
    }
};

TEST(HairStyle, ThirteenStrokesCompleteTheStyleAndStoreTheChoice) {
    struct Case {
        const char* tool;
        int index;
    };
    for (const Case c : {Case{"Straightner", 0}, Case{"Curler", 1}}) {
        SCOPED_TRACE(c.tool);
        Styling f;
        auto& tool = c.index == 0 ? f.straightener : f.curler;
        auto& other = c.index == 0 ? f.curler : f.straightener;
        auto& styled = c.index == 0 ? f.straight : f.curly;
        f.stroke(tool);
        // The first stroke commits the player to one look: the other tool loses its drag at once,
        // long before the style is complete.
        EXPECT_FALSE(f.s.drag(other).enabled());  // the first tool used is the only one left
        EXPECT_TRUE(f.s.drag(tool).enabled());
        for (int i = 2; i <= 12; ++i) f.stroke(tool);
        EXPECT_GE(styled.color.a, 1.0f);
        // Each stroke takes 0.08 from the unstyled layer: 1 - 12 x 0.08 = 0.04. The styled picture
        // is already full by now, yet the task goes on until the thirteenth stroke uses up this
        // remainder.
        EXPECT_NEAR(alphaOf(f.hair), 0.04f, 1e-4f);
        EXPECT_EQ(f.g.select_Task, GTask::Hair_Styling);
        f.stroke(tool);
        EXPECT_EQ(f.gis.hair_Index, c.index);
        EXPECT_FALSE(f.s.drag(tool).enabled());  // sent away
        EXPECT_FALSE(f.g.tool_Table[4]->activeSelf());
        EXPECT_EQ(f.g.select_Task, GTask::Hair_Coloring);
    }
}

TEST(HairStyle, TheStyleCompletesOnceWhateverTouchesTheHairLater) {
    Styling f;
    for (int i = 0; i < 13; ++i) f.stroke(f.straightener);
    ASSERT_EQ(f.gis.hair_Index, 0);
    // Completion switched this panel off. Turning it on again makes a second completion visible,
    // since that would hide it once more.
    f.g.tool_Table[4]->SetActive(true);
    auto& brush = f.s.tool("ColourBrush");
    auto& curlerAgain = f.curler;
    // The first straightener stroke took the curler's drag away, so it is given back to make the
    // curler an ordinary tool again.
    f.s.drag(curlerAgain).setEnabled(true);
    f.stroke(brush);
    f.stroke(curlerAgain);
    EXPECT_EQ(f.gis.hair_Index, 0);
    EXPECT_TRUE(f.g.tool_Table[4]->activeSelf());
    EXPECT_EQ(f.s.loggedCount("Hair_Styling is Complete!"), 1);
    EXPECT_EQ(f.g.select_Task, GTask::Hair_Coloring);
}

// Two layers five units apart carry the same script, each with only its own effect filled in:
// falling hair for the beard, falling hair and the snipping animation for the rough hair.
struct Cutting {
    Scene s;
    eng::GameObject& beard = s.layer("Beard", "Untagged", {0, 0});
    eng::GameObject& rough = s.layer("Rough_Hair", "Untagged", {5, 0});
    eng::ParticleSystem& beardHair = s.object("BeardHair").add<eng::ParticleSystem>();
    eng::ParticleSystem& cutHair = s.object("CutHair").add<eng::ParticleSystem>();
    eng::Animator& snip = s.object("Snip").add<eng::Animator>(
        eng::AnimatorController().state("Snip", eng::ClipBuilder("Snip", 1).loop()));
    game::HairParticle& onBeard = beard.add<game::HairParticle>();
    game::HairParticle& onHair = rough.add<game::HairParticle>();

    Cutting() {
        // Looping, so that emission can end only because the tool left and not because the effect
        // ran out.
        beardHair.looping = true;
        cutHair.looping = true;
        beardHair.rateOverTime = 30;
        // Starts switched off, so that finding it enabled shows that the scissors' contact did it.
        snip.setEnabled(false);
        onBeard._beard.hair_P = &beardHair;
        onHair._hair.hair_P = &cutHair;
        onHair._hair.scissor_Anim = &snip;
        s.w.step();
    }
};

TEST(HairParticle, EachCuttingToolPlaysItsSoundOnlyWhileItTouchesItsLayer) {
    struct Case {
        const char* tool;
        bool onBeard;
        int sound;
    };
    const Case cases[] = {{"Razor", true, 8},
                          {"Trimmer", true, 6},
                          {"Shaving_Cream_Bottel", true, 5},
                          {"Scissor", false, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Cutting f;
        auto& tool = f.s.tool(c.tool);
        auto& layer = c.onBeard ? f.beard : f.rough;
        auto& wrong = c.onBeard ? f.rough : f.beard;
        // The tool goes to the wrong layer first, while no sound is playing yet, so a sound
        // started there could not be missed.
        f.s.put(tool, wrong);  // the other layer ignores this tool
        EXPECT_FALSE(f.s.toolSoundOn());
        f.s.away(tool);
        f.s.put(tool, layer);
        EXPECT_TRUE(f.s.toolSoundIs(c.sound));
        f.s.away(tool);
        EXPECT_FALSE(f.s.toolSoundOn());
    }
}

TEST(HairParticle, TheTrimmersHairFallsOnlyWhileItTouchesTheBeard) {
    Cutting f;
    auto& trimmer = f.s.tool("Trimmer");
    f.s.put(trimmer, f.beard);
    EXPECT_TRUE(f.beardHair.isEmitting());
    f.s.wait(0.5);
    f.s.away(trimmer);
    EXPECT_FALSE(f.beardHair.isEmitting());
}

// The animation is frozen by setting its speed to 0, which keeps its place in the clip; the next
// touch sets the speed back to 1 and it carries on.
TEST(HairParticle, TheSnippingFreezesWhenTheScissorsLeaveAndGoesOnFromThere) {
    Cutting f;
    auto& scissors = f.s.tool("Scissor");
    f.s.put(scissors, f.rough);
    EXPECT_TRUE(f.snip.enabled());
    EXPECT_TRUE(f.cutHair.isEmitting());
    f.s.wait(0.4);
    f.s.away(scissors);
    EXPECT_FLOAT_EQ(f.snip.speed, 0);
    EXPECT_FALSE(f.cutHair.isEmitting());
    // Taken after the scissors leave, so the exact comparison one second later would catch even a
    // single frame of progress.
    const double at = f.snip.stateTime();
    f.s.wait(1);
    EXPECT_DOUBLE_EQ(f.snip.stateTime(), at);
    f.s.put(scissors, f.rough);
    f.s.wait(0.2);
    EXPECT_FLOAT_EQ(f.snip.speed, 1);
    EXPECT_GT(f.snip.stateTime(), at);
    // 0.2 s of snipping adds about 0.2 to the recorded time, and 0.3 leaves some slack. A restart
    // would show about 0.2, below the roughly 0.4 recorded, and fail the check before this one.
    EXPECT_LT(f.snip.stateTime(), at + 0.3);  // from where it stood, not from the start
}

}  // namespace
