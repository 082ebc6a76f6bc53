// The contact-fade layers: fade while touched, pause when the tool leaves, resume when it
// comes back; what each layer counts and reports when its fade completes.
#include "game/tools/fade/fade_layers.h"

#include "engine/particles/particle_system.h"
#include "support/game/tool_scene.h"

namespace {

using namespace tooltest;
using game::CleaningTask;

// Three webs on a bare boy manager, the first open with its hint.
struct Webs {
    // Declared first because members are initialised in declaration order and the references below
    // are obtained from it.
    Scene s;
    game::Customer_Manager& cm = s.boy();
    eng::GameObject& cleaner = s.tool("WebCleaner");
    std::vector<eng::GameObject*> webs;

    Webs() {
        cm.select_Task = CleaningTask::Web_Clean;
        cm.web_Cleaner.tool = &cleaner;
        cm.web_Cleaner.indicator = hints(s, "WebHint", 3);
        for (int i = 0; i < 3; ++i) {
            auto& web = s.layer("Web" + std::to_string(i), "Web", {3.0f * i, 0});
            s.object("Dust", &web).add<eng::ParticleSystem>();
            web.add<game::WebClean>().cm = &cm;
            // Only web 0 can be touched at the start. Webs 1 and 2 stay closed until the web
            // before them is finished, so a test has to clean them in order.
            web.get<eng::BoxArea>()->setEnabled(i == 0);
            cm.web_Cleaner.removeable_Items.emplace_back(web);
            webs.push_back(&web);
        }
        // Set to StartPosition so that a test can see a web contact change it to CurrentPosition.
        s.drag(cleaner).Position = game::OnUpPosition::StartPosition;
        s.w.step();
    }
};

// The fade time adds up over contacts: 2 s, a break, then the remaining 1 s. The hint and the
// sound follow the contact itself, while Index moves only when the whole 3 s are used up.
TEST(ContactFade, AWebFadesForThreeSecondsInTotalAcrossABreakWithItsSoundOffWhileAway) {
    Webs f;
    auto& s = f.s;
    s.put(f.cleaner, *f.webs[0]);
    EXPECT_TRUE(s.toolSoundIs(0));
    EXPECT_FALSE(f.cm.web_Cleaner.indicator[0]->activeSelf());  // the hint hides on contact
    EXPECT_FALSE(s.drag(f.cleaner).isShadow);
    EXPECT_EQ(s.drag(f.cleaner).Position, game::OnUpPosition::CurrentPosition);
    s.wait(2);
    s.away(f.cleaner);
    EXPECT_FALSE(s.toolSoundOn());
    EXPECT_TRUE(f.cm.web_Cleaner.indicator[0]->activeSelf());  // back while the cleaner is away
    const float paused = alphaOf(*f.webs[0]);
    // After 2 of the 3 seconds, alpha is 1 - 2/3 = 1/3. The tolerance of 0.02 equals 0.06 s of
    // this fade, which leaves room for the frames spent on making and breaking the contact.
    EXPECT_NEAR(paused, 1.0f / 3.0f, 0.02f);
    // Longer than the 1 s still to go, so a fade that kept running while the cleaner is away would
    // have ended here and raised Index.
    s.wait(5);
    EXPECT_FLOAT_EQ(alphaOf(*f.webs[0]), paused);  // nothing fades while away
    EXPECT_EQ(f.cm.web_Cleaner.Index, 0);

    s.put(f.cleaner, *f.webs[0]);
    EXPECT_TRUE(s.toolSoundIs(0));
    // Brackets the end of the fade: three frames short of the last second nothing is counted, and
    // four frames later, one frame past it, the web is. A fade that restarted from the beginning
    // on the second touch would still be at Index 0 then.
    s.wait(1 - 3 * kFrame);
    EXPECT_EQ(f.cm.web_Cleaner.Index, 0);
    s.wait(4 * kFrame);
    EXPECT_EQ(f.cm.web_Cleaner.Index, 1);
    EXPECT_EQ(s.oneShots(0), 1);
    EXPECT_FALSE(s.toolSoundOn());
    // Child 0 is the Dust object that the fixture put under each web; its particles start when the
    // web is finished.
    EXPECT_TRUE(f.webs[0]->child(0)->get<eng::ParticleSystem>()->isPlaying());
    // WebRemove opened the second web and showed its hint.
    EXPECT_TRUE(f.webs[1]->get<eng::BoxArea>()->enabled());
    EXPECT_TRUE(f.cm.web_Cleaner.indicator[1]->activeSelf());
    EXPECT_TRUE(f.webs[0]->get<game::WebClean>()->isFirst);
}

TEST(ContactFade, ThreeWebsFinishTheTaskAndALateTouchOfTheLastWebIsLoggedNotACrash) {
    Webs f;
    auto& s = f.s;
    // Each round relies on the one before it, since webs 1 and 2 become touchable only when the
    // previous web completes.
    for (int i = 0; i < 3; ++i) {
        s.put(f.cleaner, *f.webs[i]);
        s.wait(3 + kFrame);
        s.away(f.cleaner);
    }
    EXPECT_EQ(f.cm.web_Cleaner.Index, 3);
    EXPECT_EQ(f.cm.select_Task, CleaningTask::Shampoo);
    // The last web stays for a second after its fade; a touch now finds Index past the hints.
    ASSERT_TRUE(f.webs[2]->activeInHierarchy());
    // Makes sure the area is on, so that the late touch registers at all.
    f.webs[2]->get<eng::BoxArea>()->setEnabled(true);
    s.put(f.cleaner, *f.webs[2]);
    s.away(f.cleaner);
    EXPECT_TRUE(s.logged("web_Cleaner.indicator[3] is past the list's end"));
}

TEST(ContactFade, TheGirlsWebHintsComeBackOnlyForHerFirstTwoWebs) {
    Scene s;
    auto& g = s.girl();
    g.web_Cleaner.indicator = hints(s, "GirlWebHint", 3);
    auto& web = s.layer("Web", "Web", {0, 0});
    web.add<game::WebClean>().gcm = &g;
    auto& cleaner = s.tool("WebCleaner");
    // Tries both sides of the limit: at Index 1 the hint returns when the cleaner leaves, at Index
    // 2 it stays off. Index is set by hand because the contact is far too short to finish a fade
    // and raise it.
    for (int index : {1, 2}) {
        g.web_Cleaner.Index = index;
        // Switched off beforehand, so finding it on afterwards shows that this contact brought it
        // back.
        g.web_Cleaner.indicator[index]->SetActive(false);
        s.put(cleaner, web);
        s.away(cleaner);
        EXPECT_EQ(g.web_Cleaner.indicator[index]->activeSelf(), index < 2) << "Index " << index;
    }
}

// A foam blob under the shower, boy or girl.
TEST(ContactFade, AFoamBlobAddsItsShareToTheBarAndCountsOneWashedLayer) {
    struct Case {
        bool boy;
        float fill;
    };
    // The girl's share is half the boy's: starting from 0.5, one blob takes his bar to 0.5286 and
    // hers to 0.5143.
    for (const Case c : {Case{true, 0.0286f}, Case{false, 0.0143f}}) {
        SCOPED_TRACE(c.boy ? "boy" : "girl");
        Scene s;
        auto& bar = s.picture(s.object("Fill"), 1);
        // Starts half full so that adding the share can be told apart from setting the bar to it.
        bar.fillAmount = 0.5f;
        auto& foam = s.layer("Foam0", "Foam", {0, 0});
        auto& wash = foam.add<game::WashHair>();
        // Points at the counter of whichever manager this case uses, so the checks below serve
        // both.
        int* index = nullptr;
        if (c.boy) {
            s.boy().fillbar = &bar;
            wash.cm = &s.boy();
            index = &s.boy()._shower.Index;
        } else {
            s.girl().fillbar = &bar;
            wash.gcm = &s.girl();
            index = &s.girl()._shower.Index;
        }
        auto& towel = s.tool("Towel");
        s.put(towel, foam);  // only the shower rinses foam
        // More than the 3 s a blob needs, so a towel that could rinse foam would have counted it
        // by now.
        s.wait(4);
        s.away(towel);
        EXPECT_EQ(*index, 0);

        auto& shower = s.tool("Shower");
        s.put(shower, foam);
        s.wait(3 + kFrame);
        EXPECT_EQ(*index, 1);
        EXPECT_NEAR(bar.fillAmount, 0.5f + c.fill, 1e-6f);
        EXPECT_FALSE(s.drag(shower).isShadow);
        s.wait(1 + kFrame);
        EXPECT_FALSE(foam.activeSelf());  // FoamRemove hid it a second later
    }
}

// The drop needs 1 s of contact in total, and it does not matter which of the two tools supplies
// it. What differs is the side effects: the towel starts a sound and changes its own Position, the
// dryer does neither.
TEST(ContactFade, TowelAndDryerAdvanceTheSameDropButOnlyTheTowelSoundsAndStays) {
    Scene s;
    auto& cm = s.boy();
    auto& bar = s.picture(s.object("Fill"), 1);
    bar.fillAmount = 0;
    cm.fillbar = &bar;
    auto& drop = s.layer("Drop0", "WaterDrop", {0, 0});
    drop.add<game::WaterClean>().cm = &cm;
    cm._towel.removeable_Items.emplace_back(drop);
    auto& towel = s.tool("Towel");
    auto& dryer = s.tool("Hair_Dryer");
    s.drag(towel).Position = game::OnUpPosition::StartPosition;
    s.drag(dryer).Position = game::OnUpPosition::StartPosition;

    s.put(dryer, drop);
    EXPECT_FALSE(s.toolSoundOn());
    s.wait(0.5);
    s.away(dryer);
    // Still the value set above: a dryer contact leaves this setting alone, while the towel's
    // contact changes it a few lines down.
    EXPECT_EQ(s.drag(dryer).Position, game::OnUpPosition::StartPosition);
    s.put(towel, drop);
    EXPECT_TRUE(s.toolSoundIs(2));
    EXPECT_EQ(s.drag(towel).Position, game::OnUpPosition::CurrentPosition);
    EXPECT_TRUE(s.drag(towel).isShadow);  // the towel's shadow is left as it is
    s.wait(0.5);
    EXPECT_EQ(cm._towel.Index, 1);  // 0.5 s of dryer and 0.5 s of towel
    EXPECT_NEAR(bar.fillAmount, 0.1f, 1e-6f);
    EXPECT_FALSE(drop.activeSelf());  // WaterClean took the drop off at once
    EXPECT_FALSE(s.toolSoundOn());    // the drop's contact ended with it
}

// The boy's dust layer and his two hair pictures under the first shower.
struct Dust {
    Scene s;
    game::Customer_Manager& cm = s.boy();
    eng::GameObject& layer = s.layer("Dust", "Dust", {0, 0});
    // The two pictures run in opposite directions under the shower: hair0 starts opaque and ends
    // at 0, hair1 starts clear and ends at 1.
    eng::Picture& hair0 = s.picture(s.object("Hair0"), 1);
    eng::Picture& hair1 = s.picture(s.object("Hair1"), 0);
    eng::GameObject& shower = s.tool("Shower");

