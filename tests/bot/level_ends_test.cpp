// The real level scenes played by the bot to the moment where a leftover used to show: what a
// task cleaned is gone when it ends, its tool is back, and nothing of it is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "bot/bot.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/ui/picture.h"
#include "game/treatment/customer_manager.h"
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

    PlayedTo(const char* scene, std::string_view task, int nth = 1, std::uint64_t seed = 1)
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
            if (done == task && ++seen == nth) throw Reached{};
            barPeak = 0;
        };
        try {
            bot::playLevel(w, o);
        } catch (const Reached&) {
            reached = true;
        }
    }

    eng::Picture* fillbar() {
        if (auto* g = w.findComponent<game::Girl_Customer_Manager>()) return g->fillbar.get();
        if (auto* b = w.findComponent<game::Customer_Manager>()) return b->fillbar.get();
        return nullptr;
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

}  // namespace
