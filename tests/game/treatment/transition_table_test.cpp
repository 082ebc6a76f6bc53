// Every row of the boy's transition table, performed by Next_Tool_Active on a fresh scene.
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/picture.h"
#include "support/game/boy_scene.h"

namespace {

using namespace boytest;
using game::CleaningTask;
using game::Customer_Manager;
using T = CleaningTask;

// Folds the manager's two zoom flags into one expected value, so a row cannot ask for both at
// once.
enum class Zoom { None, In, Out };

// One row is a case and its expected result. The finished task, marker and cleaning0 are set
// before the call; the fields from next onwards say what must hold after it. Tools are split in
// two because some transitions set Animbool without enabling the drag component.
struct Row {
    const char* label;
    T finished;
    // Together with cleaning0 this selects between rows that finish the same task: after the first
    // shower the marker changes the panels, after the comb it changes the next task.
    bool marker;
    bool cleaning0;
    T next;
    const char* tool;                                 // Animbool set and drag component enabled
    const char* animboolOnly;                         // Animbool set, enabled state left as it was
    std::vector<const char*> opened;                  // trigger area switched on by the row
    std::vector<const char*> activated;               // inactive before, active after
    std::vector<const char*> deactivated;             // active before, inactive after
    std::vector<std::pair<int, const char*>> panels;  // (tool_Table index, preset restarted)
    bool isad;
    Zoom zoom;
    // Extra checks that fit no column. Empty in rows without any, so it is tested before it is
    // called.
    std::function<void(eng::World&, Customer_Manager&)> also = {};
};

const std::vector<const char*> kFoam = {"Foam0", "Foam1", "Foam2", "Foam3", "Foam4"};
// Takes the first list by value, so the shared foam list is copied and not extended.
std::vector<const char*> plus(std::vector<const char*> a, const std::vector<const char*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<const char*> names(const char* prefix, int n) {
    static std::vector<std::string> store;  // keeps the strings alive for the table
    std::vector<const char*> out;
    // Reserved up front because the table keeps raw pointers into these strings. If the vector
    // grew and moved them, the characters of short strings would move too and the pointers would
    // dangle. The rows ask for 30 names in all, far below 512.
    store.reserve(512);
    for (int i = 0; i < n; ++i) {
        store.push_back(prefix + std::to_string(i));
        out.push_back(store.back().c_str());
    }
    return out;
}

// Built on first use and kept for the whole run, so both tests below read the same rows and the
// name pointers stay valid.
const std::vector<Row>& rows() {
    // clang-format off
    static const std::vector<Row> kRows = {
        {"twigs, marker", T::Twing_Leaf_Clean, true, true, T::Web_Clean, "WebCleaner", nullptr,
         {"Web0"}, {"WebHint0"}, {}, {}, true, Zoom::None},
        {"twigs", T::Twing_Leaf_Clean, false, true, T::Web_Clean, "WebCleaner", nullptr,
         {"Web0"}, {"WebHint0"}, {}, {}, true, Zoom::None},
        {"webs", T::Web_Clean, false, true, T::Shampoo, "Shampoo_Bottel", nullptr,
         {"ShampooSpot0"}, {"ShampooHint0"}, {}, {}, false, Zoom::None},
        {"shampoo", T::Shampoo, false, true, T::Showering, "Shower", nullptr,
         plus(kFoam, {"DustLayer"}), {}, {}, {}, true, Zoom::None,
         [](eng::World&, Customer_Manager& cm) { EXPECT_FALSE(cm.shampooAnim->enabled()); }},
        {"first shower, marker", T::Showering, true, true, T::Hair_Cleaning, "Towel", nullptr,
         names("HairDrop", 10), {"Panel2", "EmptyBar"}, {}, {{2, "1stMove"}, {1, "2ndMove"}},
         false, Zoom::None,
         [](eng::World&, Customer_Manager& cm) { EXPECT_EQ(cm.fillbar->fillAmount, 0); }},
        {"first shower", T::Showering, false, true, T::Hair_Cleaning, "Towel", nullptr,
         names("HairDrop", 10), {"Panel1", "EmptyBar"}, {}, {{1, "1stMove"}, {0, "1stMove"}},
         false, Zoom::None,
         [](eng::World&, Customer_Manager& cm) { EXPECT_EQ(cm.fillbar->fillAmount, 0); }},
        {"second shower", T::Showering, false, false, T::Drying, "Hair_Dryer", nullptr,
         {"WetHair0", "WetHair1"}, {}, {"EmptyBar"}, {}, false, Zoom::None,
         [](eng::World&, Customer_Manager& cm) { EXPECT_EQ(cm.fillbar->fillAmount, 0); }},
        {"hair towel", T::Hair_Cleaning, false, true, T::Dandruff_Removing, "Dandruff_Twizzer",
         nullptr, {}, {"DandruffButton"}, {}, {}, true, Zoom::None,
         [](eng::World&, Customer_Manager& cm) { EXPECT_FALSE(cm.cleaning[0]); }},
        {"dandruff", T::Dandruff_Removing, false, false, T::LiceKilling, "AntiLice_Bottel", nullptr,
         {"AntiLiceSpot0"}, plus({"AntiLiceHint0"}, kFoam), {}, {}, false, Zoom::None},
        {"lice", T::LiceKilling, false, false, T::Showering, "Shower", nullptr,
         plus(kFoam, {"Lice0", "Lice1", "Lice2", "DustLayer"}), {"Shower"}, {}, {}, true,
         Zoom::None,
         [](eng::World& w, Customer_Manager& cm) {
             // The second shower starts from the lice task, so the tool must be active again and
             // play its entry, which the row after the shampoo does not ask for.
             EXPECT_FALSE(cm.shampooAnim->enabled());
             EXPECT_TRUE(presetPlaying(w, "Shower", "In"));
         }},
        {"drying, marker", T::Drying, true, false, T::Comb, nullptr, "Comb", {"DustLayer"},
         {"Panel3"}, {}, {{2, "2ndMove"}, {3, "1stMove"}}, false, Zoom::None},
        {"drying", T::Drying, false, false, T::Comb, nullptr, "Comb", {"DustLayer"}, {"Panel2"},
         {}, {{1, "2ndMove"}, {2, "1stMove"}}, false, Zoom::None},
        {"comb, marker", T::Comb, true, false, T::Trimming, "Trimmer", nullptr, {"Beard"}, {}, {},
         {}, true, Zoom::None},
        {"comb", T::Comb, false, false, T::Pimple_Exit, nullptr, "PimpleRemover", {"Pimple0"},
         {"PimpleHint0", "Panel3"}, {}, {{2, "2ndMove"}, {3, "1stMove"}}, true, Zoom::In},
        {"squeezing", T::Pimple_Exit, false, false, T::Pimple_Removing, "Laser", nullptr,
         {"Pimple0"}, {"PimpleHint0"}, {}, {}, false, Zoom::None,
         [](eng::World&, Customer_Manager& cm) {
             // Before the laser starts, no pimple may still be animated, not just the first one
             // that opens.
             for (auto& p : cm._pimple_Remover.removeable_Items)
                 EXPECT_FALSE(p->get<eng::Animator>()->enabled());
         }},
        {"laser, marker", T::Pimple_Removing, true, true, T::Twing_Leaf_Clean, "Twizzer", nullptr,
         {"Twig0"}, {"TwigHint0"}, {}, {}, true, Zoom::Out},
        {"laser", T::Pimple_Removing, false, false, T::Trimming, "Trimmer", nullptr, {"Beard"}, {},
         {}, {}, true, Zoom::Out},
        {"face cream", T::Face_Cream, false, false, T::Face_Wash, "Spray", nullptr, {"MaskPatch0"},
         {"MaskPatch0", "MaskPatch1"}, {"ScratchCard"}, {}, false, Zoom::None,
         [](eng::World& w, Customer_Manager&) { EXPECT_FALSE(areaOn(w, "MaskPatch1")); }},
        {"face wash", T::Face_Wash, false, false, T::Face_Clean, "Towel", nullptr,
         names("FaceDrop", 5), names("FaceDrop", 5), {}, {}, true, Zoom::None,
         [](eng::World& w, Customer_Manager&) { EXPECT_TRUE(presetPlaying(w, "Towel", "In")); }},
        {"face drops", T::Face_Clean, false, false, T::Hair_Coloring, nullptr, nullptr, {},
         {"ItemScroller"}, {}, {}, false, Zoom::Out,
         [](eng::World& w, Customer_Manager& cm) {
             // The makeover has no tool to enable; its item strip comes in instead, and the bar
             // must be empty.
             EXPECT_TRUE(presetPlaying(w, "ItemScroller", "In"));
             EXPECT_EQ(cm.fillbar->fillAmount, 0);
         }},
        {"trimming", T::Trimming, false, false, T::Shaving_Cream, "Shaving_Cream_Bottel", nullptr,
         {}, {"ShavingCream", "Panel4"}, {}, {{3, "2ndMove"}, {4, "1stMove"}}, false, Zoom::None},
        {"shaving cream", T::Shaving_Cream, false, false, T::Shaving, "Razor", nullptr, {"Injury"},
         {"ShavingCream1"}, {"ShavingCream", "TrimmingLayer"}, {}, true, Zoom::None,
         [](eng::World& w, Customer_Manager&) {
             EXPECT_TRUE(drag(w, "Shaving_Cream_Bottel").offDraf);  // sent away
         }},
        {"shaving", T::Shaving, false, false, T::Injury, "RashCream", nullptr, {}, {"Rash"}, {},
         {}, false, Zoom::None},
        {"injury", T::Injury, false, false, T::Face_Cream, "Cream", nullptr, {"CreamDab0"},
         {"CreamHint0", "Panel5"}, {}, {{4, "2ndMove"}, {5, "1stMove"}}, true, Zoom::None},
        {"makeover", T::Hair_Coloring, false, false, T::Hair_Coloring, nullptr, nullptr, {}, {}, {},
         {}, false, Zoom::None},
    };
    // clang-format on
    return kRows;
}

TEST(BoyTransitionTable, EveryRowSetsTaskToolItemsPanelsAdFlagAndZoom) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.label);
        // A fresh scene per row keeps one transition from preparing or hiding the result of
        // another.
        BoyWorld b({.marker = row.marker});
        auto& cm = *b.cm;
        auto& w = b.w;
        cm.select_Task = row.finished;
        cm.cleaning[0] = row.cleaning0;
        // Cleared first, so a true value after the call can only come from the transition.
        cm.isad = false;
        // An area that was already open would make the check after the call pass for nothing.
        for (const char* name : row.opened) EXPECT_FALSE(areaOn(w, name)) << name << " open before";
        // Start from the opposite of what the row must leave (washed layers are hidden, a
        // sent-away tool may be hidden, the trimming row showed the shaving cream ...).
        for (const char* name : row.activated) obj(w, name).SetActive(false);
        // Switched on even if it was already hidden, so that the call has something to switch off.
        for (const char* name : row.deactivated) obj(w, name).SetActive(true);
        // Read before the call, since for these tools the rule is that enabled does not change,
        // whatever it was.
        const bool animboolOnlyWasEnabled = row.animboolOnly && drag(w, row.animboolOnly).enabled();
        if (row.tool) {
            EXPECT_FALSE(drag(w, row.tool).enabled());
            // The drag component must start disabled and the flag false, so that both can be seen
            // to change.
            drag(w, row.tool).Animbool = false;
        }

