#include "frontend/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

extern char** environ;

namespace frontend {

LinkOpener::~LinkOpener() {
    reap();
}

void LinkOpener::reap() {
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
}

}  // namespace frontend
