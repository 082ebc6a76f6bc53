// Part of the asset build: trims a rendered sprite to its visible pixels and writes where they
// lie in the whole picture into the PNG, so that the game reads only what it draws.
//
//   trim_sprite IN.png OUT.png
#include <cstdio>
#include <string>
#include <utility>

#include "frontend/image.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: trim_sprite IN.png OUT.png\n");
        return 2;
    }
    frontend::Image whole;
    std::string error;
    if (!frontend::readPng(argv[1], whole, error)) {
        std::fprintf(stderr, "trim_sprite: %s\n", error.c_str());
        return 1;
    }
    frontend::Placement where;
    const frontend::Image kept = frontend::trimmed(std::move(whole), where);
    if (!frontend::writePng(argv[2], kept, error, &where)) {
        std::fprintf(stderr, "trim_sprite: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
