// Her whole treatment with each task finished the way its tool script finishes it: through
// her handlers where they finish the task, through Next_Tool_Active where a tool script of
// its own does (dustbin, tap-and-hold, scratch surface, pimple laser, styling).
#include <string>
#include <vector>

#include "support/game/girl_scene.h"

namespace {

using namespace girltest;
using game::Girl_Cleaning_Task;
using T = Girl_Cleaning_Task;

// Plays the girl's treatment from her first task to Hair_Coloring and compares the order of tasks
// with the expected one, with and without the marker. finishTask looks at select_Task and makes
// the calls that end that task, then waits for the delayed change. playThrough repeats this and
// records the task after each step. Handlers read their counts from the manager, so the loops here
// set Index before each call, as the tool scripts would. The test at the end also checks the
// counters, sounds, interstitials and log left behind by the whole run.
void finishTask(GirlWorld& g) {
    auto& m = *g.gcm;
    auto named = [&](const std::string& n) -> eng::GameObject& { return obj(g.w, n); };
    switch (m.select_Task) {
        case T::Web_Clean:
            for (int i = 1; i <= 2; ++i) {
                m.web_Cleaner.Index = i;
                m.WebRemove(named("Web" + std::to_string(i - 1)));
            }
            break;
        case T::Showering: {
            // The number is read from the scene because the shower ends only on a call at exactly
            // that count.
            const int layers = static_cast<int>(m._shower.removeable_Items.size());
            for (int i = 1; i <= layers; ++i) {
                m._shower.Index = i;
                m.FoamRemove(named("Foam" + std::to_string(i - 1)));
            }
            // On the first shower the flag is still true after the last layer. It turns false when
            // that shower ends, so on the second one this block is passed over and the loop alone
            // finishes the task.
            if (m.showring[0]) {  // the first shower also waits for the dust layer
                m.checkProgress[2] = true;
                m.FoamRemove(named("DustLayer"));
            }
            break;
        }
        case T::Hair_Cleaning:
        case T::Drying:
            // The last of the ten drops is due at 0.5 + 0.2 * 9 = 2.3 s, so 2.5 s has them all in
            // place before the first is wiped.
            g.wait(0.5 + 0.2 * 10);  // the drops come in
            for (int i = 1; i <= 10; ++i) {
                m._towel.Index = i;
                m.WaterClean(named("HairDrop" + std::to_string(i - 1)));
            }
            break;
        case T::Comb:
            m.combing[0] = true;
            m.Comb_Complete();
            break;
        case T::Pimple_Exit:
            for (int i = 0; i < 8; ++i) {
                g.run(m.Pimple_Exit());
                // The last squeeze brings in the cotton after about 0.6 s, so the pause must be
                // longer than that before the cleaning loop starts. Both loops need eight passes,
                // and the counter returns to zero between them.
                g.wait(0.7);
            }
            for (int i = 0; i < 8; ++i) {
                g.run(m.Clean_Pimple());
                g.wait(0.2);
            }
            break;
        case T::Face_Masking:
            m.FaceMaskComplete();
            break;
        case T::Face_Wash:
            for (int i = 1; i <= 2; ++i) {
                m._spray.Index = i;
                m.MaskRemove(named("MaskPatch" + std::to_string(i - 1)));
            }
            break;
        case T::Face_Clean:
            g.wait(0.5 + 0.2 * 5);
            for (int i = 1; i <= 5; ++i) {
                m._towel.Index = i;
                m.WaterClean(named("FaceDrop" + std::to_string(i - 1)));
            }
            break;
        default:  // finished by a tool script of its own
            m.Next_Tool_Active();
            break;
    }
    // The slowest change is the face pass, which takes about two seconds to reach styling. With a
    // shorter wait playThrough could read the old task and finish it twice.
    g.wait(2.5);
}

std::vector<T> playThrough(GirlWorld& g) {
    std::vector<T> order{g.gcm->select_Task};
    // Either order needs 17 steps, so 30 leaves room while keeping a task that never finishes from
    // looping forever. Such a task would fill the list with repeats and fail the comparison.
    for (int guard = 0; guard < 30 && g.gcm->select_Task != T::Hair_Coloring; ++guard) {
        finishTask(g);
        order.push_back(g.gcm->select_Task);
    }
    return order;
}

TEST(GirlPlayThrough, EveryTaskFinishesThroughItsHandlerInBothOrders) {
    for (const bool marker : {false, true}) {
        SCOPED_TRACE(marker ? "marker" : "no marker");
        // Seven layers keep both showers short, and show again that the count comes from the
        // scene.
        GirlWorld g({.marker = marker, .showerLayers = 7});
        // Both orders hold the same 18 entries with Showering twice; the marker only moves the two
        // pimple tasks from after Comb to the very start.
        const std::vector<T> expected =
            marker ? std::vector<T>{T::Pimple_Exit,   T::Pimple_Removing, T::Twing_Leaf_Clean,
                                    T::Web_Clean,     T::Shampoo,         T::Showering,
                                    T::Hair_Cleaning, T::Hair_Cutting,    T::Dandruff_Removing,
                                    T::LiceKilling,   T::Showering,       T::Drying,
                                    T::Comb,          T::Face_Masking,    T::Face_Wash,
                                    T::Face_Clean,    T::Hair_Styling,    T::Hair_Coloring}
                   : std::vector<T>{T::Twing_Leaf_Clean,
                                    T::Web_Clean,
                                    T::Shampoo,
                                    T::Showering,
                                    T::Hair_Cleaning,
                                    T::Hair_Cutting,
                                    T::Dandruff_Removing,
                                    T::LiceKilling,
                                    T::Showering,
                                    T::Drying,
                                    T::Comb,
                                    T::Pimple_Exit,
                                    T::Pimple_Removing,
                                    T::Face_Masking,
                                    T::Face_Wash,
                                    T::Face_Clean,
                                    T::Hair_Styling,
                                    T::Hair_Coloring};
        EXPECT_EQ(playThrough(g), expected);
        // One sound and one interstitial belong to each change of task, not to each task: 18
        // entries give 17 changes.
        EXPECT_EQ(sound10(g.w), static_cast<int>(expected.size()) - 1);
        EXPECT_EQ(interstitials(g.w), static_cast<int>(expected.size()) - 1);
        // Every pass left its counters at rest.
        EXPECT_EQ(g.gcm->_shower.Index, 0);
        EXPECT_EQ(g.gcm->_towel.Index, 0);
        EXPECT_EQ(g.gcm->_spray.Index, 0);
        EXPECT_EQ(g.gcm->_pimple_Remover.Index, 0);
        EXPECT_FALSE(g.gcm->mask_bool);
        EXPECT_TRUE(obj(g.w, "Content0").activeSelf());
        // The guards end their messages with this word, so a single hit means that a handler ran
        // into a missing reference or a short list somewhere in the treatment.
        for (const auto& line : g.w.log().messages())
            EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
    }
}

}  // namespace
