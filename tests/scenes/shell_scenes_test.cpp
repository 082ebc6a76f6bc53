// The screens around the levels, as the game registers them: the consent gate's paths, the
// splash and loading bars, the level map's progression, the menu's links and exit behind
// the grown-ups' check. Everything is pressed through the scripted finger.
#include "scenes/shell_scenes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/runtime_images.h"
#include "engine/ui/text.h"
#include "game/photo/gallery_screen.h"
#include "game/photo/photo_viewer.h"
#include "game/shell/game_manager.h"
#include "game/shell/level_progress.h"
#include "game/shell/loading.h"
#include "game/shell/parental_gate.h"
#include "services/ad_service.h"
#include "services/consent_service.h"
#include "services/gallery/gallery.h"
#include "services/gallery/gallery_service.h"

namespace {

// Each test builds its own Game, so saved progress, log, ads and clock start fresh. The finger
// holds a reference to the world, so `w` has to stay declared before it: members are built in
// declaration order and destroyed in reverse.
struct Game {
    eng::World w;
    eng::ScriptedInput finger{w};
    Game() {
        eng::setUpEngine(w);
        scenes::registerGameScenes(w.scenes());
    }
    eng::HeadlessPlatform& platform() { return *w.system<eng::PlatformServices>().headless(); }
    // Steps once even when the load failed, so the result speaks for the load alone. After a good
    // load the scene has already had one frame when this returns.
    bool open(const std::string& scene) {
        const bool ok = w.loadSceneNow(scene);
        w.step();
        return ok;
    }
    // The tap goes to a point on the screen, not to the object, so whatever lies on top there
    // receives it. The assertions return from this helper alone: a missing or inactive button
    // fails the test, but the caller's next lines still run.
    void press(const std::string& path) {
        auto* o = w.find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        finger.tap(finger.screenPointOf(*o));
    }
    // Steps until `scene` shows, for at most `seconds` of game time.
    bool reach(const std::string& scene, double seconds = 12) {
        // The limit is counted on the world's clock, so a slow machine does not change the
        // outcome. If the scene already shows, no step is taken; on a timeout the comparison below
        // returns false.
        const double end = w.time().time() + seconds;
        while (w.activeSceneName() != scene && w.time().time() < end) w.step();
        return w.activeSceneName() == scene;
    }
    bool logged(const std::string& line) { return w.log().contains(line); }
    int pref(const std::string& key) { return eng::prefs(w).getInt(key); }
    // Usable only while LevelSelection is showing, because the found object is used directly. The
    // same holds for `pulsing`.
    bool locked(int card) {
        return w.find("Canvas/Card" + std::to_string(card) + "/Lock")->activeInHierarchy();
    }
    bool pulsing(int card) {
        return w.find("Canvas/Card" + std::to_string(card))->get<game::ItemInfo>()->pulsing();
    }
};

TEST(ShellScenes, TheConsentScreenIsBuildIndexZeroAndTheSplashIndexOne) {
    Game g;
    EXPECT_EQ(*g.w.scenes().nameOf(0), "Consent");
    EXPECT_EQ(*g.w.scenes().nameOf(1), "Splash");
    for (const char* scene : {"Consent", "Splash", "MainMenu", "LevelSelection", "Loading"}) {
        SCOPED_TRACE(scene);
        EXPECT_TRUE(g.open(scene));
        EXPECT_TRUE(g.logged(std::string("scene: ") + scene));
    }
}

// Each row sets up one way through the gate and states where it must end: on the splash, with the
// right permission for ads and exactly the expected log lines. A row with an answer needs a mode
// that brings up the form. "no network" also uses Accept, yet expects no answer because the
// service is never reached.
TEST(ShellScenes, EveryConsentPathReachesTheSplashAndOnlyTheErrorsLog) {
    using services::ConsentMode;
    struct Case {
        const char* what;
        ConsentMode mode;
        bool offline;
        std::optional<bool> answer;  // the parent's answer on the form, when it shows
        bool mayRequestAds;
        const char* logged;  // "" : nothing from the gate
    };
    const Case cases[] = {
        {"no network", ConsentMode::Accept, true, std::nullopt, false, ""},
        {"not required", ConsentMode::NotRequired, false, std::nullopt, true, ""},
        {"update error", ConsentMode::UpdateError, false, std::nullopt, false,
         "ConsentManagementSystem: consent information could not be updated (simulated)"},
        {"form error", ConsentMode::FormError, false, std::nullopt, false,
         "ConsentManagementSystem: consent form could not be loaded (simulated)"},
        {"accepted", ConsentMode::Accept, false, true, true, ""},
        {"refused", ConsentMode::Refuse, false, false, false, ""},
        {"already given", ConsentMode::Given, false, std::nullopt, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        // The mode and the network state have to be set before the scene opens, since the gate
        // begins its work as soon as it is loaded.
        services::consent(g.w).setMode(c.mode);
        g.w.system<eng::PlatformServices>().setOffline(c.offline);
        ASSERT_TRUE(g.open("Consent"));
        EXPECT_TRUE(services::ads(g.w).eventsOnMainThread());
        if (c.offline) {
            // `open` has already run one frame, so the splash must be showing by the second. The
            // `reach` further down then returns without stepping.
            g.w.step();
            EXPECT_EQ(g.w.activeSceneName(), "Splash") << "at once";
            EXPECT_TRUE(services::consent(g.w).requests().empty()) << "the service is not asked";
        }
        if (c.answer) {
            // Sixty steps are one second of game time, enough for the form to appear. Being still
            // on Consent after that shows that the gate has no timeout shorter than this wait.
            g.w.steps(60);
            ASSERT_TRUE(g.w.find("Canvas/ConsentForm")->activeInHierarchy()) << "the form shows";
            EXPECT_EQ(g.w.activeSceneName(), "Consent") << "waiting for the parent";
            g.press(*c.answer ? "Canvas/ConsentForm/Panel/Accept"
                              : "Canvas/ConsentForm/Panel/Decline");
        }
        EXPECT_TRUE(g.reach("Splash", 3));
        EXPECT_EQ(services::ads(g.w).mayRequestAds(), c.mayRequestAds);
        if (!c.answer) {
            // `rfind` with position 0 matches only at the very start, so this says that no
            // recorded request begins with "answer".
            for (const auto& r : services::consent(g.w).requests())
                EXPECT_EQ(r.rfind("answer", 0), std::string::npos) << "no form was answered";
        }
        // Collects what the gate itself logged. Opening the screen writes "scene: Consent", which
        // also contains the word, so scene lines are left out. Comparing the whole list below
        // means that a message logged twice fails as well.
        std::vector<std::string> gateLines;
        for (const auto& l : g.w.log().messages())
            if (l.find("Consent") != std::string::npos && l.find("scene:") == std::string::npos)
                gateLines.push_back(l);
        // Tests the first character: an empty string starts with its terminator, which is false,
        // so those rows take the branch that expects silence.
        if (*c.logged)
            EXPECT_EQ(gateLines, std::vector<std::string>{c.logged});
        else
            EXPECT_TRUE(gateLines.empty()) << gateLines.front();
    }
}

TEST(ShellScenes, TheSplashBarFillsInFiveSecondsThenTheMenuOpens) {
    Game g;
    ASSERT_TRUE(g.open("Splash"));
    // With the step inside `open` this makes 291 frames, about 4.85 seconds at 60 a second: just
    // short of the full bar. The 0.3 seconds allowed next reach to about 5.15, so the change is
    // pinned from both sides.
    g.w.steps(4 * 60 + 50);
    EXPECT_EQ(g.w.activeSceneName(), "Splash");
    EXPECT_TRUE(g.reach("MainMenu", 0.3));
    // Reads the world's clock directly, which works because the splash is the first scene opened
    // in this world.
    EXPECT_NEAR(g.w.time().time(), 5.0, 0.05);
}

TEST(ShellScenes, LoadingAsksTheInterstitialAtHalfASecondAndOpensTheTargetWhenTheBarIsFull) {
    Game g;
    ASSERT_TRUE(g.open("MainMenu"));
    // Taken before the request, so the times below include the frame in which the scene changes.
    // The tolerance of 0.05 seconds is three frames.
    const double start = g.w.time().time();
    game::Loading::LoadingScene(g.w, "LevelSelection");
    // The request takes effect on the next step, and the loading screen's first frame comes with
    // the step after it. The banner calls are counted only then.
    g.w.step();
    ASSERT_EQ(g.w.activeSceneName(), "Loading");
    g.w.step();  // its first frame
    auto& ads = services::ads(g.w);
    EXPECT_EQ(ads.count("Show_BannerAd_Medium"), 1);
    EXPECT_EQ(ads.count("Hide_BannerAd1"), 1);
    EXPECT_TRUE(g.reach("LevelSelection", 6));
    const auto inter = ads.times("Show_Ad_Inter");
    ASSERT_EQ(inter.size(), 1u);
    EXPECT_NEAR(inter[0] - start, 0.5, 0.05) << "half a second into the loading screen";
    EXPECT_NEAR(g.w.time().time() - start, 5.0, 0.05) << "the bar did not wait for the ad";
    EXPECT_EQ(ads.count("Show_BannerAd1"), 1) << "the banners back as they were";
    EXPECT_EQ(ads.count("Hide_BannerAd_Medium"), 1);
}

// Leaves the level `scene` as its reveal's button does, and comes back to the map.
void completeLevel(Game& g, const std::string& scene) {
    g.w.loadSceneNow(scene);
    game::GameManager::instance(g.w)->SceneChange("LevelSelection");
    ASSERT_TRUE(g.reach("LevelSelection", 6));
    g.w.step();
}

// One story told in order, each part building on the progress saved by the one before. Cards count
// from 0 and levels from 1: Customer1 is card 0, and completing it opens card 1. "Unlock" holds
// the id of the card to pulse, going 0, 1, 4, 3 at the points checked here.
TEST(ShellScenes, TheMapOpensCardsInOrderAndPulsesTheNewestOne) {
    Game g;
    // A fresh install: only card 0 is open, and it pulses ("Unlock" reads 0).
    ASSERT_TRUE(g.open("LevelSelection"));
    EXPECT_FALSE(g.locked(0));
    EXPECT_TRUE(g.pulsing(0));
    for (int c = 1; c < 4; ++c) EXPECT_TRUE(g.locked(c));
    EXPECT_EQ(g.pref("level0"), 1);

    // A locked card does nothing at all.
    g.press("Canvas/Card2");
    g.w.steps(3);
    EXPECT_EQ(g.w.activeSceneName(), "LevelSelection");

    // Completing Customer1 opens card 1 and makes it pulse.
    completeLevel(g, "Customer1");
    EXPECT_FALSE(g.locked(1));
    EXPECT_TRUE(g.pulsing(1));
    EXPECT_FALSE(g.pulsing(0));
    EXPECT_EQ(g.pref("Customer1"), 1);
    EXPECT_EQ(g.pref("Unlock"), 1);

    // Replaying it: "Unlock" 4, nothing pulses.
    completeLevel(g, "Customer1");
    // Card ids end at 3, so the value 4 matches no card and the pulse stops everywhere.
    EXPECT_EQ(g.pref("Unlock"), 4);
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(g.pulsing(c));

    // Leaving a level for the menu records nothing.
    g.w.loadSceneNow("Customer2");
    game::GameManager::instance(g.w)->SceneChange("MainMenu");
    EXPECT_TRUE(g.reach("MainMenu", 6));
    // Completing Customer2 would have set "Customer2" and opened card 2 through "level2". Both
    // still read 0.
    EXPECT_EQ(g.pref("Customer2"), 0);
    EXPECT_EQ(g.pref("level2"), 0);

    // Picks up from "Unlock" 4: finishing these two opens cards 2 and 3, and the last one opened
    // leaves 3 behind.
    for (const char* level : {"Customer2", "Customer3"}) completeLevel(g, level);
    EXPECT_EQ(g.pref("Unlock"), 3);
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(g.locked(c));
    // The last level, with every card open: "Unlock" stays as it is.
    completeLevel(g, "Customer4");
    EXPECT_EQ(g.pref("Unlock"), 3);
    EXPECT_EQ(g.pref("Customer4"), 1);

    // An open card opens its level through the loading screen.
    g.press("Canvas/Card2");
    // The target is stored by the press itself, before the loading screen has run its course. Card
    // 2 leads to Customer3, one number higher.
    EXPECT_EQ(game::Loading::SceneToLoad(g.w), "Customer3");
    EXPECT_TRUE(g.reach("Customer3", 6));
}

TEST(ShellScenes, ACardIdOutsideTheFourLevelsFailsTheSceneCheckAndIsIgnoredAtUse) {
    Game g;
    ASSERT_TRUE(g.open("LevelSelection"));
    auto* card = g.w.find("Canvas/Card3")->get<game::ItemInfo>();
    card->id_Level = 4;
    const auto errors = g.w.checkScene();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Canvas/Card3\" (ItemInfo): field \"id_Level\" is 4, not a card "
                             "id (0 to 3)"),
              std::string::npos)
        << errors[0];
    // Marks the nonexistent card as open, so that the refusal can come only from the range check
    // and not from a lock. `UnlockLevel` is called directly for the same reason: no tap stands
    // between the id and the check.
    eng::prefs(g.w).setInt("level4", 1);
    card->UnlockLevel();
    EXPECT_TRUE(g.logged("ItemInfo: card id 4 is not a level (0 to 3); nothing opens"));
    g.w.steps(2);
    EXPECT_EQ(g.w.activeSceneName(), "LevelSelection");
}

