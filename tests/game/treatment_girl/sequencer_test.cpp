// The girl's sequencer: both task orders driven completion by completion, the third
// customer's marker tested after the panels' wait, the hand-over to hair styling and to the
// makeover, and completions once the makeover has taken over (what her sequencer does as his
// does: treatment_shared/sequencer_test.cpp).
#include <map>
#include <string>
#include <vector>

#include "engine/particles/particle_system.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_rect.h"
#include "game/makeover/girl_item_selection.h"
#include "support/game/girl_scene.h"

namespace {

using namespace girltest;
using game::Girl_Cleaning_Task;
using T = Girl_Cleaning_Task;

struct Step {
    T finished;
    T next;            // the task 2 s after the completion
    bool isad;         // right after the completion
    std::string zoom;  // the zoom animator's state 2 s after the completion
};

// Completes every task in turn, 2 s apart (so each ad break has run before the next), until
// the makeover's Hair_Coloring.
std::vector<Step> driveToMakeover(GirlWorld& g) {
    std::vector<Step> steps;
    auto& gcm = *g.gcm;
    for (int guard = 0; guard < 30 && gcm.select_Task != T::Hair_Coloring; ++guard) {
        const T finished = gcm.select_Task;
        EXPECT_FALSE(gcm.isad) << "an interstitial still owed before "
                               << girlCleaningTaskName(finished);
        gcm.Next_Tool_Active();
        const bool isad = gcm.isad;
        if (finished == T::Face_Clean) {
            // The task stays for a second, then hair styling begins.
            EXPECT_EQ(gcm.select_Task, T::Face_Clean);
            g.wait(1.0 - 2 * kFrame);
            EXPECT_EQ(gcm.select_Task, T::Face_Clean);
            g.wait(2 * kFrame);
            EXPECT_EQ(gcm.select_Task, T::Hair_Styling);
            g.wait(1.0);
        } else {
            g.wait(2.0);
        }
        steps.push_back({finished, gcm.select_Task, isad, gcm.zoom_Anim->currentStateName()});
    }
    return steps;
}

void expectOrder(GirlWorld& g, const std::vector<Step>& steps, const std::vector<T>& expected) {
    ASSERT_EQ(steps.size() + 1, expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].finished, expected[i]) << i;
        EXPECT_EQ(steps[i].next, expected[i + 1]) << girlCleaningTaskName(expected[i]);
    }
    // One log line, one sound 10 and one ad request per completion.
    const int n = static_cast<int>(steps.size());
    std::vector<std::string> done;
    for (const auto& m : g.w.log().messages())
        if (m.ends_with(" is Complete!")) done.push_back(m);
    ASSERT_EQ(done.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(done[i], std::string(girlCleaningTaskName(expected[i])) + " is Complete!");
    EXPECT_EQ(sound10(g.w), n);
    EXPECT_EQ(interstitials(g.w), n);
    // Handed over: the makeover's first panel is in the item list.
    EXPECT_TRUE(obj(g.w, "Content0").activeSelf());
    EXPECT_EQ(g.gcm->GIS->itemScroller->content.get(), &obj(g.w, "Content0"));
    for (const auto& m : g.w.log().messages()) EXPECT_EQ(m.find("skipped"), std::string::npos) << m;
}

const Step& stepAfter(const std::vector<Step>& steps, T finished, int occurrence = 0) {
    for (const Step& s : steps)
        if (s.finished == finished && occurrence-- == 0) return s;
    ADD_FAILURE() << "no completion of " << girlCleaningTaskName(finished);
    return steps.front();
}

TEST(GirlSequencer, DefaultOrderFromTwigsToHairColouring) {
    GirlWorld g;
    const auto steps = driveToMakeover(g);
    expectOrder(g, steps,
                {T::Twing_Leaf_Clean, T::Web_Clean, T::Shampoo, T::Showering, T::Hair_Cleaning,
                 T::Hair_Cutting, T::Dandruff_Removing, T::LiceKilling, T::Showering, T::Drying,
                 T::Comb, T::Pimple_Exit, T::Pimple_Removing, T::Face_Masking, T::Face_Wash,
                 T::Face_Clean, T::Hair_Styling, T::Hair_Coloring});
    // Hair towel, then cutting (an interstitial owed), then dandruff (none owed).
    EXPECT_EQ(stepAfter(steps, T::Hair_Cleaning).next, T::Hair_Cutting);
    EXPECT_TRUE(stepAfter(steps, T::Hair_Cleaning).isad);
    EXPECT_EQ(stepAfter(steps, T::Hair_Cutting).next, T::Dandruff_Removing);
    EXPECT_FALSE(stepAfter(steps, T::Hair_Cutting).isad);
    // Zoomed in from the comb on; the laser leads to the face mask with no zoom change.
    EXPECT_EQ(stepAfter(steps, T::Drying).zoom, "Idle");
    EXPECT_EQ(stepAfter(steps, T::Comb).zoom, "ZoomIn");
    EXPECT_EQ(stepAfter(steps, T::Pimple_Removing).next, T::Face_Masking);
    EXPECT_EQ(stepAfter(steps, T::Pimple_Removing).zoom, "ZoomIn");
    EXPECT_EQ(stepAfter(steps, T::Face_Masking).zoom, "ZoomIn");
    EXPECT_EQ(stepAfter(steps, T::Face_Clean).zoom, "ZoomOut");
}

