// The boy's task orders driven completion by completion and the makeover's repeated
// completion (what his sequencer does as hers does: treatment_shared/sequencer_test.cpp).
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/picture.h"
#include "services/ad_service.h"
#include "support/game/boy_scene.h"

namespace {

using namespace boytest;
using game::CleaningTask;
using T = CleaningTask;

// Finishes the task in progress the way its tool scripts would: through the manager's task
// handler where it has one, through Next_Tool_Active where another script finishes it.
void complete(BoyWorld& b) {
    auto& cm = *b.cm;
    auto& w = b.w;
    // One call finishes one task, whichever is current. Branches whose handler ends in a delayed
    // routine wait it out, so the task has changed by the time this returns.
    switch (cm.select_Task) {
        case T::Web_Clean:
            for (int i = 0; i < 3; ++i) {
                ++cm.web_Cleaner.Index;
                cm.WebRemove(obj(w, "Web" + std::to_string(i)));
            }
            break;
        case T::Showering:
            // The stages are set before the loop so that the 35th layer is what finishes the first
            // shower. The second shower does not need them.
            if (cm.showring[0]) cm.checkProgress = {true, true, true, false};
            for (int i = 0; i < 35; ++i) {
                ++cm._shower.Index;
                // Five foam objects are reused for 35 calls, seven rounds of each; the shower
                // counts calls through Index, not distinct layers.
                cm.FoamRemove(obj(w, "Foam" + std::to_string(i % 5)));
            }
            break;
        case T::Hair_Cleaning:
        case T::Drying:
            for (int i = 0; i < 10; ++i) {
                ++cm._towel.Index;
                cm.WaterClean(obj(w, "HairDrop" + std::to_string(i)));
            }
            break;
        case T::Comb:
            cm.combing[0] = true;
            cm.Comb_Complete();
            break;
        case T::Pimple_Exit:
            // A second per squeeze leaves room for the half second after which the next pimple
            // opens. The eight cleanings below can only follow once the squeezes have brought in
            // the cotton.
            for (int i = 0; i < 8; ++i) {
                b.runner->StartCoroutine(cm.Pimple_Exit());
                b.wait(1.0);
            }
            for (int i = 0; i < 8; ++i) {
                b.runner->StartCoroutine(cm.Clean_Pimple());
                b.wait(0.2);
            }
            // The task changes 1.2 s after the eighth cleaning began, and the loop has already
            // waited 0.2 s of that.
            b.wait(1.2);
            break;
        case T::Face_Cream:
            // Index is set straight to the number of dabs, so a single call counts as the last
            // one.
            cm._cream.Index = static_cast<int>(cm._cream.removeable_Items.size());
            cm.CreamDrop();
            cm.creambool[1] = true;
            cm.FaceMaskComplete();
            b.wait(1.1);
            break;
        case T::Face_Wash:
            for (int i = 0; i < 2; ++i) {
                ++cm._spray.Index;
                cm.MaskRemove(obj(w, "MaskPatch" + std::to_string(i)));
            }
            break;
        case T::Face_Clean:
            for (int i = 0; i < 5; ++i) {
                ++cm._towel.Index;
                cm.WaterClean(obj(w, "FaceDrop" + std::to_string(i)));
            }
            break;
        case T::Injury:
            cm.rashRemove = {true, true};
            cm.RashRemove();
            break;
        default:  // finished by the dustbin, tap-and-hold, pimple and scratch scripts
            cm.Next_Tool_Active();
            break;
    }
}

std::vector<T> driveToMakeover(BoyWorld& b) {
    // The starting task is recorded first, so the result holds one entry more than there were
    // completions.
    std::vector<T> order{b.cm->select_Task};
    // The guard keeps a stuck task from looping forever. The full order takes 19 completions, so
    // 30 leaves room, and a stuck task shows up as repeated entries in the comparison.
    for (int guard = 0; guard < 30 && b.cm->select_Task != T::Hair_Coloring; ++guard) {
        complete(b);
        // Effects that follow a completion with a delay, such as the ad request, are over before
        // the next task is finished.
        b.wait(2.0);
        order.push_back(b.cm->select_Task);
    }
    return order;
}

// Showering appears twice and leads to Hair_Cleaning the first time, to Drying the second. The
// flags that tell the visits apart are changed by the run itself, so this also proves they are
// cleared in time.
TEST(BoySequencer, DefaultOrderFromTwigsToHairColouring) {
    BoyWorld b;
    const std::vector<T> expected = {
        T::Twing_Leaf_Clean, T::Web_Clean,
        T::Shampoo,          T::Showering,
        T::Hair_Cleaning,    T::Dandruff_Removing,
        T::LiceKilling,      T::Showering,
        T::Drying,           T::Comb,
        T::Pimple_Exit,      T::Pimple_Removing,
        T::Trimming,         T::Shaving_Cream,
        T::Shaving,          T::Injury,
        T::Face_Cream,       T::Face_Wash,
        T::Face_Clean,       T::Hair_Coloring,
    };
    EXPECT_EQ(driveToMakeover(b), expected);
    // One log line, one ad request and one sound 10 per completion.
    std::vector<std::string> done;
    for (const auto& m : b.w.log().messages())
        if (m.ends_with(" is Complete!")) done.push_back(m);
    // Twenty tasks make nineteen completions. The assert stops the test on a mismatch, because the
    // loop below indexes done by the length of the expected list.
    ASSERT_EQ(done.size(), expected.size() - 1);
    for (std::size_t i = 0; i + 1 < expected.size(); ++i)
        EXPECT_EQ(done[i], std::string(game::cleaningTaskName(expected[i])) + " is Complete!");
    EXPECT_EQ(services::ads(b.w).count("Show_Ad_Inter"), static_cast<int>(expected.size() - 1));
    EXPECT_EQ(b.w.system<eng::AudioSystem>().recording()->playCount("sfx/10"),
              static_cast<int>(expected.size() - 1));
    EXPECT_TRUE(obj(b.w, "ItemScroller").activeInHierarchy());
}

TEST(BoySequencer, FourthCustomerOrderStartsWithThePimples) {
    // The marker moves the two pimple tasks to the front. Later the comb therefore goes straight
    // to Trimming, where the default order would visit the pimples.
    BoyWorld b({.marker = true});
    const std::vector<T> expected = {
        T::Pimple_Exit, T::Pimple_Removing, T::Twing_Leaf_Clean, T::Web_Clean,
        T::Shampoo,     T::Showering,       T::Hair_Cleaning,    T::Dandruff_Removing,
        T::LiceKilling, T::Showering,       T::Drying,           T::Comb,
        T::Trimming,    T::Shaving_Cream,   T::Shaving,          T::Injury,
        T::Face_Cream,  T::Face_Wash,       T::Face_Clean,       T::Hair_Coloring,
    };
    EXPECT_EQ(driveToMakeover(b), expected);
}

// Active flags and trigger areas of every object, by path.
std::map<std::string, std::string> snapshot(eng::World& w) {
    std::map<std::string, std::string> out;
    // The lambda has to call itself for the children, which needs a named std::function rather
    // than auto.
    std::function<void(eng::GameObject&)> visit = [&](eng::GameObject& o) {
        std::string s = o.activeSelf() ? "on" : "off";
        if (auto* a = o.get<eng::BoxArea>()) s += a->enabled() ? " box" : " -";
        if (auto* a = o.get<eng::PolygonArea>()) s += a->enabled() ? " poly" : " -";
        if (auto* d = o.get<game::MyDragScript>()) s += d->enabled() ? " drag" : " -";
        // The path is the key, so two objects with the same path would share one entry and the
        // later one visited would win.
        out[o.path()] = s;
        for (auto* c : o.children()) visit(*c);
    };
    for (auto* r : w.roots()) visit(*r);
    return out;
}

TEST(BoySequencer, ACompletionDuringTheMakeoverOnlyCelebratesAndAsksForAnAd) {
    BoyWorld b;
    b.cm->select_Task = T::Hair_Coloring;
    // Taken after the task is set and before the completion, so any difference comes from
    // Next_Tool_Active alone.
    const auto before = snapshot(b.w);
    // Emptied so that a line logged while the scene loaded cannot satisfy the check below.
    b.w.log().clear();
    b.cm->Next_Tool_Active();
    EXPECT_EQ(b.cm->select_Task, T::Hair_Coloring);
    int playing = 0;
    for (auto& p : b.cm->task_P) playing += p->isPlaying() ? 1 : 0;
    // Exactly one effect may play, and the next check ties it to the index the manager stored.
    EXPECT_EQ(playing, 1);
    EXPECT_TRUE(b.cm->task_P[static_cast<std::size_t>(b.cm->particle_Index)]->isPlaying());
    EXPECT_EQ(b.w.system<eng::AudioSystem>().recording()->playCount("sfx/10"), 1);
    EXPECT_TRUE(b.w.log().contains("Hair_Coloring is Complete!"));
    b.wait(2);
    EXPECT_EQ(services::ads(b.w).count("Show_Ad_Inter"), 1);
    // Compared after two seconds, so a change made by a delayed step would be caught as well as an
    // immediate one.
    EXPECT_EQ(snapshot(b.w), before);
    EXPECT_FALSE(b.cm->isad);
    EXPECT_FALSE(b.cm->isZoomIn || b.cm->isZoomOut);
}

}  // namespace
