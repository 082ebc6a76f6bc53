/*
 * Keeps a snapshot of file names and write times and compares a fresh one with it at each poll
 * that is due. A difference makes a throwaway world load the active scene first. Only when that
 * load succeeds is the running world asked to load the scene by name.
 */
#include "app/layout_watch.h"

#include <system_error>
#include <utility>

#include "engine/core/world.h"
#include "engine/engine.h"

namespace frontend {
namespace fs = std::filesystem;

LayoutFiles::LayoutFiles(fs::path dir) : dir_(std::move(dir)), stamps_(read()) {}

// A folder that cannot be opened gives an empty map, and a file whose time cannot be read is left
// out; both then compare like a removal.
LayoutFiles::Stamps LayoutFiles::read() const {
    Stamps stamps;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") {
            std::error_code timeError;
            const auto when = fs::last_write_time(it->path(), timeError);
            if (!timeError) stamps[it->path().filename().string()] = when;
        }
    return stamps;
}

bool LayoutFiles::changed() {
    Stamps now = read();
    if (now == stamps_) return false;
    stamps_ = std::move(now);
    return true;
}

LayoutWatch::LayoutWatch(std::string dir, SceneRegistration registerScenes)
    : dir_(std::move(dir)), register_(std::move(registerScenes)), files_(dir_) {}

bool LayoutWatch::poll(eng::World& world, Clock::time_point now) {
    if (now < next_) return false;
    next_ = now + kEvery;
    // The snapshot is already replaced here, so a layout that fails below is tried once and then
    // waits for the next change.
    if (!files_.changed()) return false;
    const std::string scene = world.activeSceneName();
    // The scene built aside, in a world of its own: it reads the layouts as they are now.
    eng::World aside;
    eng::setUpEngine(aside);
    register_(aside.scenes());
    if (!aside.loadSceneNow(scene)) {
        world.log().write("salon: the layouts in " + dir_ + " changed, but scene \"" + scene +
                          "\" would not start; it runs on as it was:");
        for (const auto& e : aside.sceneErrors()) world.log().write("  " + e);
        return false;
    }
    world.log().write("salon: the layouts in " + dir_ + " changed: scene \"" + scene +
                      "\" is built again");
    world.loadScene(scene);
    return true;
}

}  // namespace frontend