        cm.Next_Tool_Active();

        EXPECT_EQ(cm.select_Task, row.next);
        if (row.tool) {
            EXPECT_TRUE(drag(w, row.tool).Animbool);
            EXPECT_TRUE(drag(w, row.tool).enabled());
        }
        if (row.animboolOnly) {
            EXPECT_TRUE(drag(w, row.animboolOnly).Animbool);
            // Catches a transition that sets the flag and also enables the tool too early.
            EXPECT_EQ(drag(w, row.animboolOnly).enabled(), animboolOnlyWasEnabled);
        }
        for (const char* name : row.opened) EXPECT_TRUE(areaOn(w, name)) << name << " not opened";
        for (const char* name : row.activated)
            EXPECT_TRUE(obj(w, name).activeSelf()) << name << " not activated";
        for (const char* name : row.deactivated)
            EXPECT_FALSE(obj(w, name).activeSelf()) << name << " not deactivated";
        // All six panels are checked with both presets, twelve checks a row, so a panel that moves
        // without being listed fails as surely as one that stays still.
        for (int p = 0; p < 6; ++p)
            for (const char* id : {"1stMove", "2ndMove"}) {
                // False unless the row names this pair. For the unmarked first shower only panel 1
                // and panel 0 with 1stMove turn true, and the other ten must not play.
                bool expected = false;
                for (const auto& [n, pid] : row.panels)
                    if (n == p && std::string(pid) == id) expected = true;
                EXPECT_EQ(presetPlaying(w, "Panel" + std::to_string(p), id), expected)
                    << "panel " << p << " " << id;
            }
        EXPECT_EQ(cm.isad, row.isad);
        // Both flags are compared in each row, so a zoom in the wrong direction fails twice and
        // Zoom::None demands that neither is set.
        EXPECT_EQ(cm.isZoomIn, row.zoom == Zoom::In);
        EXPECT_EQ(cm.isZoomOut, row.zoom == Zoom::Out);
        // The same for all rows: no transition may leave the skip flag on.
        EXPECT_FALSE(cm.isSkip);
        if (row.also) row.also(w, cm);
    }
}

// The rows above list only the combinations played in the order of tasks. This asks the data table
// for all 19 task values with both marker and both cleaning values, 76 lookups, so that an unusual
// mix of flags still finds a transition.
TEST(BoyTransitionTable, EveryTaskHasARowAndTheDataTableAgreesWithTheRowsAbove) {
    for (int t = 0; t <= 18; ++t)
        for (const bool marker : {false, true})
            for (const bool c0 : {false, true})
                EXPECT_NE(game::findBoyTransition(static_cast<T>(t), marker, c0), nullptr)
                    << game::cleaningTaskName(static_cast<T>(t));
    // The second half compares next and isad with the hand-written rows, so an edit to only one of
    // the two tables is noticed.
    for (const Row& row : rows()) {
        const auto* t = game::findBoyTransition(row.finished, row.marker, row.cleaning0);
        // Ends the test on a missing entry, because the lines below read through the pointer.
        ASSERT_NE(t, nullptr) << row.label;
        EXPECT_EQ(t->next, row.next) << row.label;
        EXPECT_EQ(t->isad, row.isad) << row.label;
    }
}

}  // namespace