TEST(GirlSequencer, ThirdCustomerOrderStartsWithThePimples) {
    GirlWorld g({.marker = true});
    const auto steps = driveToMakeover(g);
    expectOrder(g, steps,
                {T::Pimple_Exit, T::Pimple_Removing, T::Twing_Leaf_Clean, T::Web_Clean, T::Shampoo,
                 T::Showering, T::Hair_Cleaning, T::Hair_Cutting, T::Dandruff_Removing,
                 T::LiceKilling, T::Showering, T::Drying, T::Comb, T::Face_Masking, T::Face_Wash,
                 T::Face_Clean, T::Hair_Styling, T::Hair_Coloring});
    EXPECT_EQ(stepAfter(steps, T::Hair_Cleaning).next, T::Hair_Cutting);
    EXPECT_FALSE(stepAfter(steps, T::Hair_Cutting).isad);
    // Zoomed in from the start, out for the hair, in again when the comb leads to the mask.
    EXPECT_EQ(stepAfter(steps, T::Pimple_Exit).zoom, "ZoomIn");
    EXPECT_EQ(stepAfter(steps, T::Pimple_Removing).zoom, "ZoomOut");
    EXPECT_EQ(stepAfter(steps, T::Drying).zoom, "ZoomOut");
    EXPECT_EQ(stepAfter(steps, T::Comb).next, T::Face_Masking);
    EXPECT_EQ(stepAfter(steps, T::Comb).zoom, "ZoomIn");
    EXPECT_EQ(stepAfter(steps, T::Face_Clean).zoom, "ZoomOut");
}

// (The panels' move itself: treatment_shared/sequencer_test.cpp.)
TEST(GirlSequencer, TheThirdCustomersPanelsStayWhenTheMarkerIsGoneAfterTheWait) {
    GirlWorld g({.marker = true});
    g.gcm->select_Task = T::Twing_Leaf_Clean;
    g.gcm->Next_Tool_Active();
    g.wait(0.5);
    g.gcm->C3M = nullptr;  // tested again after the wait
    g.wait(1.0);
    EXPECT_FALSE(obj(g.w, "Panel1").activeSelf());
    EXPECT_FALSE(presetPlaying(g.w, "Panel0", "2ndMove"));
}

TEST(GirlSequencer, FaceCleanHoldsForASecondThenStylingStartsWithBothToolsUsableAndTheBarAtZero) {
    GirlWorld g;
    auto& gcm = *g.gcm;
    gcm.select_Task = T::Face_Clean;
    gcm.fillbar->fillAmount = 0.7f;
    EXPECT_FALSE(boxOn(g.w, "DriedHairArea"));
    gcm.Next_Tool_Active();
    // The zoom-out comes after 0.25 s, while the task is still Face_Clean.
    g.wait(0.25 + kFrame);
    EXPECT_TRUE(gcm.zoom_Anim->enabled());
    EXPECT_FALSE(gcm.isZoomOut);
    EXPECT_EQ(gcm.select_Task, T::Face_Clean);
    g.wait(0.75 - 3 * kFrame);
    EXPECT_EQ(gcm.select_Task, T::Face_Clean);
    EXPECT_FALSE(drag(g.w, "Curler").enabled());
    g.wait(2 * kFrame);
    EXPECT_EQ(gcm.select_Task, T::Hair_Styling);
    EXPECT_TRUE(boxOn(g.w, "DriedHairArea"));
    for (const char* tool : {"Curler", "Straightner"}) {
        EXPECT_TRUE(drag(g.w, tool).enabled()) << tool;
        EXPECT_FALSE(drag(g.w, tool).Animbool) << tool;
    }
    EXPECT_EQ(gcm.fillbar->fillAmount, 0);
}

