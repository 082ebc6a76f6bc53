// GameManager's button handlers: moving between the screens, leaving a level, links, quit.
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/printable.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "game/shell/game_manager.h"
#include "game/shell/level_progress.h"
#include "game/shell/loading.h"
#include "game/shell/parental_gate.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {
// A missing SoundManager costs only the click: callers go on to load or quit. With onlyIfSilent
// true, as when leaving a level or quitting, a one-shot still sounding is not joined by a click.
void playOneShot(eng::World& world, int i, bool onlyIfSilent) {
    if (auto* sound = SoundManager::Instance(world))
        sound->PlaySingleSound(i, onlyIfSilent);
    else
        world.log().write("GameManager: no SoundManager; no click");
}
}  // namespace

void GameManager::GoToHome(const std::string& Str) {
    playOneShot(world(), 1, false);
    Loading::LoadingScene(world(), Str);
}

void GameManager::PlayButton(const std::string& Str) {
    GoToHome(Str);
}

void GameManager::ButtonClick() {
    playOneShot(world(), 0, false);
}

bool GameManager::isOpenableLink(const std::string& link) {
    std::string scheme;
    std::size_t i = 0;
    while (i < link.size() && link[i] != ':')
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(link[i++])));
    if (scheme != "http" && scheme != "https") return false;
    if (link.compare(i, 3, "://") != 0) return false;
    const std::size_t host = i + 3;
    if (host >= link.size() || link[host] == '/' || link[host] == '-') return false;
    for (const char c : link) {
        // Compared as unsigned, bytes from 0x80 up pass; as negative signed chars they would fall
        // under the 0x20 limit and be refused.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

void GameManager::OpenLink(const std::string& link) {
    if (!isOpenableLink(link)) {
        // A refused link may contain control characters, so it goes through eng::printable before
        // it reaches the log.
        log().write("GameManager: link refused (only http and https links open): " +
                    eng::printable(link));
        return;
    }
    auto* gate = parentalGate.get();
    if (!gate) {
        log().write("GameManager: no parentalGate; the link is not opened");
        return;
    }
    // The link is captured by value, since the answer may come after the caller's string is gone.
    gate->Ask(bind([this, link] {
        log().write("GameManager: opening " + link);
        world().system<eng::PlatformServices>().openUrl(link);
    }));
}

void GameManager::Exit() {
    auto* gate = parentalGate.get();
    if (!gate) {
        log().write("GameManager: no parentalGate; the game goes on");
        return;
    }
    gate->Ask(bind([this] {
        playOneShot(world(), 1, true);
        world().system<eng::PlatformServices>().quit();
    }));
}

void GameManager::SceneChange(const std::string& Str) {
    if (Str == "LevelSelection") {
        const std::string& scene = world().activeSceneName();
        bool level = false;
        // Compares the active scene with the names of ids 0 to 3; an empty optional equals no
        // string.
        for (int id = 0; id < kLevelCount; ++id) level = level || levelSceneOf(id) == scene;
        if (level)
            recordLevelLeft(world(), scene);
        else
            log().write("GameManager: " + scene + " is not a level; no progress recorded");
    }
    playOneShot(world(), 1, true);
    Loading::LoadingScene(world(), Str);
}

void GameManager::GetNextUnlock() {
    // The game:: qualifier is needed: unqualified, the name would find this member, which takes no
    // argument.
    game::GetNextUnlock(world());
}

}  // namespace game
