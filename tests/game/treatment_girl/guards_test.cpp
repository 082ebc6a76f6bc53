// A missing reference or an entry past a list's end is written to the debug log and that
// step is skipped; the rest of the handler still runs.
#include <functional>
#include <string>
#include <vector>

#include "support/game/girl_scene.h"

namespace {

using namespace girltest;
using game::Girl_Cleaning_Task;
using game::Girl_Customer_Manager;
using T = Girl_Cleaning_Task;

// Breaks one reference or list of a fresh girl scene at a time, runs the handler that needs it,
// and checks both the log line and the work that should go on regardless. Each row of the table
// carries its own damage and handler call in act, the expected text in line, and optionally a
// check of the later steps in still. The loop at the end builds the scene, runs act, searches the
// log and then runs still. The manager and scene are shared only within a row, so act may damage
// them freely.
struct Case {
    const char* label;
    std::function<void(GirlWorld&, Girl_Customer_Manager&)> act;
    const char* line;  // after "Girl_Customer_Manager: "
    std::function<void(GirlWorld&, Girl_Customer_Manager&)> still = {};
};

TEST(GirlGuards, MissingReferencesAndShortListsAreLoggedAndSkipped) {
    const std::vector<Case> cases = {
        {"shower tool gone",
         [](GirlWorld& g, Girl_Customer_Manager& m) {
             m.select_Task = T::Showering;
             m.showring[0] = false;
             m._shower.tool = nullptr;
             // The count must equal the number of layers for the shower to finish, and showring[0]
             // is cleared above so that the dust layer is not waited for. Only a finishing call
             // gets as far as the tool step.
             m._shower.Index = static_cast<int>(m._shower.removeable_Items.size());
             m.FoamRemove(obj(g.w, "Foam0"));
         },
         "_shower.tool is missing, skipped",
         [](GirlWorld&, Girl_Customer_Manager& m) { EXPECT_EQ(m.select_Task, T::Hair_Cleaning); }},
        {"towel gone on the face pass",
         [](GirlWorld& g, Girl_Customer_Manager& m) {
             m.select_Task = T::Face_Clean;
             m.cleaning[1] = false;
             m._towel.tool = nullptr;
             // Five is the last face drop, and cleaning[1] = false selects the face pass. The task
             // completes a second after that drop, so the 1.1 s wait is needed before completions
             // are counted.
             m._towel.Index = 5;
             m.WaterClean(obj(g.w, "FaceDrop0"));
             g.wait(1.1);
         },
         "_towel.tool is missing, skipped",
         [](GirlWorld& g, Girl_Customer_Manager&) {
             EXPECT_EQ(completions(g.w, "Face_Clean"), 1);
         }},
        {"no tweezers passed",
         [](GirlWorld& g, Girl_Customer_Manager& m) {
             g.run(m.Twing_Leaf_Active(nullptr));
             // The leaf task shows its loaded tweezers 2.5 s after the pick, so 2.6 s lets the
             // routine pass the step that needed the tweezers.
             g.wait(2.6);
         },
         "the tweezers of Twing_Leaf_Active is missing, skipped",
         [](GirlWorld& g, Girl_Customer_Manager&) {
             EXPECT_TRUE(obj(g.w, "TwizzerLoaded0").activeSelf());
         }},
        {"dandruff hint gone",
         [](GirlWorld&, Girl_Customer_Manager& m) {
             m.dandruff_Ind = nullptr;
             m.OnClickDandruff();
         },
         "dandruff_Ind is missing, skipped",
         [](GirlWorld& g, Girl_Customer_Manager&) {
             EXPECT_TRUE(obj(g.w, "DandruffPanel").activeSelf());
         }},
        {"no hand frames",
         [](GirlWorld& g, Girl_Customer_Manager& m) {
             m.hand_Sprite.clear();
             m.HandAnim();
             g.wait(1.0);
         },
         "hand_Sprite[0] is missing, skipped"},
        {"cotton gone after the last squeeze",
         [](GirlWorld& g, Girl_Customer_Manager& m) {
             m.cotton = nullptr;
             // With the count at 7 the next squeeze is the eighth, the one that brings in the
             // cotton about 0.6 s later.
             m._pimple_Remover.Index = 7;
             g.run(m.Pimple_Exit());
             g.wait(0.7);
         },
         "cotton is missing, skipped",
         [](GirlWorld& g, Girl_Customer_Manager&) {
             EXPECT_TRUE(obj(g.w, "CottonInd").activeSelf());
         }},
        {"no zoom animator",
         [](GirlWorld& g, Girl_Customer_Manager& m) {
             m.zoom_Anim = nullptr;
             m.select_Task = T::Face_Clean;
             m.Next_Tool_Active();
             g.wait(0.3);
         },
         "zoom_Anim is missing, skipped",
         [](GirlWorld&, Girl_Customer_Manager& m) { EXPECT_FALSE(m.isZoomOut); }},
        {"a mask patch past the list's end",
         [](GirlWorld&, Girl_Customer_Manager& m) {
             m._spray.removeable_Items.resize(1);
             // One patch is left at index 0 while the count asks for index 1, so the lookup falls
             // exactly one past the end.
             m._spray.Index = 1;
             m.MaskRemove(*m._spray.removeable_Items[0].get());
         },
         "_spray.removeable_Items[1] is missing, skipped",
         [](GirlWorld& g, Girl_Customer_Manager&) { EXPECT_TRUE(drag(g.w, "Spray").enabled()); }},
        {"a web hint past the list's end",
         [](GirlWorld& g, Girl_Customer_Manager& m) {
             m.web_Cleaner.indicator.resize(1);
             m.web_Cleaner.Index = 1;
             m.WebRemove(obj(g.w, "Web0"));
         },
         "web_Cleaner.indicator[1] is missing, skipped",
         [](GirlWorld& g, Girl_Customer_Manager&) { EXPECT_TRUE(boxOn(g.w, "Web1")); }},
        {"the dried hair gone when styling starts",
         [](GirlWorld& g, Girl_Customer_Manager& m) {
             m.after_Dry_Hair = nullptr;
             m.select_Task = T::Face_Clean;
             m.Next_Tool_Active();
             // Styling starts about a second after the face task is finished, hence 1.1 s before
             // the new task is checked.
             g.wait(1.1);
         },
         "after_Dry_Hair is missing, skipped",
         [](GirlWorld& g, Girl_Customer_Manager& m) {
             EXPECT_EQ(m.select_Task, T::Hair_Styling);
             EXPECT_TRUE(drag(g.w, "Curler").enabled());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new world per row keeps a cleared pointer or shortened list from leaking into the next
        // row, and keeps an earlier row's log line from satisfying this one.
        GirlWorld g;
        c.act(g, *g.gcm);
        EXPECT_TRUE(g.w.log().contains(std::string("Girl_Customer_Manager: ") + c.line));
        // The hand frames row gives no still, and calling an empty std::function would throw.
        if (c.still) c.still(g, *g.gcm);
    }
}

}  // namespace
