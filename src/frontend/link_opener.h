// Opening a web link in the desktop's browser: the desktop's opener, xdg-open, started
// directly (no shell, so nothing in the link is ever read as a command) with the link as its
// one argument. Only what the game has already checked reaches here (http and https links).
// Finished openers are reaped each time a link opens and when the opener goes, so none is
// left behind as a zombie while the game runs on.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace frontend {

class LinkOpener {
  public:
    LinkOpener() = default;
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // Starts `program` (found on the PATH) with `url` as its one argument. False, with why in
    // `error`, when it could not be started.
    bool open(std::string_view url, std::string* error = nullptr, const char* program = "xdg-open");
    // Openers started and not yet seen to finish.
    std::size_t running();

  private:
    void reap();
    std::vector<pid_t> children_;
};

}  // namespace frontend
