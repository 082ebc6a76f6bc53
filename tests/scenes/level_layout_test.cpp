#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/ui/picture.h"
#include "joined_lines.h"
#include "scenes/level_scenes.h"

namespace {

namespace fs = std::filesystem;
using level_test::joined;

// A copy of the game's layout folder that a test may edit.
struct LayoutCopy {
    fs::path dir = fs::temp_directory_path() /
                   ("layout_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    LayoutCopy() {
        fs::remove_all(dir);
        fs::copy(scenes::sourceLayoutDir(), dir);
    }
    ~LayoutCopy() { fs::remove_all(dir); }

    std::string read(const std::string& file) const {
        std::ifstream in(dir / file);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the first `from` in `file` with `to`.
    void edit(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = read(file);
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(dir / file) << text;
    }
};

// Loads `scene` from the layouts in `dir`; returns its errors (none when it started).
std::string loadFrom(const fs::path& dir, const std::string& scene) {
    eng::World w;
    eng::setUpEngine(w);
    scenes::registerLevelScenesFrom(w.scenes(), dir.string());
    return w.loadSceneNow(scene) ? "" : joined(w.sceneErrors());
}

// A designer moves one twig of one level by editing one line; the other levels keep theirs.
TEST(LevelLayout, OneEditedLineMovesOneObjectInOneLevel) {
    LayoutCopy copy;
    copy.edit("Customer1.json", "\"Canvas/Customer/Body\": {\"sprite\": \"customer1/body\"},",
              "\"Canvas/Customer/Body\": {\"sprite\": \"customer1/body\"},\n"
              "    \"Canvas/Customer/Twig0\": {\"spot\": [310, 200]},");
    for (const char* scene : {"Customer1", "Customer4"}) {
        SCOPED_TRACE(scene);
        eng::World w;
        eng::setUpEngine(w);
        scenes::registerLevelScenesFrom(w.scenes(), copy.dir.string());
        ASSERT_TRUE(w.loadSceneNow(scene)) << joined(w.sceneErrors());
        const auto* twig = w.find("Canvas/Customer/Twig0");
        ASSERT_NE(twig, nullptr);
        const eng::Vec2 moved{310 - 450, 500 - 200}, kept{300 - 450, 500 - 220};
        EXPECT_EQ(twig->transform().anchoredPosition(),
                  std::string(scene) == "Customer1" ? moved : kept);
        // The fields the edit left out still come from the shared file.
        EXPECT_EQ(twig->get<eng::Picture>()->sprite, "items/twig_1");
    }
}

// A broken layout stops the scene with an error naming the scene, the file, the object and
// the field; nothing of the scene is left behind.
TEST(LevelLayout, ABrokenLayoutStopsTheSceneAndSaysWhere) {
    struct Case {
        const char* what;
        std::string file, from, to;
        std::vector<std::string> says;
    };
    const std::vector<Case> cases{
        {"bad JSON",
         "Customer1.json",
         "\"objects\": {",
         "\"objects\": {{",
         {"Customer1.json: is not JSON: parse error at line 3"}},
        {"wrong type",
         "boy.json",
         "\"spot\": [300, 220]",
         "\"spot\": \"left\"",
         {"boy.json: object \"Canvas/Customer/Twig0\": field \"spot\" should be [x, y]"}},
        {"missing field",
         "boy.json",
         "\"spot\": [300, 220], ",
         "",
         {"Customer1.json (nor boy.json, salon.json): object \"Canvas/Customer/Twig0\": field "
          "\"spot\" is missing"}},
        {"object left unplaced",
         "Customer1.json",
         "    \"Canvas/ToolTable/Panel4/Razor\": {\"at\": [0, 0]},\n",
         "",
         {"object \"Canvas/ToolTable/Panel4/Razor\" is not placed"}},
        {"unknown object path",
         "Customer1.json",
         "\"Canvas/ToolTable/Panel5/Spray\"",
         "\"Canvas/ToolTable/Panel5/Spray\": {\"at\": [0, 0]}, \"Canvas/ToolTable/Panel9/Spray\"",
         {"object \"Canvas/ToolTable/Panel9/Spray\" is not in the scene (unknown object path)"}},
        {"missing base",
         "Customer1.json",
         "\"boy.json\"",
         "\"boys.json\"",
         {"boys.json: cannot be read"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutCopy copy;
        copy.edit(c.file, c.from, c.to);
        eng::World w;
        eng::setUpEngine(w);
        scenes::registerLevelScenesFrom(w.scenes(), copy.dir.string());
        EXPECT_FALSE(w.loadSceneNow("Customer1"));
        const std::string all = joined(w.sceneErrors());
        EXPECT_EQ(w.sceneErrors().size(), 1u) << all;
        EXPECT_EQ(all.rfind("Scene \"Customer1\": layout ", 0), 0u) << all;
        for (const auto& s : c.says) EXPECT_NE(all.find(s), std::string::npos) << all;
        EXPECT_EQ(w.find("Canvas/Customer"), nullptr);
        // The other levels do not read that file.
        if (c.file == "Customer1.json") {
            EXPECT_EQ(loadFrom(copy.dir, "Customer2"), "");
        }
    }
}

// A face picture left unnamed in a level's layout stops that level, naming the field.
TEST(LevelLayout, AnUnnamedFacePictureStopsTheLevel) {
    struct Case {
        const char* scene;
        std::string file, from, to, says;
    };
    const std::vector<Case> cases{
        {"Customer1", "Customer1.json", "\"happy\": \"customer1/eyes_happy\"", "\"happy\": \"\"",
         "(FaceReactions): field \"happy\" names no picture"},
        {"Customer3", "girl.json", "\"smile\": \"girl/lips_smile\"", "\"smile\": \"\"",
         "(GirlFace): field \"lipSprites.smile\" names no picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        LayoutCopy copy;
        copy.edit(c.file, c.from, c.to);
        const std::string errors = loadFrom(copy.dir, c.scene);
        EXPECT_NE(errors.find("Scene \"" + std::string(c.scene) + "\": object \"Canvas/Customer\""),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
    }
}

// A missing layout file is an error too, not a crash.
TEST(LevelLayout, AMissingLayoutFolderNamesTheFile) {
    const std::string errors = loadFrom("/nonexistent/layout", "Customer3");
    EXPECT_NE(errors.find("/nonexistent/layout/Customer3.json: cannot be read"), std::string::npos)
        << errors;
}

}  // namespace
