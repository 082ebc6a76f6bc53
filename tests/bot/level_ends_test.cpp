// The real level scenes played by the bot to the moment where a leftover used to show: what a
// task cleaned is gone when it ends, its tool is back, and nothing of it is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "bot/bot.h"
#include "bot/end_state.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/trigger_area.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_util.h"
#include "game/scratch/scratch_mask.h"
#include "game/scratch/scratch_materials.h"
#include "game/shell/sound_index.h"
#include "game/shell/sound_manager.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/pimple/pimple_remove.h"
#include "game/treatment/cleaning_task.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_cleaning_task.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "scenes/level_scenes.h"

namespace {

// Thrown out of the bot's play once the task looked for has finished.
struct Reached {};

// A level played by the bot until the `nth` finish of `task` (1: its first), the bar's
// highest fill during that task noted.
struct PlayedTo {
    eng::World w;
    bool reached = false;
    float barPeak = 0;

    // With `starting`, the play stops instead as `task` starts (the task before it is done).
    PlayedTo(const char* scene, std::string_view task, int nth = 1, std::uint64_t seed = 1,
             bool starting = false)
        : w(eng::WorldConfig{seed}) {
        eng::setUpEngine(w);
        scenes::registerLevelScenes(w.scenes());
        if (!w.loadSceneNow(scene)) return;
        eng::Picture* bar = fillbar();
        int seen = 0;
        bot::BotOptions o;
        o.step = [&](eng::World& world) {
            world.step();
            if (bar) barPeak = std::max(barPeak, bar->fillAmount);
        };
        o.onTaskFinished = [&](std::string_view done) {
            if (starting ? currentTask() == task && ++seen == nth : done == task && ++seen == nth)
                throw Reached{};
            barPeak = 0;
        };
        try {
            bot::playLevel(w, o);
        } catch (const Reached&) {
            reached = true;
        }
    }

