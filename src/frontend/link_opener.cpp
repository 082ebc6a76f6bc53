#include "frontend/link_opener.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// In a browser the link opens in a tab of its own, which cannot reach back into the game.
EM_JS(int, salon_open_link, (const char* url),
      { return window.open(UTF8ToString(url), "_blank", "noopener,noreferrer") ? 1 : 0; });
#else
#include <spawn.h>

extern char** environ;
#endif

namespace frontend {

LinkOpener::~LinkOpener() {
    reap();
}

void LinkOpener::reap() {
    if (children_.empty()) return;
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       const pid_t r = waitpid(pid, &status, WNOHANG);
                                       return r == pid || r < 0;
                                   }),
                    children_.end());
}

std::size_t LinkOpener::running() {
    reap();
    return children_.size();
}

bool LinkOpener::open(std::string_view url, std::string* error, const char* program) {
    reap();
#ifdef __EMSCRIPTEN__
    // (With noopener the browser gives no handle back: a blocked pop-up cannot be told from
    // an opened one, so this says it asked.)
    static_cast<void>(program);
    static_cast<void>(error);
    salon_open_link(std::string(url).c_str());
    return true;
#else
    std::string name(program);
    std::string link(url);
    char* argv[] = {name.data(), link.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        if (error)
            *error =
                std::string("cannot start ").append(program).append(": ").append(std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
#endif
}

}  // namespace frontend
