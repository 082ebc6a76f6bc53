// Writes the name of every clip the game can ask for into FILE, one a line: the build checks
// the clips it made against this list.
//
//   sound_clip_list FILE
#include <fstream>
#include <iostream>

#include "game/shell/sound_clips.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sound_clip_list FILE\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    for (const std::string& clip : game::allSoundClips()) out << clip << '\n';
    out.close();
    if (!out) {
        std::cerr << "sound_clip_list: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
