// The safe-area panel takes the device's safe area as its anchors, once, as it is created.
#include "game/shell/screen_utilities.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/platform_services.h"

namespace {

TEST(SafeArea, TheAnchorsAreTheSafeAreaAsFractionsOfTheScreen) {
    struct Case {
        const char* what;
        std::optional<eng::ScreenRect> safe;  // none: no notch, the whole screen is safe
        eng::Vec2 min, max;
    };
    const Case cases[] = {
        {"no notch", std::nullopt, {0, 0}, {1, 1}},
        {"a notch on the left and a bar below",
         eng::ScreenRect{96, 54, 1824, 1026},
         {0.05f, 0.05f},
         {1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::World w;
        eng::setUpEngine(w);
        auto* platform = w.system<eng::PlatformServices>().headless();
        platform->setScreenSize({1920, 1080});
        if (c.safe) platform->setSafeArea(*c.safe);
        auto& panel = w.createObject("Panel");
        panel.transform().makeRect();
        auto& safe = panel.add<game::SafeArea>();
        w.step();
        EXPECT_FLOAT_EQ(safe.minAnchor.x, c.min.x);
        EXPECT_FLOAT_EQ(safe.minAnchor.y, c.min.y);
        EXPECT_FLOAT_EQ(safe.maxAnchor.x, c.max.x);
        EXPECT_FLOAT_EQ(safe.maxAnchor.y, c.max.y);
        EXPECT_FLOAT_EQ(panel.transform().anchorMin().x, c.min.x);
        EXPECT_FLOAT_EQ(panel.transform().anchorMax().y, c.max.y);
        // Later changes of the safe area are not followed.
        platform->setSafeArea({0, 0, 960, 540});
        w.step();
        EXPECT_FLOAT_EQ(panel.transform().anchorMax().x, c.max.x);
    }
}

}  // namespace
