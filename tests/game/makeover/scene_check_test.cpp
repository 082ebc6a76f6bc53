// The scene check of the makeover: every index a choice button passes has its sprite, every
// colour list has a picture for every style, and a missing one names the scene, the object
// and the field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "game/makeover/girl_item_selection.h"
#include "game/makeover/item_selection.h"
#include "game/shell/game_manager.h"
#include "support/game/treatment/boy_fixture.h"
#include "support/game/treatment/girl_fixture.h"

namespace {

// The errors of a fixture scene spoiled by `spoil` after it is built ("" when it starts).
template <class Selection>
std::vector<std::string> errorsOf(bool girl, const std::function<void(Selection&)>& spoil) {
    // Every call gets its own world, so damage done for one case cannot reach the next.
    eng::World w;
    eng::setUpEngine(w);
    // The builder copies `girl` and `spoil`. The damage is done inside the builder, so it is
    // already there when the load judges the scene.
    w.scenes().add("Makeover", [girl, spoil](eng::World& world) {
        if (girl)
            game::buildGirlFixture(world);
        else
            game::buildBoyFixture(world);
        // The result is dereferenced unchecked, so `girl` must agree with `Selection`: true goes
        // with Girl_Item_Selection, false with ItemSelection.
        spoil(*world.findComponent<Selection>(true));
    });
    // An empty list therefore stands for a scene that loaded, which the checks on unspoiled
    // fixtures rely on.
    if (w.loadSceneNow("Makeover")) return {};
    return w.sceneErrors();
}

// Matches a part of any one entry, so an expected text may leave out the scene name and whatever
// else surrounds it.
bool has(const std::vector<std::string>& errors, const std::string& part) {
    for (const auto& e : errors)
        if (e.find(part) != std::string::npos) return true;
    return false;
}

TEST(MakeoverSceneCheck, AShortSpriteListNamesTheButtonAndTheField) {
    using game::ItemSelection;
    struct Case {
        const char* what;
        std::function<void(ItemSelection&)> spoil;
        std::string error;
    };
    // Resizing to 3 leaves indices 0 to 2, so PickShirt3, which passes 3, is the first button
    // without a sprite. The expected text must match the message word for word.
    const Case cases[] = {
        {"a shirt short", [](ItemSelection& is) { is._shirt.change_Image_Sp.resize(3); },
         "object \"Canvas/ItemScroller/Content2/PickShirt3\" (ChoiceButton): field \"index\" is "
         "3, but IS._shirt.change_Image_Sp has 3 entries"},
        {"a colour short of the styles", [](ItemSelection& is) { is.red_Hair.resize(2); },
         "(ItemSelection): field \"red_Hair\" needs at least 4 sprites"},
        {"a panel missing", [](ItemSelection& is) { is.content.pop_back(); },
         "(ItemSelection): field \"content\" has 5 entries, needs exactly 6"},
        {"no reveal frame", [](ItemSelection& is) { is.newLook = nullptr; },
         "(ItemSelection): field \"newLook\" is not set"},
        {"no confetti",
         [](ItemSelection& is) {
             // The object spoiled here is the GameManager, reached through the selection's world,
             // because the confetti does not belong to the selection itself.
             is.world().findComponent<game::GameManager>(true)->P_Confitte = nullptr;
         },
         "field \"GameManager.instance\" the scene has no GameManager with its P_Confitte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto errors = errorsOf<ItemSelection>(false, c.spoil);
        // This has to be an ASSERT: the messages below call errors.front(), which is undefined on
        // an empty vector.
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(has(errors, "Scene \"Makeover\"")) << errors.front();
        EXPECT_TRUE(has(errors, c.error)) << errors.front();
    }
    // The unspoiled fixture must load. Otherwise the errors above could come from the fixture and
    // not from the damage.
    EXPECT_TRUE(errorsOf<ItemSelection>(false, [](ItemSelection&) {}).empty());
}

TEST(MakeoverSceneCheck, HerListsAreCheckedAlike) {
    using game::Girl_Item_Selection;
    const auto shapes = errorsOf<Girl_Item_Selection>(
        true, [](Girl_Item_Selection& g) { g.straight_curls_green_Hair.resize(1); });
    EXPECT_TRUE(has(shapes, "field \"straight_curls_green_Hair\" needs at least 2 sprites"));
    // With the list emptied even index 0 is out of range, so the very first necklace button is
    // reported.
    const auto necklace = errorsOf<Girl_Item_Selection>(
        true, [](Girl_Item_Selection& g) { g._necklace.change_Image_Sp.clear(); });
    EXPECT_TRUE(has(necklace,
                    "PickNecklace0\" (ChoiceButton): field \"index\" is 0, but "
                    "GIS._necklace.change_Image_Sp has 0 entries"));
    EXPECT_TRUE(errorsOf<Girl_Item_Selection>(true, [](Girl_Item_Selection&) {}).empty());
}

}  // namespace
