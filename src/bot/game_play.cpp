/*
 * Plays the game as a loop over the name of the active scene: each pass does the one thing that
 * scene asks for and waits until it gives way to another. The frames run here go through step(),
 * which closes ads and notes newly opened scenes. Helpers that return false have already stored
 * the reason in the shared report, so play() can hand it back as it stands. The card number moves
 * on only after its level has been played and left.
 */
#include "bot/game_play.h"

#include <cmath>
#include <functional>

#include "bot/ad_closer.h"
#include "bot/photo_play.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform_services.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/button.h"
#include "game/shell/level_progress.h"

namespace bot {

namespace {

class GamePlayer {
  public:
    GamePlayer(eng::World& w, const GameOptions& o)
        : w_(w), o_(o), finger_(w), step_(closingAds(w, o.level.step, o.level.onFullScreen)) {}

    GameReport play() {
        noteScene();
        // No increment in the header: menu, map and loading screens each take a pass of their own
        // without using up a card.
        for (int card = 0; card < game::kLevelCount;) {
            const std::string scene = w_.activeSceneName();
            if (scene == "Consent") {
                if (!consent()) return r_;
            } else if (scene == "Splash" || scene == "Loading") {
                if (!leave(scene)) return r_;
            } else if (scene == "MainMenu") {
                if (!press("Canvas/Play")) return r_;
                if (!leave(scene)) return r_;
            } else if (scene == "LevelSelection") {
                if (!press("Canvas/Card" + std::to_string(card))) return r_;
                if (!leave(scene)) return r_;
            } else if (game::levelSceneOf(card) == scene) {
                if (!level(scene)) return r_;
                ++card;
            } else {
                // Only the level of the current card is accepted, so a map that opened another
                // level ends the play here.
                return fail("the game opened " + scene + ", not the level of card " +
                            std::to_string(card));
            }
        }
        // Back on the map, which shows four open cards.
        if (!until([&] { return w_.activeSceneName() == "LevelSelection"; }))
            return fail("the game did not come back to the level map");
        step(2);
        for (int id = 0; id < game::kLevelCount; ++id) {
            auto* lock = w_.find("Canvas/Card" + std::to_string(id) + "/Lock");
            // A missing lock object fails as well: only a lock that is there and hidden proves the
            // card open.
            if (!lock || lock->activeInHierarchy())
                return fail("card " + std::to_string(id) + " is still locked at the end");
        }
        r_.ok = true;
        w_.log().write("bot: played the whole game, the map shows four open cards");
        return r_;
    }

  private:
    GameReport fail(std::string why) {
        w_.log().write("bot: game: " + why);
        r_.ok = false;
        r_.problem = std::move(why);
        return r_;
    }

    bool failed(std::string why) {
        fail(std::move(why));
        return false;
    }

    void noteScene() {
        const std::string& now = w_.activeSceneName();
        // Compares handles, not names, so the map is recorded again each time it is reopened.
        if (r_.scenes.empty() || handle_ != w_.sceneHandle()) {
            r_.scenes.push_back(now);
            handle_ = w_.sceneHandle();
        }
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            step_(w_);  // the ads of the loading screens closed as they come
            noteScene();
        }
    }

    template <class F>
    bool until(F done) {
        // Each wait gets the full limit anew. The condition is tested before the first frame, so
        // one that already holds costs none.
        const double end = w_.time().realtime() + o_.screenSeconds;
        while (!done()) {
            if (w_.time().realtime() > end) return false;
            step();
        }
        return true;
    }

    // Waits for the scene to give way to the next.
    bool leave(const std::string& scene) {
        const int handle = w_.sceneHandle();
        if (!until([&] { return w_.sceneHandle() != handle; }))
            return failed("the screen " + scene + " did not move on");
        return true;
    }

    // A button on the screen, pressable and still (flown in): pressed by the finger.
    bool press(const std::string& path) {
        int still = 0;
        eng::Vec2 last{};
        const bool ready = until([&] {
            auto* o = w_.find(path);
            auto* b = o ? o->get<eng::Button>() : nullptr;
            // Resets the count and yields false in one expression: a button that vanishes or is
            // disabled has to start over.
            if (!b || !o->activeInHierarchy() || !b->IsInteractable()) return (still = 0) != 0;
            const eng::Vec2 at = finger_.screenPointOf(*o);
            const eng::ScreenSize screen = eng::platform(w_).screenSize();
            const bool on = at.x >= 0 && at.y >= 0 && at.x <= static_cast<float>(screen.width) &&
                            at.y <= static_cast<float>(screen.height);
            // (A pulsing card moves by a hair as it scales: still within a pixel is still.)
            const bool kept = std::abs(at.x - last.x) < 1.0f && std::abs(at.y - last.y) < 1.0f;
            // Counts frames in place: the first on the screen gives 1, and four more within a
            // pixel of the one before give 5, which is ready. A jump puts it back to 1, leaving
            // the screen to 0.
            still = (on && still > 0 && kept) ? still + 1 : (on ? 1 : 0);
            last = at;
            return still >= 5;
        });
        if (!ready) return failed("the button " + path + " did not come");
        // Presses the point just measured, with no frame in between. Down and up each get a frame
        // so that the game sees both.
        finger_.down(last);
        step();
        finger_.up();
        step();
        return true;
    }

    bool consent() {
        const int handle = w_.sceneHandle();
        // Two things can end this wait: the form appears, or the scene moves on without asking.
        // The handle is compared again below to tell them apart.
        const bool answered = until([&] {
            if (w_.sceneHandle() != handle) return true;
            auto* form = w_.find("Canvas/ConsentForm");
            return form && form->activeInHierarchy();
        });
        if (!answered) return failed("the consent screen did not move on");
        if (w_.sceneHandle() != handle) return true;
        const char* answer = o_.acceptConsent ? "Canvas/ConsentForm/Panel/Accept"
                                              : "Canvas/ConsentForm/Panel/Decline";
        if (!press(answer)) return false;
        return leave("Consent");
    }

    bool level(const std::string& scene) {
        const BotReport report = playLevel(w_, o_.level);
        // Told before the report is judged, so the listener also hears of a level that failed.
        if (o_.onLevel) o_.onLevel(scene, report);
        // Things left behind are collected without stopping the game; only an unfinished treatment
        // or makeover does that.
        for (const auto& f : report.endFaults) r_.endFaults.push_back(scene + ": " + f);
        if (!report.finished || !report.makeoverDone) return failed(scene + ": " + report.message);
        // The photo is played only where the reveal offers the camera; otherwise the level is left
        // directly.
        if (revealShowsCamera(w_)) {
            const PhotoReport photo = playPhoto(w_, step_);
            if (!photo.ok) return failed(scene + ": the photo: " + photo.problem);
        }
        r_.levels.push_back(scene);
        if (!press("Canvas/LeaveButton")) return false;
        return leave(scene);
    }

    eng::World& w_;
    const GameOptions& o_;
    eng::ScriptedInput finger_;
    std::function<void(eng::World&)> step_;
    GameReport r_;
    int handle_ = -1;
};

}  // namespace

GameReport playGame(eng::World& world, const GameOptions& options) {
    return GamePlayer(world, options).play();
}

}  // namespace bot