    Dust() {
        cm.select_Task = CleaningTask::Showering;
        cm.hair = {&hair0, &hair1};
        cm._shower.tool = &shower;
        cm._shower.tool_P = &shower.add<eng::ParticleSystem>();
        layer.add<game::DustClean>().cm = &cm;
    }
};

// One shower contact drives three fades at once: hair0, hair1 and the layer's own picture. They
// have to pause and resume together, and the layer's has to report last, because the first shower
// is finished only if both hair stages are already marked.
TEST(ContactFade, TheDustLayersThreeFadesEndAfterTwelveSecondsOfShowerInOrder) {
    Dust f;
    auto& s = f.s;
    f.cm._shower.Index = 35;  // every foam blob is washed: the dust layer finishes the shower
    s.put(f.shower, f.layer);
    EXPECT_TRUE(s.toolSoundIs(1));
    EXPECT_TRUE(f.cm._shower.tool_P->isPlaying());
    s.wait(6);
    s.away(f.shower);
    EXPECT_FALSE(s.toolSoundOn());
    EXPECT_FALSE(f.cm._shower.tool_P->isEmitting());
    // Recorded rather than compared with worked-out values: the test only needs all three to hold
    // still during the next 3 s.
    const float h0 = f.hair0.color.a, h1 = f.hair1.color.a, d = alphaOf(f.layer);
    s.wait(3);
    EXPECT_FLOAT_EQ(f.hair0.color.a, h0);  // all three paused
    EXPECT_FLOAT_EQ(f.hair1.color.a, h1);
    EXPECT_FLOAT_EQ(alphaOf(f.layer), d);

    s.put(f.shower, f.layer);
    // The two contacts add up to 12 s less three frames here, when no stage may be marked yet, and
    // to 12 s plus one frame after the next wait, when all three must be.
    s.wait(6 - 3 * kFrame);
    EXPECT_FALSE(f.cm.checkProgress[0]);
    EXPECT_FALSE(f.cm.checkProgress[2]);
    s.wait(4 * kFrame);
    EXPECT_TRUE(f.cm.checkProgress[0]);
    EXPECT_TRUE(f.cm.checkProgress[1]);
    EXPECT_TRUE(f.cm.checkProgress[2]);
    EXPECT_FLOAT_EQ(f.hair0.color.a, 0);
    EXPECT_FLOAT_EQ(f.hair1.color.a, 1);
    // The layer's completion came last: FoamRemove found both hair stages done and finished
    // the first shower, once.
    EXPECT_EQ(s.loggedCount("Showering is Complete!"), 1);
    // The flag goes false once the first shower is over; the next test clears it by hand to begin
    // in the second.
    EXPECT_FALSE(f.cm.showring[0]);
    EXPECT_FALSE(f.layer.get<eng::BoxArea>()->enabled());
}

TEST(ContactFade, OnlyTheDustLayerReportsItsFade) {
    Dust f;
    auto& s = f.s;
    f.cm.showring[0] = false;  // the second shower: every FoamRemove at 35 finishes it
    f.cm._shower.Index = 35;
    s.put(f.shower, f.layer);
    s.wait(12 + 2 * kFrame);
    // Had the hair fades called FoamRemove, the first of them would have finished the task
    // before the dust layer's stage was set.
    EXPECT_EQ(s.loggedCount("Showering is Complete!"), 1);
    EXPECT_TRUE(f.cm.checkProgress[2]);
}

// Combing advances by contact, not by time. Each touch moves both pictures by 0.1, so nine strokes
// leave them at about 0.9 and 0.1 and the tenth completes the task.
TEST(ContactFade, ACombContactIsOneStrokeAndTenStrokesFinishTheCombing) {
    Scene s;
    auto& cm = s.boy();
    cm.select_Task = CleaningTask::Comb;
    // The reverse of the shower: here entry 0 of hair fades in and entry 1 fades out, hence the
    // swapped starting alphas.
    auto& in = s.picture(s.object("Hair0"), 0);
    auto& out = s.picture(s.object("Hair1"), 1);
    cm.hair = {&in, &out};
    auto& dust = s.layer("Dust", "Dust", {0, 0});
    // The same script that handles the shower; which tool touches the layer decides whether it
    // fades over time or by strokes.
    dust.add<game::DustClean>().cm = &cm;
    auto& comb = s.tool("Comb");
    cm.comb_Tool = &comb;

    s.put(comb, dust);
    EXPECT_TRUE(s.toolSoundIs(4));
    s.wait(5);  // holding still: still one stroke
    s.away(comb);
    EXPECT_FALSE(s.toolSoundOn());
    EXPECT_NEAR(in.color.a, 0.1f, 1e-6f);
    EXPECT_NEAR(out.color.a, 0.9f, 1e-6f);
    for (int stroke = 2; stroke <= 9; ++stroke) {
        s.put(comb, dust);
        s.away(comb);
    }
    EXPECT_FALSE(cm.combing[0]);
    EXPECT_EQ(cm.select_Task, CleaningTask::Comb);
    s.put(comb, dust);
    // The tenth stroke counts as soon as the comb touches. The comb has not been taken away, yet
    // the task has moved on and the sound is already off.
    EXPECT_TRUE(cm.combing[0]);
    // Bounds instead of equality, because ten float steps of 0.1 need not land exactly on 1 or 0.
    EXPECT_GE(in.color.a, 1.0f);
    EXPECT_LE(out.color.a, 0.0f);
    EXPECT_FALSE(s.toolSoundOn());
    EXPECT_EQ(cm.select_Task, CleaningTask::Pimple_Exit);
}

TEST(ContactFade, TheGirlsCombFadesHerDriedHairOutInTenStrokes) {
    Scene s;
    auto& g = s.girl();
    g.select_Task = game::Girl_Cleaning_Task::Comb;
    auto& dried = s.picture(s.object("AfterDry"), 1);
    g.after_Dry_Hair = &dried;
    auto& dust = s.layer("Dust", "Dust", {0, 0});
    dust.add<game::DustClean>().gcm = &g;
    auto& comb = s.tool("Comb");
    g.comb_Tool = &comb;
    for (int stroke = 1; stroke <= 9; ++stroke) {
        s.put(comb, dust);
        s.away(comb);
    }
    // Nine strokes must not be enough; the flag may only turn with the tenth, which needs no lift
    // afterwards.
    EXPECT_FALSE(g.combing[0]);
    s.put(comb, dust);
    EXPECT_TRUE(g.combing[0]);
    EXPECT_NE(g.select_Task, game::Girl_Cleaning_Task::Comb);
}

TEST(ContactFade, AMaskPatchOnceTouchedIsSprayedToTheEndWithoutThePlayer) {
    Scene s;
    auto& cm = s.boy();
    cm.select_Task = CleaningTask::Face_Wash;
    auto& spray = s.tool("Spray");
    cm._spray.tool = &spray;
    auto& patch = s.layer("Mask0", "FaceMask", {0, 0});
    auto& inner = s.object("Patch", &patch);
    s.picture(inner, 1);
    auto& next = s.layer("Mask1", "FaceMask", {4, 0});
    // Closed by hand so that its being open at the end can only come from the first patch's
    // completion.
    next.get<eng::BoxArea>()->setEnabled(false);
    cm._spray.removeable_Items = {&patch, &next};
    auto& script = patch.add<game::RemoveMaskScript>();
    script.cm = &cm;
    // Where the spray must travel to after the touch, away from both the patch's centre and the
    // point of contact.
    auto& place = s.object("SprayPlace", nullptr, {0.5f, 1});
    script.sb_Pos = &place;
    auto& cap = s.object("Cap");
    auto& push = cap.add<eng::TweenPreset>();
    push.id = "Push";
    push.property = eng::TweenProperty::LocalPositionY;
    push.end = {-10, 0, 0};
    push.duration = 0.1f;
    // Only Push is handed to the script. PushOut sits on the same cap and has to start when the
    // spraying ends.
    auto& pushOut = cap.add<eng::TweenPreset>();
    pushOut.id = "PushOut";
    pushOut.property = eng::TweenProperty::LocalPositionY;
    pushOut.end = {0, 0, 0};
    pushOut.duration = 0.1f;
    script.cap_Anim = &push;
    auto& mist = s.object("Mist");
    mist.SetActive(false);
    script.drop_Anim = &mist.add<eng::TweenPreset>();
    s.w.step();

    // The only player action in this test; everything checked below runs on from this one contact.
    s.put(spray, patch);
    EXPECT_FALSE(s.drag(spray).enabled());  // out of the player's hand
    EXPECT_FALSE(patch.get<eng::BoxArea>()->enabled());
    s.wait(0.2 + 2 * kFrame);
    EXPECT_NEAR(spray.transform().position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(spray.transform().position().y, 1.0f, 1e-4f);
    EXPECT_TRUE(s.toolSoundIs(5));
    EXPECT_TRUE(mist.activeSelf());
    // Push lasts just 0.1 s, so it may already be over at this point; either state proves that it
    // was started.
    EXPECT_TRUE(push.isPlaying() || push.isComplete());
    s.wait(4.5);
    // About 4.7 s after the touch the patch is still not counted. The next wait brings it to about
    // 5.1 s, so the travel and the spraying together must end between the two.
    EXPECT_EQ(cm._spray.Index, 0);
    s.wait(0.4);
    EXPECT_EQ(cm._spray.Index, 1);
    EXPECT_FLOAT_EQ(inner.get<eng::Picture>()->color.a, 0);
    EXPECT_FALSE(s.toolSoundOn());
    EXPECT_FALSE(mist.activeSelf());
    EXPECT_TRUE(pushOut.isPlaying() || pushOut.isComplete());
    // MaskRemove gives the spray back for the next patch.
    EXPECT_TRUE(s.drag(spray).enabled());
    EXPECT_TRUE(next.get<eng::BoxArea>()->enabled());
}

TEST(ContactFade, ACreamDabIsCountedOnceHoweverOftenItIsRubbed) {
    Scene s;
    auto& cm = s.boy();
    cm.select_Task = CleaningTask::Face_Cream;
    std::vector<eng::GameObject*> dabs;
    for (int i = 0; i < 5; ++i) {
        auto& dab = s.layer("Dab" + std::to_string(i), "Cream", {3.0f * i, 0});
        dab.add<game::Shampoo_Bottel_Pos>().cm = &cm;
        cm._cream.removeable_Items.emplace_back(dab);
        dabs.push_back(&dab);
    }
    auto& brush = s.tool("Brush");
    s.put(brush, *dabs[0]);
    EXPECT_TRUE(s.toolSoundIs(4));
    s.wait(0.5 + 2 * kFrame);
    EXPECT_EQ(cm._cream.Index, 1);
    EXPECT_FALSE(s.toolSoundOn());
    EXPECT_FALSE(dabs[0]->get<eng::BoxArea>()->enabled());
    // With the first rub that makes seven finished rubs, more than the five dabs there are. If
    // repeats counted, Index would have passed 5 and creambool[0] would be set.
    for (int again = 0; again < 6; ++again) {
        s.away(brush);
        s.put(brush, *dabs[0]);
        s.wait(0.6);
    }
    EXPECT_EQ(cm._cream.Index, 1);
    EXPECT_FALSE(cm.creambool[0]);
    // The other four dabs bring Index from 1 to 5. The brush goes straight from one to the next,
    // with no lift between them.
    for (int i = 1; i < 5; ++i) {
        s.put(brush, *dabs[i]);
        s.wait(0.5 + 2 * kFrame);
    }
    EXPECT_EQ(cm._cream.Index, 5);
    EXPECT_TRUE(cm.creambool[0]);  // every dab worked in
}

TEST(ContactFade, TheDryerBringsTheGirlsDriedHairInOverEightSecondsWithoutTellingTheManager) {
    Scene s;
    auto& g = s.girl();
    g.select_Task = game::Girl_Cleaning_Task::Drying;
    auto& dried = s.picture(s.object("AfterDry"), 0);
    g.after_Dry_Hair = &dried;
    auto& hair = s.layer("WetHair", "Hair", {0, 0});
    auto& steam = s.object("Steam", &hair);
    steam.SetActive(false);
    hair.add<game::HairDryScript>().gcm = &g;
    auto& dryer = s.tool("Hair_Dryer");

    s.put(dryer, hair);
    EXPECT_TRUE(steam.activeSelf());
    s.wait(3);
    s.away(dryer);
    EXPECT_FALSE(steam.activeSelf());
    EXPECT_TRUE(s.toolSoundIs(3));  // taking the dryer off does not stop its sound
    const float paused = dried.color.a;
    // The fade takes 8 s in all, so 3 s of drying give 3/8 = 0.375. The remaining 5 s come from
    // the second contact.
    EXPECT_NEAR(paused, 3.0f / 8.0f, 0.01f);
    s.wait(1);
    EXPECT_FLOAT_EQ(dried.color.a, paused);
    s.put(dryer, hair);
    s.wait(5 + 2 * kFrame);
    EXPECT_FLOAT_EQ(dried.color.a, 1);
    EXPECT_FALSE(s.toolSoundOn());
    EXPECT_EQ(g.select_Task, game::Girl_Cleaning_Task::Drying);
    EXPECT_FALSE(s.logged("is Complete!"));
}

TEST(ContactFade, AToolWithoutADragComponentIsLoggedAndTheWebStillFades) {
    Webs f;
    auto& s = f.s;
    auto& bare = s.object("BareStick", nullptr, kAway);
    // It has the body and the area that a contact needs but no drag component, so only the step
    // that changes the tool's drag settings has nothing to work on.
    bare.add<eng::MovingBody>();
    bare.add<eng::BoxArea>(eng::Vec2{1, 1});
    s.put(bare, *f.webs[0]);
    s.wait(3 + kFrame);
    EXPECT_TRUE(s.logged("has no MyDragScript"));
    EXPECT_EQ(f.cm.web_Cleaner.Index, 1);
}

}  // namespace
