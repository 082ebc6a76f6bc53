// The progress watcher finishes the treatment step its surface belongs to.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "game/scratch/erase_progress.h"
#include "game/scratch/scratch_card.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/scratch/scratch_images.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "support/game/treatment/boy_fixture.h"
#include "support/game/treatment/girl_fixture.h"

namespace {

using namespace game;

// Loads a boy or girl scene, then lets each test build a scratch surface in it and feed the
// watcher progress by hand through OnEraseProgress. The world owns all the objects; the pointers
// here only refer to them and are valid while the scene is loaded.
struct WatcherOnBoy : ::testing::Test {
    eng::World w;
    Customer_Manager* cm = nullptr;
    Girl_Customer_Manager* gcm = nullptr;
    ScratchDemoUI* watcher = nullptr;

    void SetUp() override { load(false); }
    void load(bool girl) {
        eng::setUpEngine(w);
        if (girl)
            registerGirlFixture(w, "Girl");
        else
            registerBoyFixture(w, "Boy");
        // The failed check leaves only load, but a fatal failure during SetUp also keeps the test
        // body from running, so no test goes on with null managers.
        ASSERT_TRUE(w.loadSceneNow(girl ? "Girl" : "Boy"))
            << (w.sceneErrors().empty() ? "" : w.sceneErrors()[0]);
        cm = w.findComponent<Customer_Manager>(true);
        gcm = w.findComponent<Girl_Customer_Manager>(true);
        ASSERT_TRUE(cm || gcm);
        // Stored under the names surface() gives its manager below, so they have to be there
        // before the first surface is built.
        w.system<ScratchImages>().add("surface", AlphaImage::filled(64, 64, 255));
        w.system<ScratchImages>().add("brush", AlphaImage::filled(4, 4, 10));
    }

