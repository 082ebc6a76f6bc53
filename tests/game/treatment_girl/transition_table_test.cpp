// Every row of the girl's transition table, performed by Next_Tool_Active on a fresh scene,
// with and without the third customer's marker.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/picture.h"
#include "engine/ui/scroll_rect.h"
#include "game/makeover/girl_item_selection.h"
#include "support/game/girl_scene.h"

namespace {

using namespace girltest;
using game::Girl_Cleaning_Task;
using game::Girl_Customer_Manager;
using T = Girl_Cleaning_Task;

// The zoom request expected straight after the completion. None is a real expectation too: both
// isZoomIn and isZoomOut must then be false.
enum class Zoom { None, In, Out };
// The scenes a row is performed in. A Both row runs twice, each time in a new scene; Only and
// Without split a completion whose result depends on the marker, such as the comb, which leads to
// Face_Masking with it and to Pimple_Exit without it.
enum class Markers { Both, Only, Without };

using Hook = std::function<void(eng::World&, Girl_Customer_Manager&)>;

// One completion and what it must leave behind. The task finished, markers, cleaning0 and the
// before hook describe the start; the remaining fields are expectations. An object missing from
// the area and activation lists is simply not checked, so a side effect on it goes unnoticed
// unless the after hook looks for it. The panels list is stricter, see there.
struct Row {
    const char* label;
    T finished;
    Markers markers;
    // Put into gcm.cleaning[0] before the completion. It tells the two showers apart: Showering
    // with true leads to Hair_Cleaning, with false to Drying. The cutting row starts with true and
    // expects it cleared, which is what sends the later shower down the other branch.
    bool cleaning0;
    T next;
    // Null when the row hands over no tool; the tool checks are then skipped.
    const char* tool;                                 // Animbool set and drag component enabled
    const char* animboolOnly;                         // Animbool set, enabled state left as it was
    // Each name here and in closed must belong to an object with a BoxArea, since the test
    // dereferences the component without a check.
    std::vector<std::string> opened;                  // box area switched on by the row
    std::vector<std::string> openedPoly;              // polygon area switched on by the row
    std::vector<std::string> closed;                  // box area switched off by the row
    std::vector<std::string> activated;               // inactive before, active after
    std::vector<std::string> deactivated;             // active before, inactive after
    // Complete for all five panels: a preset that is not listed must not be playing, so an empty
    // list means that no panel moves.
    std::vector<std::pair<int, const char*>> panels;  // (tool_Table index, preset restarted)
    bool isad;
    Zoom zoom;
    // Runs after the common start values are set but before the listed areas and objects are put
    // in their opposite state, so it cannot override the lists.
    Hook before = {};
    // Runs after the table's own checks, for expectations that the fields cannot express, such as
    // an area that must stay off or a preset on something other than a panel.
    Hook after = {};
};

// Numbers from zero: names("Foam", 5) gives Foam0 to Foam4.
std::vector<std::string> names(const std::string& prefix, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}
// Takes the first list by value, so appending to it leaves the caller's list, kFoam for instance,
// as it was.
std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Must be ready before rows() copies it. It is, because rows() builds its table on the first call,
// from inside a test, when the globals above have been initialised.
const std::vector<std::string> kFoam = names("Foam", 5);

// The dust layer's area: polygon with the marker, box without.
bool dustArea(eng::World& w, Girl_Customer_Manager& gcm) {
    return gcm.hasMarker() ? polygonOn(w, "DustLayer") : boxOn(w, "DustLayer");
}
// Has to choose the area by the same test as dustArea; otherwise the shower rows would switch on
// one area and then check the other.
void setDustArea(eng::World& w, Girl_Customer_Manager& gcm, bool on) {
    auto& o = obj(w, "DustLayer");
    if (gcm.hasMarker())
        o.get<eng::PolygonArea>()->setEnabled(on);
    else
        o.get<eng::BoxArea>()->setEnabled(on);
}
// Shared by the two rows that lead into a shower. With the marker the polygon must be on and the
// box off, without it the reverse.
Hook dustOpened = [](eng::World& w, Girl_Customer_Manager& gcm) {
    EXPECT_TRUE(dustArea(w, gcm));
    // the other area of the dust layer is left alone
    EXPECT_FALSE(gcm.hasMarker() ? boxOn(w, "DustLayer") : polygonOn(w, "DustLayer"));
};
// Switches the area on first, so that finding it off afterwards shows that the completion closed
// it.
Hook dustOnBefore = [](eng::World& w, Girl_Customer_Manager& gcm) { setDustArea(w, gcm, true); };
// The bar was set to 0.6 before the completion, so a zero here can only come from a reset.
Hook dustClosedFillZero = [](eng::World& w, Girl_Customer_Manager& gcm) {
    EXPECT_FALSE(dustArea(w, gcm));
    EXPECT_EQ(gcm.fillbar->fillAmount, 0);
};

// Built once and shared by reference. The rows are initialised by position, so an unused list in
// the middle still needs its empty braces; only the two hooks at the end may be left out, and a
// row with just an after hook needs empty braces for before. A new field in Row must go in the
// same place in every entry here.
const std::vector<Row>& rows() {
    static const std::vector<Row> kRows = {
        {"twigs",
         T::Twing_Leaf_Clean,
         Markers::Both,
         true,
         T::Web_Clean,
         "WebCleaner",
         nullptr,
         {"Web0"},
         {},
         {},
         {"WebHint0"},
         {},
         {},
         true,
         Zoom::None},
        {"webs",
         T::Web_Clean,
         Markers::Both,
         true,
         T::Shampoo,
         "Shampoo_Bottel",
         nullptr,
         {"ShampooSpot0"},
         {},
         {},
         {"ShampooHint0"},
         {},
         {},
         false,
         Zoom::None},
        {"shampoo",
         T::Shampoo,
         Markers::Both,
         true,
         T::Showering,
         "Shower",
         nullptr,
         kFoam,
         {},
         {},
         {},
         {},
         {},
         true,
         Zoom::None,
         {},
         [](eng::World& w, Girl_Customer_Manager& gcm) {
             // The dust layer cannot stand in the opened list, because this row serves scenes with
             // and without the marker and each opens a different area. The hook asks the manager
             // which one applies.
             EXPECT_FALSE(gcm.shampooAnim->enabled());
             dustOpened(w, gcm);
         }},
        {"first shower, marker",
         T::Showering,
         Markers::Only,
         true,
         T::Hair_Cleaning,
         "Towel",
         nullptr,
         names("HairDrop", 10),
         {},
         {},
         {"Panel2", "EmptyBar"},
         {},
         {{2, "1stMove"}, {1, "2ndMove"}},
         false,
         Zoom::None,
         dustOnBefore,
         dustClosedFillZero},
        {"first shower",
         T::Showering,
         Markers::Without,
         true,
         T::Hair_Cleaning,
         "Towel",
         nullptr,
         names("HairDrop", 10),
         {},
         {},
         {"Panel1", "EmptyBar"},
         {},
         {{1, "1stMove"}, {0, "1stMove"}},
         false,
         Zoom::None,
         dustOnBefore,
         dustClosedFillZero},
        {"second shower, marker",
         T::Showering,
         Markers::Only,
         false,
         T::Drying,
         "Hair_Dryer",
         nullptr,
         {"WetHair0", "WetHair1"},
         {},
         {},
         {"Panel3"},
         {"EmptyBar"},
         {{3, "1stMove"}, {2, "2ndMove"}},
         false,
         Zoom::None,
         dustOnBefore,
         dustClosedFillZero},
        {"second shower",
         T::Showering,
         Markers::Without,
         false,
         T::Drying,
         "Hair_Dryer",
         nullptr,
         {"WetHair0", "WetHair1"},
         {},
         {},
         {"Panel2"},
         {"EmptyBar"},
         {{2, "1stMove"}, {1, "2ndMove"}},
         false,
         Zoom::None,
         dustOnBefore,
         dustClosedFillZero},
        {"hair towel",
         T::Hair_Cleaning,
         Markers::Both,
         true,
         T::Hair_Cutting,
         "Scissor",
         nullptr,
         {},
         {"Rough_Hair"},
         {},
         {},
         {},
         {},
         true,
         Zoom::None},
        {"cutting",
         T::Hair_Cutting,
         Markers::Both,
         true,
         T::Dandruff_Removing,
         "Dandruff_Twizzer",
         nullptr,
         {},
         {},
         {},
         {"DandruffButton"},
         {},
         {},
         false,
         Zoom::None,
         {},
         [](eng::World&, Girl_Customer_Manager& gcm) { EXPECT_FALSE(gcm.cleaning[0]); }},
        {"dandruff",
         T::Dandruff_Removing,
         Markers::Both,
         false,
         T::LiceKilling,
         "AntiLice_Bottel",
         nullptr,
         {"AntiLiceSpot0"},
         {},
         {},
         plus({"AntiLiceHint0"}, kFoam),
         {},
         {},
         true,
         Zoom::None},
        {"lice",
         T::LiceKilling,
         Markers::Both,
         false,
         T::Showering,
         "Shower",
         nullptr,
         plus(kFoam, {"Lice0", "Lice1", "Lice2", "Hair0", "Hair1"}),
         {},
         {},
         {"Shower"},
         {},
         {},
         false,
         Zoom::None,
         {},
         [](eng::World& w, Girl_Customer_Manager& gcm) {
             // The second way into a shower. Beyond what the shampoo row checks, the Shower object
             // itself must be activated and its entrance preset started.
             EXPECT_FALSE(gcm.shampooAnim->enabled());
             EXPECT_TRUE(presetPlaying(w, "Shower", "In"));
             dustOpened(w, gcm);
         }},
        // Combing uses the dust layer's box area with the marker too.
        {"drying",
         T::Drying,
         Markers::Both,
         false,
         T::Comb,
         "Comb",
         nullptr,
         {"DustLayer"},
         {},
         {"Hair0", "Hair1"},
         {},
         {},
         {},
         true,
         Zoom::None,
         [](eng::World& w, Girl_Customer_Manager&) {
             for (const char* h : {"Hair0", "Hair1"})
                 obj(w, h).get<eng::BoxArea>()->setEnabled(true);
         },
         [](eng::World& w, Girl_Customer_Manager&) { EXPECT_FALSE(polygonOn(w, "DustLayer")); }},
        {"comb, marker",
         T::Comb,
         Markers::Only,
         false,
         T::Face_Masking,
         "Brush",
         nullptr,
         {},
         {},
         {},
         {"GreenScratchCard"},
         {},
         {},
         false,
         Zoom::In,
         {},
         [](eng::World& w, Girl_Customer_Manager&) {
             // The pot's entrance belongs to this route to the mask. The laser row without the
             // marker reaches the same task and expects the preset not to play.
             EXPECT_TRUE(presetPlaying(w, "GreenMaskPot", "In"));
         }},
        {"comb",
         T::Comb,
         Markers::Without,
         false,
         T::Pimple_Exit,
         nullptr,
         "PimpleRemover",
         {"Pimple0"},
         {},
         {},
         {"PimpleHint0", "Panel3"},
         {},
         {{2, "2ndMove"}, {3, "1stMove"}},
         false,
         Zoom::In},
        {"squeezing",
         T::Pimple_Exit,
         Markers::Both,
         false,
         T::Pimple_Removing,
         "Laser",
         nullptr,
         {"Pimple0"},
         {},
         {},
         {"PimpleHint0"},
         {},
         {},
         true,
         Zoom::None,
         {},
         [](eng::World&, Girl_Customer_Manager& gcm) {
             // All the pimples are checked, not just the one opened next, and each needs an
             // Animator because the pointer is used directly.
             for (auto& p : gcm._pimple_Remover.removeable_Items)
                 EXPECT_FALSE(p->get<eng::Animator>()->enabled());
         }},
        // The twig opened is the one at web_Cleaner.Index.
        {"laser, marker",
         T::Pimple_Removing,
         Markers::Only,
         true,
         T::Twing_Leaf_Clean,
         "Twizzer",
         nullptr,
         {"Twig1"},
         {},
         {},
         {"TwigHint1"},
         {},
         {},
         false,
         Zoom::Out,
         [](eng::World&, Girl_Customer_Manager& gcm) { gcm.web_Cleaner.Index = 1; },
         [](eng::World& w, Girl_Customer_Manager&) { EXPECT_FALSE(boxOn(w, "Twig0")); }},
        {"laser",
         T::Pimple_Removing,
         Markers::Without,
         false,
         T::Face_Masking,
         "Brush",
         nullptr,
         {},
         {},
         {},
         {"GreenScratchCard"},
         {},
         {},
         false,
         Zoom::None,
         {},
         [](eng::World& w, Girl_Customer_Manager&) {
             // In this order the comb row has already asked for the zoom in, so neither a zoom nor
             // the pot's entrance is expected here.
             EXPECT_FALSE(presetPlaying(w, "GreenMaskPot", "In"));
         }},
        {"face mask",
         T::Face_Masking,
         Markers::Both,
         false,
         T::Face_Wash,
         "Spray",
         nullptr,
         {"MaskPatch0"},
         {},
         {},
         {"MaskPatch0", "MaskPatch1", "Panel4"},
         {"GreenScratchCard"},
         {{4, "1stMove"}, {3, "2ndMove"}},
         true,
         Zoom::None,
         {},
         [](eng::World& w, Girl_Customer_Manager&) { EXPECT_FALSE(boxOn(w, "MaskPatch1")); }},
        {"face wash",
         T::Face_Wash,
         Markers::Both,
         false,
         T::Face_Clean,
         "Towel",
         nullptr,
         names("FaceDrop", 5),
         {},
         {},
         names("FaceDrop", 5),
         {},
         {},
         false,
         Zoom::None,
         {},
         [](eng::World& w, Girl_Customer_Manager&) {
             // The first shower also hands over to the Towel, but only here is its entrance preset
             // checked.
             EXPECT_TRUE(presetPlaying(w, "Towel", "In"));
         }},
        // The task stays Face_Clean for a second (WaitForZoomOut, tested with the sequencer).
        {"face drops",
         T::Face_Clean,
         Markers::Both,
         false,
         T::Face_Clean,
         nullptr,
         nullptr,
         {},
         {},
         {},
         {},
         {},
         {},
         true,
         Zoom::Out},
        {"styling",
         T::Hair_Styling,
         Markers::Both,
         false,
         T::Hair_Coloring,
         nullptr,
         nullptr,
         {},
         {},
         {},
         {"Content0"},
         {},
         {},
         false,
         Zoom::None,
         {},
         [](eng::World& w, Girl_Customer_Manager& gcm) {
             EXPECT_TRUE(presetPlaying(w, "ItemScroller", "In"));
             // Compares addresses: the scroller must hold the very object that the activated list
             // checks, not merely one that is active.
             EXPECT_EQ(gcm.GIS->itemScroller->content.get(), &obj(w, "Content0"));
         }},
        {"colouring",
         T::Hair_Coloring,
         Markers::Both,
         false,
         T::Hair_Coloring,
         nullptr,
         nullptr,
         {},
         {},
         {},
         {},
         {},
         {},
         false,
         Zoom::None},
        {"hair selection",
         T::Hair_Selection,
         Markers::Both,
         false,
         T::Hair_Selection,
         nullptr,
         nullptr,
         {},
         {},
         {},
         {},
         {},
         {},
         false,
         Zoom::None},
    };
    return kRows;
}

// Performs each row once for every marker state it allows, in a new scene each time. The start is
// arranged so that the expected result is not already there, Next_Tool_Active is called once, and
// everything is checked without letting time pass. Effects that come after a wait therefore stay
// out of the table: the face drops row expects the task to be Face_Clean still.
TEST(GirlTransitionTable, EveryRowSetsTaskToolItemsPanelsAdFlagAndZoom) {
    for (const Row& row : rows()) {
        for (const bool marker : {false, true}) {
            if (row.markers == Markers::Only && !marker) continue;
            if (row.markers == Markers::Without && marker) continue;
            SCOPED_TRACE(std::string(row.label) + (marker ? " (marker)" : " (no marker)"));
            GirlWorld g({.marker = marker});
            auto& gcm = *g.gcm;
            auto& w = g.w;
            gcm.select_Task = row.finished;
            gcm.cleaning[0] = row.cleaning0;
            // Cleared so that a true afterwards comes from this completion.
            gcm.isad = false;
            gcm.fillbar->fillAmount = 0.6f;
            // In the laser row with the marker this sets web_Cleaner.Index to 1, and the row then
            // expects Twig1 to open and Twig0 to stay shut.
            if (row.before) row.before(w, gcm);
            // Start from the opposite of what the row must leave.
            for (const auto& n : row.opened) obj(w, n).get<eng::BoxArea>()->setEnabled(false);
            for (const auto& n : row.openedPoly)
                obj(w, n).get<eng::PolygonArea>()->setEnabled(false);
            for (const auto& n : row.closed) obj(w, n).get<eng::BoxArea>()->setEnabled(true);
            for (const auto& n : row.activated) obj(w, n).SetActive(false);
            for (const auto& n : row.deactivated) obj(w, n).SetActive(true);
            // Read after the whole set-up and just before the call, so the later comparison sees
            // only what the call changed. The null test comes first because most rows name no such
            // tool.
            const bool animboolOnlyWasEnabled =
                row.animboolOnly && drag(w, row.animboolOnly).enabled();
            // Both flags are cleared so that each has to be set by the call itself.
            if (row.tool) {
                drag(w, row.tool).setEnabled(false);
                drag(w, row.tool).Animbool = false;
            }

            gcm.Next_Tool_Active();

            EXPECT_EQ(gcm.select_Task, row.next);
            if (row.tool) {
                EXPECT_TRUE(drag(w, row.tool).Animbool);
                EXPECT_TRUE(drag(w, row.tool).enabled());
            }
            if (row.animboolOnly) {
                EXPECT_TRUE(drag(w, row.animboolOnly).Animbool);
                EXPECT_EQ(drag(w, row.animboolOnly).enabled(), animboolOnlyWasEnabled);
            }
            for (const auto& n : row.opened) EXPECT_TRUE(boxOn(w, n)) << n << " not opened";
            for (const auto& n : row.openedPoly) EXPECT_TRUE(polygonOn(w, n)) << n << " not opened";
            for (const auto& n : row.closed) EXPECT_FALSE(boxOn(w, n)) << n << " not closed";
            for (const auto& n : row.activated)
                EXPECT_TRUE(obj(w, n).activeSelf()) << n << " not activated";
            for (const auto& n : row.deactivated)
                EXPECT_FALSE(obj(w, n).activeSelf()) << n << " not deactivated";
            // Ten checks a run, five panels by two presets. For the first shower without the
            // marker, 1stMove must be playing on Panel0 and Panel1 and the other eight must not
            // be.
            for (int p = 0; p < 5; ++p)
                for (const char* id : {"1stMove", "2ndMove"}) {
                    bool expected = false;
                    // One side is made a std::string so that the text is compared; two const char
                    // pointers would compare by address.
                    for (const auto& [n, pid] : row.panels)
                        if (n == p && std::string(pid) == id) expected = true;
                    EXPECT_EQ(presetPlaying(w, "Panel" + std::to_string(p), id), expected)
                        << "panel " << p << " " << id;
                }
            // Checked for false as well as true, so an ad flag raised by a row that should not
            // raise it fails too.
            EXPECT_EQ(gcm.isad, row.isad);
            EXPECT_EQ(gcm.isZoomIn, row.zoom == Zoom::In);
            EXPECT_EQ(gcm.isZoomOut, row.zoom == Zoom::Out);
            EXPECT_FALSE(gcm.isSkip);
            if (row.after) row.after(w, gcm);
            // Nothing was missing in a complete scene.
            for (const auto& m : w.log().messages())
                EXPECT_EQ(m.find("skipped"), std::string::npos) << m;
        }
    }
}

// Looks up the table directly, without a scene, for 18 tasks by two marker states by two values of
// cleaning[0], 72 lookups in all. A task with a value above 17 would not be reached, so the limit
// has to grow with the enum.
TEST(GirlTransitionTable, EveryTaskBeforeTheMakeoverHasARowAndTheMakeoverTasksHaveNone) {
    for (int t = 0; t <= 17; ++t)
        for (const bool marker : {false, true})
            for (const bool c0 : {false, true}) {
                const auto task = static_cast<T>(t);
                // Covers combinations that the rows above never perform, such as the twigs with
                // cleaning[0] false, so no order of play may leave a task without a transition.
                const auto* row = game::findGirlTransition(task, marker, c0);
                // For these two a null result is the expected answer; their rows in the table
                // above accordingly expect the task to stay as it is.
                if (task == T::Hair_Coloring || task == T::Hair_Selection)
                    EXPECT_EQ(row, nullptr) << game::girlCleaningTaskName(task);
                else
                    EXPECT_NE(row, nullptr) << game::girlCleaningTaskName(task);
            }
}

}  // namespace
