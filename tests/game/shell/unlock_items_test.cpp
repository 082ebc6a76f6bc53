// A makeover item's lock: open items do what they do; a locked one asks for a rewarded ad only
// with a network and the player's consent to ads, and the reward opens it for good.
#include "game/shell/unlock_items.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "game/ads/ad_slots.h"
#include "game/ads/ads_manager.h"
#include "game/shell/long_lived.h"
#include "services/ad_service.h"

namespace {

// A rewarded slot that holds an ad, and grants the reward when it is shown.
class FilledRewarded : public game::AdSlots {
  public:
    explicit FilledRewarded(eng::World& w) : w_(w) {}
    bool rewardedHeld() const override { return true; }
    bool rewardedShowable() const override { return true; }
    void ShowRewardedAd() override {
        ++shown;
        if (auto* m = game::AdsManager::Instance(w_)) m->RewardGranted();
    }
    int shown = 0;

  private:
    eng::World& w_;
};

struct LockedItem {
    eng::World w;
    eng::ScriptedInput finger{w};
    game::UnlockItems* lock = nullptr;
    int performed = 0;
    FilledRewarded* slots = nullptr;

    explicit LockedItem(bool stored = false) {
        eng::setUpEngine(w);
        if (stored) eng::prefs(w).setInt("Unlock_Item7", 1);
        w.scenes().add("Item", [this](eng::World& world) {
            game::addLongLivedObjects(world);
            auto& canvas = world.createObject("Canvas");
            canvas.add<eng::Canvas>().renderMode = eng::RenderMode::ScreenSpaceOverlay;
            auto& item = world.createObject("Item", &canvas);
            item.transform().setSizeDelta({200, 200});
            item.add<eng::Picture>();
            lock = &item.add<game::UnlockItems>();
            lock->item_Id = 7;
            lock->item_Lock = &world.createObject("Lock", &item);
            lock->perform_Function.AddListener([this] { ++performed; });
            item.add<eng::Button>().onClick.AddListener([this] { lock->Unlock_Item(); });
        });
        EXPECT_TRUE(w.loadSceneNow("Item"));
        auto s = std::make_unique<FilledRewarded>(w);
        slots = s.get();
        game::AdsManager::Instance(w)->setSlots(std::move(s));
        w.step();
    }
    void press() { finger.tap({960, 540}); }
    bool lockShown() { return lock->item_Lock->activeSelf(); }
};

TEST(UnlockItems, AnOpenItemDoesItsChoiceAtOnce) {
    LockedItem t(/*stored=*/true);
    EXPECT_FALSE(t.lockShown()) << "opened in an earlier run";
    t.press();
    EXPECT_EQ(t.performed, 1);
    EXPECT_EQ(t.slots->shown, 0);
}

TEST(UnlockItems, WithoutANetworkOrConsentItStaysLockedAndOnlyLogs) {
    struct Case {
        const char* what;
        bool offline;
        bool mayRequestAds;
        const char* line;
    };
    const Case cases[] = {
        {"no network", true, true, "Error. Check internet connection!"},
        {"ads refused", false, false,
         "UnlockItems: ads may not be requested (no consent); the item stays locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LockedItem t;
        t.w.system<eng::PlatformServices>().setOffline(c.offline);
        services::ads(t.w).setMayRequestAds(c.mayRequestAds);
        t.press();
        EXPECT_TRUE(t.w.log().contains(c.line));
        EXPECT_FALSE(t.w.log().contains("Play RewardAdd"));
        EXPECT_EQ(services::ads(t.w).count("Show_Ad_Reward"), 0) << "no ad asked for";
        EXPECT_TRUE(t.lockShown());
        EXPECT_EQ(t.performed, 0);
        EXPECT_EQ(eng::prefs(t.w).getInt("Unlock_Item7"), 0);
    }
}

TEST(UnlockItems, ARewardedAdOpensItForGoodAndTheNextPressMakesTheChoice) {
    LockedItem t;
    t.press();
    EXPECT_TRUE(t.w.log().contains("Play RewardAdd"));
    EXPECT_EQ(t.slots->shown, 1);
    EXPECT_FALSE(t.lockShown());
    EXPECT_EQ(eng::prefs(t.w).getInt("Unlock_Item7"), 1);
    EXPECT_TRUE(t.w.log().contains("7"));
    EXPECT_EQ(t.performed, 0) << "the reward opens the lock; the choice waits for a press";
    t.press();
    EXPECT_EQ(t.performed, 1);
    EXPECT_EQ(t.slots->shown, 1);
}

}  // namespace
