// The treatment steps both managers share serve the boy's manager as they stand: the same
// calls on his fields give his results.
#include "engine/particles/particle_system.h"
#include "engine/ui/picture.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/shared/handlers.h"
#include "support/game/girl_scene.h"
#include "support/game/treatment/boy_fixture.h"

namespace {

using namespace girltest;
using game::CleaningTask;
using game::Customer_Manager;
namespace ts = game::treatment;

// Each test builds its own BoyScene, so nothing carries over between them. The constructor loads
// the boy's fixture before it looks up cm, which would have no manager to find earlier, then adds
// a Runner for the steps that are coroutines and steps the world once before the test touches any
// field.
struct BoyScene {
    eng::World w;
    Customer_Manager* cm = nullptr;
    Runner* runner = nullptr;
    BoyScene() {
        eng::setUpEngine(w);
        game::registerBoyFixture(w, "Boy");
        EXPECT_TRUE(w.loadSceneNow("Boy"));
        cm = w.findComponent<Customer_Manager>();
        runner = &w.createObject("Runner").add<Runner>();
        w.step();
    }
    void wait(double s) { w.runSeconds(s); }
};

TEST(SharedTreatmentSteps, CompletionOpeningAndAdBreakOnTheBoysManager) {
    BoyScene b;
    ts::celebrateCompletion(*b.cm, "Twing_Leaf_Clean");
    EXPECT_TRUE(b.w.log().contains("Twing_Leaf_Clean is Complete!"));
    EXPECT_EQ(sound10(b.w), 1);
    // The ad is counted only after a wait, with one frame added so that the check does not fall
    // exactly on the 1.5 s mark.
    b.wait(1.5 + kFrame);
    EXPECT_EQ(interstitials(b.w), 1);
}

TEST(SharedTreatmentSteps, WebsCombAndHairDropsOnTheBoysManager) {
    BoyScene b;
    auto& cm = *b.cm;
    cm.select_Task = CleaningTask::Web_Clean;
    // Index is set by hand to the count that includes the web being removed: 2 with Web1 keeps the
    // task and opens Web2, 3 with Web2 goes on to Shampoo.
    cm.web_Cleaner.Index = 2;
    ts::webRemoved(cm, obj(b.w, "Web1"),
                   Customer_Manager::kWebs);  // his third web is still to come
    EXPECT_EQ(cm.select_Task, CleaningTask::Web_Clean);
    EXPECT_TRUE(boxOn(b.w, "Web2"));
    cm.web_Cleaner.Index = 3;
    ts::webRemoved(cm, obj(b.w, "Web2"), Customer_Manager::kWebs);
    EXPECT_EQ(cm.select_Task, CleaningTask::Shampoo);

    cm.select_Task = CleaningTask::Drying;
    cm._towel.Index = 10;
    ts::hairDropWiped(cm);
    EXPECT_EQ(cm.select_Task, CleaningTask::Comb);
    EXPECT_TRUE(drag(b.w, "Hair_Dryer").offDraf);

    cm.combing[0] = true;
    ts::combComplete(cm);
    EXPECT_EQ(cm.select_Task, CleaningTask::Pimple_Exit);
}

TEST(SharedTreatmentSteps, PimplesAndTheTweezersPickOnTheBoysManager) {
    BoyScene b;
    auto& cm = *b.cm;
    cm.select_Task = CleaningTask::Pimple_Exit;
    cm._pimple_Remover.Index = 7;
    b.runner->StartCoroutine(ts::squeezeEnded(eng::Ref<Customer_Manager>(&cm)));
    b.wait(0.6 + kFrame);
    EXPECT_TRUE(obj(b.w, "Cotton").activeSelf());
    // Set again so that the second coroutine starts from 7 whatever the first one left there.
    cm._pimple_Remover.Index = 7;
    b.runner->StartCoroutine(ts::pimpleCleaned(eng::Ref<Customer_Manager>(&cm)));
    b.wait(1.2 + kFrame);
    EXPECT_EQ(cm.select_Task, CleaningTask::Pimple_Removing);

    // The first pick shows item 0 and leaves Index at 1.
    ts::showPickedItem(cm, false, cm.twizzer);
    EXPECT_TRUE(obj(b.w, "TwizzerLoaded0").activeSelf());
    EXPECT_EQ(cm.twizzer.Index, 1);
}

}  // namespace