    std::string_view currentTask() {
        if (auto* g = w.findComponent<game::Girl_Customer_Manager>())
            return game::girlCleaningTaskName(g->select_Task);
        if (auto* b = w.findComponent<game::Customer_Manager>())
            return game::cleaningTaskName(b->select_Task);
        return {};
    }
    eng::Picture* fillbar() {
        if (auto* g = w.findComponent<game::Girl_Customer_Manager>()) return g->fillbar.get();
        if (auto* b = w.findComponent<game::Customer_Manager>()) return b->fillbar.get();
        return nullptr;
    }
    // Calls f with the manager the level has (the boy's or the girl's).
    template <class F>
    void withManager(F f) {
        if (auto* g = w.findComponent<game::Girl_Customer_Manager>())
            f(*g);
        else if (auto* b = w.findComponent<game::Customer_Manager>())
            f(*b);
    }
    template <class F>
    void withPimples(F f) {
        if (auto* g = w.findComponent<game::Girl_Customer_Manager>())
            f(g->_pimple_Remover.removeable_Items);
        else if (auto* b = w.findComponent<game::Customer_Manager>())
            f(b->_pimple_Remover.removeable_Items);
    }
};

// Every picture on `o` and below it that would be seen.
std::vector<std::string> seenPictures(const eng::GameObject& o) {
    std::vector<std::string> out;
    if (!o.activeInHierarchy()) return out;
    if (const auto* p = o.get<eng::Picture>(); p && p->color.a > 0.01f) out.push_back(o.path());
    for (const auto* c : o.children()) {
        auto more = seenPictures(*c);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// The clip the tool source plays now ("" when it is silent).
std::string toolSoundPlaying(eng::World& w) {
    auto* sm = game::SoundManager::Instance(w);
    const auto* src = sm ? sm->audio_src_Tool.get() : nullptr;
    return src && src->isPlaying() ? src->clip : std::string();
}

// The eighth squeeze used to start a ninth on the last pimple (the squeezer's second area
// still touched it when the pimples opened again); that pimple kept its squeezed look and the
// bar stopped at seven eighths.
TEST(LevelEnds, EveryPimpleIsSqueezedOnceAndWipedClean) {
    for (const char* scene : {"Customer1", "Customer2", "Customer4"}) {
        SCOPED_TRACE(scene);
        PlayedTo p(scene, "Pimple_Exit", 1, 7);
        ASSERT_TRUE(p.reached);
        EXPECT_FLOAT_EQ(p.barPeak, 1.0f);
        p.withPimples([](const std::vector<eng::Ref<eng::GameObject>>& pimples) {
            ASSERT_EQ(pimples.size(), 8u);
            for (const auto& pimple : pimples) {
                // Only the cleaned look is left; the laser takes it next.
                for (const auto& path : seenPictures(*pimple.get()))
                    EXPECT_TRUE(path.ends_with("/Cleaned")) << path;
            }
        });
    }
}

// The bottles' drops soak in while the lather is worked in, for the girl as for the boy.
TEST(LevelEnds, TheBottlesDropsAreGoneWhenTheLatherIsWorkedIn) {
    struct Case {
        const char* scene;
        const char* task;
    };
    for (const Case c : {Case{"Customer1", "Shampoo"}, Case{"Customer1", "LiceKilling"},
                         Case{"Customer2", "Shampoo"}, Case{"Customer2", "LiceKilling"},
                         Case{"Customer3", "Shampoo"}, Case{"Customer3", "LiceKilling"}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.task);
        PlayedTo p(c.scene, c.task);
        ASSERT_TRUE(p.reached);
        p.withManager([&](auto& m) {
            const auto& rec =
                std::string_view(c.task) == "Shampoo" ? m._shampoo : m._antilice_Shampoo;
            ASSERT_EQ(rec.removeable_Items.size(),
                      std::string_view(c.scene) == "Customer1" ? 7u : 8u);
            for (const auto& d : rec.removeable_Items)
                EXPECT_TRUE(seenPictures(*d.get()).empty()) << d->path();
        });
    }
}

// The dryer's sound and air are the held dryer's: once the drying is done and the dryer flies
// back to the table, neither is left behind (the air used to float beside the table, and
// after her drying the roar went on into the next task).
TEST(LevelEnds, TheDryerIsSilentAndWithoutItsAirOnceSentAway) {
    for (const char* scene : {"Customer1", "Customer2", "Customer3", "Customer4"}) {
        SCOPED_TRACE(scene);
        PlayedTo p(scene, "Drying");
        ASSERT_TRUE(p.reached);
        p.w.steps(60);  // the dryer is on its way back
        EXPECT_EQ(toolSoundPlaying(p.w), "") << "still playing";
        p.withManager([](auto& m) {
            ASSERT_TRUE(m._hair_Dry.tool);
            EXPECT_EQ(seenPictures(*m._hair_Dry.tool.get()),
                      std::vector<std::string>{m._hair_Dry.tool->path()});
        });
    }
}

// Where an object's point `local` (its box area's centre by default) is on the screen.
eng::Vec2 onScreen(eng::World& w, const eng::GameObject& o, std::optional<eng::Vec2> local = {}) {
    w.system<eng::InputSystem>().layout();
    eng::Vec2 at = local.value_or(eng::Vec2{});
    if (!local)
        if (const auto* box = o.get<eng::BoxArea>()) at = box->offset();
    const eng::Vec2 p = o.transform().transformPoint(at);
    return eng::worldToScreenPoint(eng::eventCameraOf(o), {p.x, p.y, o.transform().position().z});
}

// Held over her hair, the dryer roars, and roars on when taken off the hair while still held;
// let go, it is silent (it used to roar on to the next tool sound).
TEST(LevelEnds, TheDryerFallsSilentWhenLetGoMidDrying) {
    for (const char* scene : {"Customer2", "Customer3"}) {
        SCOPED_TRACE(scene);
        PlayedTo p(scene, "Drying", 1, 1, /*starting=*/true);
        ASSERT_TRUE(p.reached);
        eng::GameObject* dryer = nullptr;
        eng::GameObject* hair = nullptr;
        p.withManager([&](auto& m) {
            dryer = m._hair_Dry.tool.get();
            hair = m._hair_Dry.removeable_Items.empty() ? nullptr
                                                        : m._hair_Dry.removeable_Items[0].get();
        });
        ASSERT_TRUE(dryer && hair);
        p.w.steps(90);  // the dryer's panel slides in
        ASSERT_TRUE(dryer->get<game::MyDragScript>()->enabled());
        eng::ScriptedInput finger(p.w);
        finger.press(onScreen(p.w, *dryer, eng::Vec2{}));  // by its tip, as a child would
        for (int i = 0; i < 40; ++i) {
            const eng::Vec2 err = onScreen(p.w, *hair) - onScreen(p.w, *dryer, eng::Vec2{});
            finger.move(finger.position() + err * 0.25f);
        }
        finger.hold(30);
        const std::string roar =
            game::SoundManager::Instance(p.w)->ToolSoundClips[game::sound::kToolHairDryer];
        ASSERT_EQ(toolSoundPlaying(p.w), roar);
        finger.move(finger.position() + eng::Vec2{-700, 0}, 20);  // off the hair, still held
        finger.hold(10);
        EXPECT_EQ(toolSoundPlaying(p.w), roar);
        finger.release();
        p.w.steps(30);
        EXPECT_EQ(toolSoundPlaying(p.w), "");
    }
}

// A surface to restore (the shaving foam, the face cream, her green mask) shows nothing when
// its task starts, from the first frame it could be drawn on until the tool rubs it: it used
// to be drawn whole for a frame or two, a flash of green over her face.
TEST(LevelEnds, ASurfaceToRestoreShowsNothingFromItsFirstFrame) {
    struct Case {
        const char* scene;
        const char* task;
    };
    for (const Case c : {Case{"Customer1", "Shaving_Cream"}, Case{"Customer1", "Face_Cream"},
                         Case{"Customer2", "Face_Masking"}, Case{"Customer3", "Face_Masking"}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.task);
        PlayedTo p(c.scene, c.task, 1, 1, /*starting=*/true);
        ASSERT_TRUE(p.reached);
        eng::GameObject* surface = nullptr;
        if (auto* g = p.w.findComponent<game::Girl_Customer_Manager>())
            surface = g->green_ScratchCard.get();
        else if (auto* b = p.w.findComponent<game::Customer_Manager>())
            surface = std::string_view(c.task) == "Face_Cream" ? b->scratchCard.get()
                                                               : b->shaving_Cream.get();
        ASSERT_NE(surface, nullptr);
        int shownFrames = 0;
        for (int frame = 0; frame < 120; ++frame, p.w.step()) {
            if (!surface->activeInHierarchy()) continue;
            ++shownFrames;
            const auto* m = surface->get<game::ScratchImageMaterial>();
            ASSERT_TRUE(m && m->material && m->material->maskTex)
                << "frame " << frame << ": drawn without a mask, whole";
            const game::ScratchMask& mask = *m->material->maskTex;
            EXPECT_EQ(mask.sum(), 255ull * static_cast<unsigned long long>(mask.width()) *
                                      static_cast<unsigned long long>(mask.height()))
                << "frame " << frame << ": part of it shows";
        }
        EXPECT_GT(shownFrames, 0);
    }
}

// The lice the second shower catches are rinsed off the shower head (they used to ride on it
// to the end of the level).
TEST(LevelEnds, TheCaughtLiceAreRinsedOffTheShower) {
    for (const char* scene : {"Customer1", "Customer2", "Customer3", "Customer4"}) {
        SCOPED_TRACE(scene);
        PlayedTo p(scene, "Showering", 2);
        ASSERT_TRUE(p.reached);
        p.w.steps(180);  // the shower flies back to its place
        p.withManager([](auto& m) {
            ASSERT_FALSE(m.lices.empty());
            for (const auto& louse : m.lices)
                EXPECT_TRUE(seenPictures(*louse.get()).empty()) << louse->path();
        });
    }
}

// The cream the tube pressed onto the cut goes with the spread cream: nothing of it is left
// on his cheek once the cotton has wiped the cut (the blob used to stay to the end).
TEST(LevelEnds, NoRashCreamIsLeftOnHisCheek) {
    for (const char* scene : {"Customer1", "Customer4"}) {
        SCOPED_TRACE(scene);
        PlayedTo p(scene, "Injury");
        ASSERT_TRUE(p.reached);
        auto* cm = p.w.findComponent<game::Customer_Manager>();
        ASSERT_TRUE(cm && cm->injury);
        const auto* script = cm->injury->get<game::InjuryRemove>();
        ASSERT_TRUE(script && script->rash_Cream_Pos);
        EXPECT_EQ(seenPictures(*cm->injury.get()), std::vector<std::string>{});
        EXPECT_EQ(seenPictures(*script->rash_Cream_Pos.get()), std::vector<std::string>{});
    }
}

// Every level, played three ways, ends clean: the check at each task's end and at the
// hand-over finds nothing left behind.
struct LevelEndsClean : ::testing::TestWithParam<const char*> {};

TEST_P(LevelEndsClean, WithSeeds1And7And11) {
    for (const std::uint64_t seed : {1u, 7u, 11u}) {
        SCOPED_TRACE(seed);
        eng::World w(eng::WorldConfig{seed});
        eng::setUpEngine(w);
        scenes::registerLevelScenes(w.scenes());
        ASSERT_TRUE(w.loadSceneNow(GetParam()));
        bot::BotOptions o;
        o.seed = seed;
        const bot::BotReport r = bot::playLevel(w, o);
        EXPECT_TRUE(r.finished) << r.message;
        std::string faults;
        for (const auto& f : r.endFaults) faults += f + "\n";
        EXPECT_TRUE(r.endFaults.empty()) << faults;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelEndsClean,
                         ::testing::Values("Customer1", "Customer2", "Customer3", "Customer4"));

// What is left is named: the level, the object and what is wrong with it; the bot reports it
// and the play counts as not clean.
TEST(LevelEndCheck, NamesTheLevelTheObjectAndWhatIsLeft) {
    eng::World w;
    eng::setUpEngine(w);
    scenes::registerLevelScenes(w.scenes());
    ASSERT_TRUE(w.loadSceneNow("Customer1"));
    bot::BotOptions o;
    const bot::BotReport r = bot::playLevel(w, o);
    ASSERT_TRUE(r.finished && r.endFaults.empty());
    auto* cm = w.findComponent<game::Customer_Manager>();
    eng::GameObject* pimple = cm->_pimple_Remover.removeable_Items[7].get();
    pimple->child(4)->get<eng::Picture>()->color.a = 1.0f;  // its pus shows again
    cm->laser_Tool->get<game::MyDragScript>()->setEnabled(true);
    cm->laser_Tool->get<game::MyDragScript>()->Animbool = true;
    const auto faults = bot::handOverFaults(w);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "Scene \"Customer1\": object \"" + pimple->child(4)->path() +
                             "\": a pimple is still to be seen");
    EXPECT_EQ(faults[1], "Scene \"Customer1\": object \"" + cm->laser_Tool->path() +
                             "\": is left enabled and pulsing for the player");
    // A task's end looks only at what that task owns.
    EXPECT_EQ(bot::taskEndFaults(w, "Pimple_Removing", -1).size(), 1u);
    EXPECT_TRUE(bot::taskEndFaults(w, "Web_Clean", -1).empty());
    EXPECT_EQ(bot::taskEndFaults(w, "Pimple_Exit", 0.875f).back(),
              "Scene \"Customer1\": object \"" + cm->gameObject().path() +
                  "\": the progress bar peaked at 0.875, its 8 steps of 0.125 end at 1.000");
}

}  // namespace