TEST(GirlSequencer, FinishingStylingBringsInTheMakeoversFirstPanel) {
    GirlWorld g;
    auto& gcm = *g.gcm;
    gcm.select_Task = T::Hair_Styling;
    gcm.Next_Tool_Active();
    EXPECT_EQ(gcm.select_Task, T::Hair_Coloring);
    EXPECT_TRUE(obj(g.w, "Content0").activeSelf());
    EXPECT_FALSE(obj(g.w, "Content1").activeSelf());
    EXPECT_EQ(gcm.GIS->itemScroller->content.get(), &obj(g.w, "Content0"));
    EXPECT_TRUE(presetPlaying(g.w, "ItemScroller", "In"));
    EXPECT_FALSE(gcm.isad);
}

// Every object's active flag, every area's and drag component's state, and the flags.
std::map<std::string, std::string> snapshot(GirlWorld& g) {
    std::map<std::string, std::string> s;
    std::vector<eng::GameObject*> stack(g.w.roots().begin(), g.w.roots().end());
    while (!stack.empty()) {
        eng::GameObject* o = stack.back();
        stack.pop_back();
        std::string v = o->activeSelf() ? "A" : "-";
        if (auto* b = o->get<eng::BoxArea>()) v += b->enabled() ? "B" : "b";
        if (auto* p = o->get<eng::PolygonArea>()) v += p->enabled() ? "P" : "p";
        if (auto* d = o->get<game::MyDragScript>())
            v += std::string(d->enabled() ? "D" : "d") + (d->Animbool ? "*" : "");
        if (auto* pic = o->get<eng::Picture>()) v += std::to_string(pic->fillAmount);
        s[o->path()] += v;
        for (auto* c : o->children()) stack.push_back(c);
    }
    auto& m = *g.gcm;
    s["flags"] = std::to_string(static_cast<int>(m.select_Task)) + (m.isZoomIn ? "I" : "") +
                 (m.isZoomOut ? "O" : "") + (m.cleaning[0] ? "c" : "") + (m.mask_bool ? "m" : "") +
                 std::to_string(m.content_Index);
    return s;
}

TEST(GirlSequencer, CompletionsDuringTheMakeoverOnlyCelebrateAskForAnAdAndCheckTheZoom) {
    for (const T task : {T::Hair_Coloring, T::Hair_Selection}) {
        SCOPED_TRACE(girlCleaningTaskName(task));
        GirlWorld g;
        auto& gcm = *g.gcm;
        gcm.select_Task = task;
        gcm.isZoomOut = true;  // a request left pending: the zoom check still runs
        const auto before = snapshot(g);
        gcm.Next_Tool_Active();
        auto after = snapshot(g);
        EXPECT_EQ(after, before);
        EXPECT_EQ(completions(g.w, girlCleaningTaskName(task)), 1);
        EXPECT_EQ(sound10(g.w), 1);
        EXPECT_TRUE(gcm.task_P[static_cast<std::size_t>(gcm.particle_Index)]->isPlaying());
        EXPECT_FALSE(gcm.isad);
        g.wait(1.3);
        EXPECT_EQ(interstitials(g.w), 1);
        EXPECT_TRUE(gcm.zoom_Anim->isInState("ZoomOut"));
        EXPECT_EQ(gcm.select_Task, task);
    }
}

TEST(GirlSequencer, MissingReferencesAreLoggedAndSkipped) {
    GirlWorld g;
    auto& gcm = *g.gcm;
    gcm.task_P.clear();
    gcm.web_Cleaner.removeable_Items.clear();
    gcm.web_Cleaner.tool = nullptr;
    gcm.Next_Tool_Active();  // twigs -> webs, with nothing to open
    EXPECT_EQ(gcm.select_Task, T::Web_Clean);
    EXPECT_TRUE(g.w.log().contains("Girl_Customer_Manager: task_P[0] is missing, skipped"));
    EXPECT_TRUE(g.w.log().contains(
        "Girl_Customer_Manager: web_Cleaner.removeable_Items[0] is missing, skipped"));
    EXPECT_TRUE(g.w.log().contains("Girl_Customer_Manager: web_Cleaner.tool is missing, skipped"));

    gcm.select_Task = T::Hair_Styling;
    gcm.GIS = nullptr;
    gcm.Next_Tool_Active();
    EXPECT_EQ(gcm.select_Task, T::Hair_Coloring);
    EXPECT_TRUE(g.w.log().contains("Girl_Customer_Manager: GIS is missing, skipped"));

    gcm.select_Task = T::Showering;
    gcm.tool_Table.resize(1);
    gcm.Next_Tool_Active();
    EXPECT_TRUE(g.w.log().contains("Girl_Customer_Manager: tool_Table[1] is missing, skipped"));
    g.wait(2.0);
}

}  // namespace
