// Fuzz target: any bytes lying where the preference file goes, opened as the store. Whatever
// the file holds, opening never crashes, a store that writes to its file keeps what the game
// sets across a reopen, and the game's values always read back within the run. Built with
// libFuzzer under the fuzz preset; the tests replay its corpus through the same entry point.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

namespace fs = std::filesystem;

namespace {

// One folder per process, emptied before each input and removed when the process ends.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "salon-fuzz-prefs-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) __builtin_trap();
        path = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& scratchDir() {
    static const ScratchDir dir;
    return dir.path;
}

void empty(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = scratchDir();
    empty(dir);
    {
        std::ofstream out(dir / eng::Prefs::kFileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bool wrote = false;
    {
        eng::World w;
        auto& p = eng::prefs(w);
        wrote = p.open(dir);
        (void)p.getInt("level0");
        (void)p.getFloat("volume");
        (void)p.getString("name");
        p.setInt("fuzz.int", 7);
        p.setString("fuzz.text", "salon");
        w.step();
        if (p.getInt("fuzz.int") != 7 || p.getString("fuzz.text") != "salon") __builtin_trap();
    }
    if (wrote) {
        eng::World w;
        auto& p = eng::prefs(w);
        if (!p.open(dir)) __builtin_trap();  // our own file opens again
        if (p.getInt("fuzz.int") != 7 || p.getString("fuzz.text") != "salon") __builtin_trap();
    }
    empty(dir);
    return 0;
}
