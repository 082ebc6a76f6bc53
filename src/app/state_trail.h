// --hashes FILE: the world's state hash (engine/debug/state_hash.h) after every frame of a
// headless run, one line a frame ("<frame> <16 hex digits>"), so two runs or two builds are
// compared with cmp. An empty path writes nothing.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>

namespace eng {
class World;
}

namespace frontend {

class StateTrail {
  public:
    StateTrail() = default;
    ~StateTrail();
    StateTrail(const StateTrail&) = delete;
    StateTrail& operator=(const StateTrail&) = delete;

    // Opens (truncates) `path`; false, with the reason on `err`, when it cannot.
    bool open(const std::string& path, std::ostream& err);
    // Writes the line of frame `frame` (nothing when no file is open).
    void after(eng::World& world, long frame);
    // Closes the file; false, with the reason on `err`, when a line could not be written.
    bool close(std::ostream& err);

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};

}  // namespace frontend