TEST(ShellScenes, LinksAndExitWaitForTheGrownUpsAnswerAndOnlyWebLinksOpen) {
    Game g;
    ASSERT_TRUE(g.open("MainMenu"));
    // This pointer is kept for the whole test, which holds because the menu is never left.
    auto* gate = g.w.find("GameManager")->get<game::ParentalGate>();
    auto& platform = g.platform();

    // The menu's link: a wrong answer opens nothing, the right one opens it.
    g.press("Canvas/MoreGames");
    ASSERT_TRUE(gate->asking());
    const std::string question = gate->question->text;
    EXPECT_EQ(question.rfind("What is ", 0), 0u) << question;
    // Picks one of the two wrong answers of three: if the right one is 2, then (2 + 1) % 3 gives
    // 0.
    g.press("Canvas/Gate/Panel/Answer" + std::to_string((gate->rightAnswer() + 1) % 3));
    EXPECT_TRUE(platform.openedUrls().empty());
    EXPECT_FALSE(g.w.find("Canvas/Gate")->activeInHierarchy());
    g.press("Canvas/MoreGames");
    // A wrong answer has closed the check, so the link was pressed again. The right answer is read
    // after that press because it belongs to the question now showing. One address in the list
    // also proves that the first try opened nothing.
    g.press("Canvas/Gate/Panel/Answer" + std::to_string(gate->rightAnswer()));
    EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"https://example.org/games"});

    // While it asks, the check covers every other button of the menu.
    g.press("Canvas/Exit");
    ASSERT_TRUE(gate->asking());
    for (const char* other :
         {"Canvas/Exit", "Canvas/MoreGames", "Canvas/Privacy", "Canvas/Gallery"}) {
        SCOPED_TRACE(other);
        // The buttons stay active under the check, so `press` accepts them, but the tap lands on
        // what covers them. Exit is in the list too: pressing it again must neither quit nor
        // dismiss the question.
        g.press(other);
        EXPECT_TRUE(gate->asking());
        EXPECT_FALSE(g.w.findComponent<game::GalleryScreen>()->isOpen());
        EXPECT_EQ(g.w.activeSceneName(), "MainMenu");
    }
    EXPECT_EQ(platform.quitRequests(), 0);
    g.press("Canvas/Gate/Panel/Close");

    // Links that are not plain web links are refused before anyone is asked.
    struct Case {
        const char* link;
        bool opens;
    };
    // The scheme may be in capitals, but a bare scheme with no host is refused, as are links with
    // a space or a line break in them.
    const Case cases[] = {
        {"http://example.org/a?b=c", true},
        {"HTTPS://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://-x example.org", false},
        {"https://a.org/\n--help", false},
        {"mailto:a@b.org", false},
        {"", false},
    };
    auto* gm = game::GameManager::instance(g.w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(game::GameManager::isOpenableLink(c.link), c.opens);
        // An accepted link would bring up the check and leave it asking for the rows after it, so
        // only refused links go on to `OpenLink`.
        if (c.opens) continue;
        gm->OpenLink(c.link);
        EXPECT_FALSE(gate->asking());
    }
    EXPECT_TRUE(g.logged("GameManager: link refused (only http and https links open): " +
                         std::string("file:///etc/passwd")));

    // Exit: closing the check keeps the game; the right answer quits.
    g.press("Canvas/Exit");
    g.press("Canvas/Gate/Panel/Close");
    EXPECT_EQ(platform.quitRequests(), 0);
    g.press("Canvas/Exit");
    g.press("Canvas/Gate/Panel/Answer" + std::to_string(gate->rightAnswer()));
    EXPECT_EQ(platform.quitRequests(), 1);
}

