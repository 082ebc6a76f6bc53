// What each level draws over what, and where: the lice crawl under the drops and the lather
// and ride under the shower head that catches them, the first shampoo drop lies clear of
// every louse, the girl's mask pot steps out of the bins' way, and the progress bar stands
// clear of the mirror and the tool table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "game/ui/step_aside.h"
#include "scenes/level_scenes.h"

namespace {

using eng::GameObject;

struct Level {
    eng::World w;
    explicit Level(const std::string& scene) {
        eng::setUpEngine(w);
        scenes::registerLevelScenes(w.scenes());
        EXPECT_TRUE(w.loadSceneNow(scene));
    }
    GameObject& find(const std::string& path) {
        GameObject* o = w.find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
};

// Position among its siblings: a later sibling is drawn over an earlier one.
std::size_t drawnAt(const GameObject& o) {
    const auto& siblings = o.parent()->children();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == &o) return i;
    return siblings.size();
}

const char* const kLevels[] = {"Customer1", "Customer2", "Customer3", "Customer4"};

TEST(DrawingOrder, LiceLieUnderTheDropsAndTheLatherAndUnderTheShowerHead) {
    for (const char* scene : kLevels) {
        SCOPED_TRACE(scene);
        Level l(scene);
        const std::size_t firstCover = std::min({drawnAt(l.find("Canvas/Customer/ShampooDrop0")),
                                                 drawnAt(l.find("Canvas/Customer/AntiliceDrop0")),
                                                 drawnAt(l.find("Canvas/Customer/Lather"))});
        for (int i = 0; i < 3; ++i) {
            GameObject& louse = l.find("Canvas/Customer/Louse" + std::to_string(i));
            EXPECT_LT(drawnAt(louse), firstCover) << louse.name();
        }
        EXPECT_LT(drawnAt(l.find("Canvas/SideTools/Shower/LouseCatch")),
                  drawnAt(l.find("Canvas/SideTools/Shower/Head")));
    }
}

TEST(DrawingOrder, TheFirstShampooDropLiesClearOfEveryLouse) {
    for (const char* scene : kLevels) {
        SCOPED_TRACE(scene);
        Level l(scene);
        const auto drop = l.find("Canvas/Customer/ShampooDrop0").transform().anchoredPosition();
        for (int i = 0; i < 3; ++i) {
            const auto louse =
                l.find("Canvas/Customer/Louse" + std::to_string(i)).transform().anchoredPosition();
            // The drop (80 x 60) and the louse as drawn (56 x 56) do not overlap, with a gap.
            const bool apart = std::fabs(drop.x - louse.x) > 40 + 28 + 4 ||
                               std::fabs(drop.y - louse.y) > 30 + 28 + 4;
            EXPECT_TRUE(apart) << "louse " << i;
        }
    }
}

TEST(DrawingOrder, TheProgressBarStandsBesideTheMirrorClearOfTheToolTable) {
    for (const char* scene : kLevels) {
        SCOPED_TRACE(scene);
        Level l(scene);
        GameObject& bar = l.find("Canvas/ProgressBar");
        const auto at = bar.transform().anchoredPosition();
        // Standing up: its length runs up and down, left of the customer's chair (x -450).
        const float halfLength =
            0.5f * bar.transform().sizeDelta().x * bar.transform().localScale().x;
        const float halfWidth =
            0.5f * bar.transform().sizeDelta().y * bar.transform().localScale().y;
        EXPECT_NEAR(std::fabs(bar.transform().localRotationZ()), 90.0f, 0.01f);
        EXPECT_LT(at.x + halfWidth, -450.0f);
        EXPECT_LT(at.y + halfLength, 540.0f) << "inside the picture";
        EXPECT_GT(at.y - halfLength, -100.0f) << "above the bins and the mask pot";
    }
}

TEST(DrawingOrder, HerMaskPotStepsAsideForBothBins) {
    for (const char* scene : {"Customer2", "Customer3"}) {
        SCOPED_TRACE(scene);
        Level l(scene);
        auto* aside = l.find("Canvas/SideTools/GreenMaskPot").get<game::StepAside>();
        ASSERT_NE(aside, nullptr);
        ASSERT_EQ(aside->others.size(), 2u);
        EXPECT_EQ(aside->others[0].get(), &l.find("Canvas/DustBin"));
        EXPECT_EQ(aside->others[1].get(), &l.find("Canvas/DustBin2"));
    }
}

}  // namespace