    // A surface rubbed by `tool`, watched in `mode`.
    void surface(ScratchMode mode, eng::GameObject& tool) {
        // Each call builds a new set of objects and points `watcher` at the newest one. Earlier
        // sets are not removed, and a new watcher starts with its own first report still to come.
        auto& root = w.createObject("Surface");
        auto& sprite = w.createObject("SpriteCard", &root);
        sprite.add<ScratchSprite>();
        auto& card = root.add<ScratchCard>();
        auto& progress = root.add<EraseProgress>();
        progress.Card = &card;
        auto& manager = root.add<ScratchCardManager>();
        manager.Card = &card;
        manager.SpriteCard = &sprite;
        manager.ScratchSurfaceSprite = "surface";
        manager.EraseTexture = "brush";
        watcher = &root.add<ScratchDemoUI>();
        watcher->Card = &card;
        watcher->CardManager = &manager;
        watcher->EraseProgress = &progress;
        watcher->SelectMode = mode;
        // Copied from the fixture at this moment. A test that wants another manager has to set it
        // on the watcher after this call.
        watcher->cm = cm;
        watcher->gcm = gcm;
        watcher->_Drag = tool.get<MyDragScript>();
        w.steps(2);  // start, then the watcher's set-up call
    }
    // Follows the reference without a check, so the tool must exist in the loaded scene and carry
    // a drag script.
    MyDragScript& dragOf(const eng::Ref<eng::GameObject>& tool) {
        return *tool.get()->get<MyDragScript>();
    }
};

// One step of the treatment: the scratch mode and tool that work on it, and the task that must
// follow. The tool is a pointer to a member, so the table names the field and the loaded manager
// supplies the object.
struct Row {
    ScratchMode mode;
    CleaningTask task;
    CleaningTask next;
    eng::Ref<eng::GameObject> Customer_Manager::*tool;
    bool toolSentAway;
};

TEST_F(WatcherOnBoy, EveryRowFinishesItsTaskOnceHoweverLongTheFingerRubs) {
    const Row rows[] = {
        {ScratchMode::Erase, CleaningTask::Trimming, CleaningTask::Shaving_Cream,
         &Customer_Manager::trimmer, true},
        {ScratchMode::Erase, CleaningTask::Shaving, CleaningTask::Injury, &Customer_Manager::razor,
         true},
        {ScratchMode::Restore, CleaningTask::Shaving_Cream, CleaningTask::Shaving,
         &Customer_Manager::shaving_Cream_Bottel, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(cleaningTaskName(row.task)));
        // Each row sets its own starting task, so the rows do not depend on the order they are
        // listed in.
        cm->select_Task = row.task;
        MyDragScript& drag = dragOf(cm->*row.tool);
        drag.setEnabled(true);
        surface(row.mode, *(cm->*row.tool).get());
        EXPECT_EQ(drag._Scratch.get(), watcher);  // the watcher registered with its tool
        // The two modes run in opposite directions: erasing is finished at 1, restoring at 0.
        const float done = row.mode == ScratchMode::Erase ? 1.0f : 0.0f;
        watcher->OnEraseProgress(done);  // the first report is ignored
        EXPECT_EQ(cm->select_Task, row.task);
        watcher->OnEraseProgress(done);
        EXPECT_EQ(cm->select_Task, row.next);
        // Reports keep coming while the finger moves. If a finished watcher acted on them again,
        // the manager would be pushed past the next task.
        for (int i = 0; i < 5; ++i) watcher->OnEraseProgress(done);  // still rubbing
        EXPECT_EQ(cm->select_Task, row.next);
        // The tool goes away some time after the task is finished, not at once, so the world has
        // to run before its drag script is looked at.
        w.runSeconds(0.7);
        if (row.toolSentAway) {
            EXPECT_FALSE(drag.enabled());
        }
    }
}

TEST_F(WatcherOnBoy, AnUnfinishedThresholdChangesNothing) {
    cm->select_Task = CleaningTask::Trimming;
    surface(ScratchMode::Erase, *cm->trimmer.get());
    // Uses up the report that is ignored, so the one below is really judged. 249 / 255 is about
    // 0.976, close to done but not enough.
    watcher->OnEraseProgress(0.0f);
    watcher->OnEraseProgress(249.0f / 255.0f);
    EXPECT_EQ(cm->select_Task, CleaningTask::Trimming);
    EXPECT_FALSE(watcher->completed());
}

// Spreading the cream before the last dab is worked in must not take the brush away: the
// dab could then never be finished and the task would never end.
TEST_F(WatcherOnBoy, TheCreamBrushStaysInHandUntilTheDabsAreDoneToo) {
    // Face_Cream needs two things: creambool[0] for the dabs and creambool[1] for the face. The
    // watcher sets only the second here, and the brush must wait for both.
    cm->select_Task = CleaningTask::Face_Cream;
    MyDragScript& brush = dragOf(cm->brush_For_Cream);
    brush.setEnabled(true);
    surface(ScratchMode::Restore, *cm->brush_For_Cream.get());
    watcher->OnEraseProgress(1.0f);
    watcher->OnEraseProgress(0.0f);  // the face is creamed
    EXPECT_TRUE(cm->creambool[1]);
    // Longer than the 0.7 seconds in which a finished tool is put away in the other tests, so a
    // brush that was going to leave would be gone by now.
    w.runSeconds(1.5);
    EXPECT_TRUE(brush.enabled());
    EXPECT_EQ(cm->select_Task, CleaningTask::Face_Cream);

    cm->creambool[0] = true;  // the last dab is worked in
    // With both flags set, completion goes in two stages: the brush is off within 0.7 seconds, and
    // the task has moved on by 1.2.
    cm->FaceMaskComplete();
    w.runSeconds(0.7);
    EXPECT_FALSE(brush.enabled());
    w.runSeconds(0.5);
    EXPECT_EQ(cm->select_Task, CleaningTask::Face_Wash);
}

// Replaces the boy's SetUp instead of adding to it, so only the girl's scene is loaded.
struct WatcherOnGirl : WatcherOnBoy {
    void SetUp() override { load(true); }
};

TEST_F(WatcherOnGirl, CuttingAndTheMaskFinishHerTasks) {
    using GTask = Girl_Cleaning_Task;
    gcm->select_Task = GTask::Hair_Cutting;
    MyDragScript& scissors = *gcm->_scissor.tool.get()->get<MyDragScript>();
    scissors.setEnabled(true);
    surface(ScratchMode::Erase, *gcm->_scissor.tool.get());
    watcher->OnEraseProgress(1.0f);
    watcher->OnEraseProgress(1.0f);
    EXPECT_EQ(gcm->select_Task, GTask::Dandruff_Removing);
    w.runSeconds(0.7);
    EXPECT_FALSE(scissors.enabled());

    // The second half sets its own task and builds a new surface in the same scene, so it does not
    // rely on where cutting left her.
    gcm->select_Task = GTask::Face_Masking;
    MyDragScript& brush = *gcm->brush_For_Mask.get()->get<MyDragScript>();
    brush.setEnabled(true);
    surface(ScratchMode::Restore, *gcm->brush_For_Mask.get());
    watcher->OnEraseProgress(1.0f);
    watcher->OnEraseProgress(0.0f);
    EXPECT_FALSE(gcm->mask_bool);  // her mask is finished once
    w.runSeconds(0.7);
    EXPECT_FALSE(brush.enabled());
    // The task changes later than the brush leaves, so more time is needed. Only leaving
    // Face_Masking is checked, not which task comes next.
    w.runSeconds(1.0);
    EXPECT_NE(gcm->select_Task, GTask::Face_Masking);
}

// The boy's manager is asked first: a scene holding both finishes the boy's task only.
TEST_F(WatcherOnBoy, TheBoysManagerIsAskedBeforeTheGirls) {
    cm->select_Task = CleaningTask::Trimming;
    surface(ScratchMode::Erase, *cm->trimmer.get());
    auto& extra = w.createObject("Girl");
    auto& girl = extra.add<Girl_Customer_Manager>();
    girl.select_Task = Girl_Cleaning_Task::Hair_Cutting;
    // Set after surface(), which would have overwritten it with the fixture's own value.
    watcher->gcm = &girl;
    watcher->OnEraseProgress(1.0f);
    watcher->OnEraseProgress(1.0f);
    EXPECT_EQ(cm->select_Task, CleaningTask::Shaving_Cream);
    // Two full reports in Erase mode do finish Hair_Cutting when she is the only one asked, as in
    // the girl's test, so an unchanged task shows she was passed over.
    EXPECT_EQ(girl.select_Task, Girl_Cleaning_Task::Hair_Cutting);
}

}  // namespace