TEST(ShellScenes, TheMenusGalleryButtonShowsThePickedPhotoUntilATapClosesIt) {
    Game g;
    auto& gallery = *services::gallery(g.w).gallery();
    eng::RgbImage img;
    img.width = 64;
    img.height = 36;
    // Three bytes for each pixel, 64 * 36 * 3 = 6912, all of one value. The flat 200 here and 90
    // below let a single byte tell the two photos apart later.
    img.pixels.assign(64 * 36 * 3, 200);
    const auto older = gallery.save(img, "SalonMakeover", "Salon_1.png");
    img.pixels.assign(64 * 36 * 3, 90);
    const auto newer = gallery.save(img, "SalonMakeover", "Salon_2.png");
    ASSERT_TRUE(older.ok && newer.ok);
    ASSERT_TRUE(g.open("MainMenu"));
    auto* viewer = g.w.find("GameManager")->get<game::PhotoViewer>();
    auto* screen = g.w.findComponent<game::GalleryScreen>();
    ASSERT_TRUE(viewer && screen);

    // Back from the gallery: nothing shown, the menu answers again.
    g.press("Canvas/Gallery");
    g.w.step();
    ASSERT_TRUE(screen->isOpen());
    // The newest photo comes first, so the second one saved is cell 0 and the first one is cell 1.
    EXPECT_EQ(screen->shown(), (std::vector<std::string>{newer.path, older.path}));
    // The back button is found as the panel's last child, so adding another child after it would
    // break this tap.
    g.finger.tap(g.finger.screenPointOf(*screen->panel->children().back()));
    EXPECT_FALSE(screen->isOpen());
    EXPECT_FALSE(viewer->showing());

    // A picked photo fills the screen; a tap anywhere closes it.
    g.press("Canvas/Gallery");
    g.w.steps(3);
    g.finger.tap(g.finger.screenPointOf(*screen->cell(1)));
    EXPECT_FALSE(screen->isOpen());
    ASSERT_TRUE(viewer->showing());
    const auto* shown = g.w.system<eng::RuntimeImages>().find(game::PhotoViewer::kShownSprite);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->image.pixels[0], 200) << "the older photo, second on the screen";
    g.finger.tap({100, 100});
    EXPECT_FALSE(viewer->showing());
    g.press("Canvas/Play");  // the menu is live again
}

}  // namespace
