// The bot through the makeover of the real levels: one choice a panel from its seed, the
// colour painted on, the reveal watched to its end, and another seed another outfit.
#include "bot/makeover_play.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/tween/tween_preset.h"
#include "game/makeover/girl_item_selection.h"
#include "game/makeover/item_selection.h"
#include "scenes/level_scenes.h"

namespace {

// Plays one level to the end of the bot's run inside the constructor and keeps the world, so a
// test can look at the components and the log afterwards. When the scene does not load, the
// constructor returns early: report keeps its initial values and shots stays empty.
struct Played {
    eng::World w;
    bot::BotReport report;
    std::vector<std::string> shots;

    Played(const char* scene, std::uint64_t seed) : w(eng::WorldConfig{seed}) {
        eng::setUpEngine(w);
        scenes::registerLevelScenes(w.scenes());
        if (!w.loadSceneNow(scene)) return;
        bot::BotOptions o;
        o.seed = seed;
        // The view is turned into an owned string here, so shots does not depend on the text
        // behind it living past the callback.
        o.onMakeoverShot = [this](std::string_view s) { shots.emplace_back(s); };
        report = bot::playLevel(w, o);
    }
    // The bot's choice lines, in order.
    std::vector<std::string> choices() {
        std::vector<std::string> out;
        // With position 0, rfind can match only at the very start of the message, so a line that
        // has the prefix further in is not counted.
        for (const auto& m : w.log().messages())
            if (m.rfind("bot: makeover: ", 0) == 0) out.push_back(m);
        return out;
    }
};

// An unset button or one without an "In" preset gives false instead of a null access, so a missing
// fly-in fails the expectation.
bool flownIn(const eng::Ref<eng::Button>& b) {
    const auto* in = b ? eng::findPreset(b->gameObject(), "In") : nullptr;
    return in && in->isComplete();
}

struct DressedLevel {
    const char* scene;
    bool boy;
};

// One level a case, so that the plays run side by side.
class MakeoverPlayLevel : public ::testing::TestWithParam<DressedLevel> {};

TEST_P(MakeoverPlayLevel, IsDressedPanelByPanelAndTheRevealEndsWithItsButtonsIn) {
    const std::vector<std::string> boy{"hair", "colour", "shirt", "beard", "cap", "glasses"};
    const std::vector<std::string> girl{"colour", "hairstyle", "shirt", "hairband", "necklace"};
    {
        // Both vectors are const lvalues of the same type, so the conditional copies nothing and
        // panels refers straight to boy or girl, which outlive c.
        const struct {
            const char* scene;
            const std::vector<std::string>& panels;
        } c{GetParam().scene, GetParam().boy ? boy : girl};
        SCOPED_TRACE(c.scene);
        Played p(c.scene, 3);
        ASSERT_TRUE(p.report.finished) << p.report.message;
        EXPECT_TRUE(p.report.makeoverDone) << p.report.message;
        const auto lines = p.choices();
        // Must stop the test on a mismatch, because the loop below indexes c.panels by the line
        // number.
        ASSERT_EQ(lines.size(), c.panels.size());
        // The space after the panel's name makes it match as a whole word: "hair " does not accept
        // a line for "hairstyle" or "hairband".
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind("bot: makeover: " + c.panels[i] + " ", 0), 0u) << lines[i];
        // One shot a panel in panel order, then the reveal: seven for a boy, six for a girl.
        std::vector<std::string> wantShots = c.panels;
        wantShots.push_back("reveal");
        EXPECT_EQ(p.shots, wantShots);
        if (auto* is = p.w.findComponent<game::ItemSelection>()) {
            EXPECT_TRUE(flownIn(is->_camera) && flownIn(is->_next));
            EXPECT_TRUE(is->isAllOk);
            EXPECT_EQ(is->_character->parent()->name(), "Holder");
            EXPECT_FLOAT_EQ(is->colored_Hair->alpha(), 1.0f) << "the colour was steamed in";
        } else {
            auto* gis = p.w.findComponent<game::Girl_Item_Selection>();
            ASSERT_NE(gis, nullptr);
            EXPECT_TRUE(flownIn(gis->_camera) && flownIn(gis->_next));
            EXPECT_EQ(gis->_character->parent()->name(), "Holder");
            EXPECT_FLOAT_EQ(gis->colored_Hair->alpha(), 1.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MakeoverPlayLevel,
                         ::testing::Values(DressedLevel{"Customer1", true},
                                           DressedLevel{"Customer2", false},
                                           DressedLevel{"Customer3", false},
                                           DressedLevel{"Customer4", true}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(MakeoverPlay, OtherSeedsDressTheCustomerOtherwiseAndTheSameSeedTheSame) {
    // A set keeps equal lists of choices once, so its size is the number of different outfits.
    std::set<std::vector<std::string>> outfits;
    std::vector<std::string> seven;
    for (std::uint64_t seed : {1u, 7u, 11u}) {
        Played p("Customer1", seed);
        ASSERT_TRUE(p.report.makeoverDone) << p.report.message;
        outfits.insert(p.choices());
        if (seed == 7) seven = p.choices();
    }
    // Two of the three seeds may happen to choose alike; only all three giving the same outfit
    // fails.
    EXPECT_GE(outfits.size(), 2u);
    Played again("Customer1", 7);
    EXPECT_EQ(again.choices(), seven);
}

}  // namespace
