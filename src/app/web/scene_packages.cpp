/*
 * Holds a scene back until the page says its files are in, and carries out what the page asks of
 * the game. The world keeps the gate as a function object called with a scene's name: true lets
 * the scene be built, false keeps it waiting. Before it answers true, the gate lists newly written
 * sprites and sound clips, so the scene can find them. Natively both functions are empty.
 */
#include "app/web/scene_packages.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "frontend/mixer_backend.h"
#include "frontend/sprites.h"
#include "game/shell/loading.h"
#include "scenes/shell_scenes.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// 1: the scene's packages are in; 0: they are coming (asked for now, first in line);
// -1: one could not be fetched (the page says so and offers to try again).
EM_JS(int, salon_scene_files_state, (const char* scene), {
    var page = Module["salonPage"];
    return page && page.sceneFilesState ? page.sceneFilesState(UTF8ToString(scene)) : 1;
});
// How many packages the page has written so far.
EM_JS(int, salon_packages_written, (), {
    var page = Module["salonPage"];
    return page && page.packagesWritten ? page.packagesWritten() : 0;
});
// What the page asks of the game ("" for nothing), into `out`.
EM_JS(void, salon_take_page_request, (char* out, int size), {
    var page = Module["salonPage"];
    var request = page && page.takeRequest ? page.takeRequest() : "";
    stringToUTF8(request || "", out, size);
});
#endif

namespace frontend::web {

#ifdef __EMSCRIPTEN__
namespace {

struct Gate {
    eng::World* world = nullptr;
    SpriteRegistry* sprites = nullptr;
    std::string spriteDir;
    int written = -1;        // the page's count when the sprites were last listed
    std::string waitingFor;  // the scene held, "" for none
    bool failureLogged = false;

    bool operator()(const std::string& scene) {
        const int state = salon_scene_files_state(scene.c_str());
        if (state == 1) {
            const int now = salon_packages_written();
            // The count starts at -1, so the first scene let through lists the folder even when
            // the page reports 0. Later, an unchanged count (5, then 5 again) skips the listing.
            if (now != written) {
                written = now;
                std::string error;
                // A listing error is only logged: the scene still opens, and the folder is listed
                // again only once the count has changed.
                if (!sprites->addNewInFolder(spriteDir, error))
                    world->log().write("web: the sprites that came cannot all be listed: " + error);
                // With another audio backend the cast gives null and no clips are added.
                if (auto* mixer =
                        dynamic_cast<MixerBackend*>(&world->system<eng::AudioSystem>().backend()))
                    mixer->addNewClips();
            }
            if (waitingFor == scene) world->log().write("web: the files of " + scene + " are in");
            waitingFor.clear();
            failureLogged = false;
            return true;
        }
        // Logs the wait once per held scene, however often the gate is asked; a different scene
        // takes its place and starts with a clear failure flag.
        if (waitingFor != scene) {
            waitingFor = scene;
            failureLogged = false;
            world->log().write("web: " + scene + " waits for its files");
        }
        // States -1, 0, -1 for the same scene log one failure. The scene stays held as if its
        // files were still coming, and opens once the state turns 1.
        if (state < 0 && !failureLogged) {
            failureLogged = true;
            world->log().write("web: the files of " + scene +
                               " could not be fetched; the page offers to try again or go back");
        }
        return false;
    }
};

}  // namespace

void installPackageGate(eng::World& world, SpriteRegistry& sprites, const std::string& spriteDir) {
    // The gate keeps pointers to the world and the registry, so both must outlive it.
    Gate gate;
    gate.world = &world;
    gate.sprites = &sprites;
    gate.spriteDir = spriteDir;
    world.setSceneGate(std::move(gate));
}

void takePageRequests(eng::World& world) {
    // Room for 63 bytes and the terminator: a longer request arrives cut short.
    char request[64];
    salon_take_page_request(request, sizeof request);
    const std::string what = request;
    if (what.empty()) return;
    if (what == "back") {
        world.log().write("web: the page asks for the level map");
        world.loadScene(scenes::kMapScene);
    } else if (world.scenes().indexOf(what)) {
        world.log().write("web: the page asks for " + what);
        game::Loading::LoadingScene(world, what);
    } else {
        world.log().write("web: the page asked for an unknown scene; nothing changes");
    }
}
#else
void installPackageGate(eng::World&, SpriteRegistry&, const std::string&) {}
void takePageRequests(eng::World&) {}
#endif

}  // namespace frontend::web
