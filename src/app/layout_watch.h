// `salon --watch DIR`: the level layouts are read from DIR, and when one of its layout files
// changes the running scene is built again from them, in place. A changed layout is first
// tried on a scene built aside; if that scene does not start (a broken file, an object left
// unplaced), the errors go to the log and the running scene stays as it is.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "app/app.h"

namespace eng {
class World;
}

namespace frontend {

// The layout files (*.json) of a folder, and whether any was added, removed or rewritten
// since the last look.
class LayoutFiles {
  public:
    explicit LayoutFiles(std::filesystem::path dir);
    // True once for each change seen since the last call.
    bool changed();

  private:
    using Stamps = std::map<std::string, std::filesystem::file_time_type>;
    Stamps read() const;

    std::filesystem::path dir_;
    Stamps stamps_;
};

class LayoutWatch {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kEvery = std::chrono::milliseconds(250);

    // `registerScenes` registers the scenes as the run did (its levels read from `dir`).
    LayoutWatch(std::string dir, SceneRegistration registerScenes);

    // Looks at the folder at most every kEvery; when a layout changed, rebuilds the world's
    // scene if a scene built aside from the changed layouts starts. Returns whether it did.
    bool poll(eng::World& world, Clock::time_point now = Clock::now());

  private:
    std::string dir_;
    SceneRegistration register_;
    LayoutFiles files_;
    Clock::time_point next_{};
};

}  // namespace frontend
