#include "app/layout_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "scenes/level_scenes.h"

namespace {

namespace fs = std::filesystem;
using frontend::LayoutWatch;

// A copy of the game's layouts in a folder of the test's own.
struct Watched {
    fs::path dir = fs::temp_directory_path() /
                   (std::string("watch_")
                        .append(std::to_string(::getpid()))  // runs side by side never share it
                        .append("_")
                        .append(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Watched() {
        fs::remove_all(dir);
        fs::copy(scenes::sourceLayoutDir(), dir);
    }
    ~Watched() { fs::remove_all(dir); }

    // Rewrites `file` with `from` replaced by `to`, a second later than it was.
    void edit(const std::string& file, const std::string& from, const std::string& to) const {
        const fs::path p = dir / file;
        std::ifstream in(p);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        const auto before = fs::last_write_time(p);
        std::ofstream(p) << text;
        fs::last_write_time(p, before + std::chrono::seconds(1));
    }
    frontend::SceneRegistration scenes() const {
        return [d = dir.string()](eng::SceneRegistry& r) { scenes::registerLevelScenesFrom(r, d); };
    }
};

// Where the first twig is; far off the screen (and a failure) when the scene has none.
eng::Vec2 twigAt(eng::World& w) {
    const auto* twig = w.find("Canvas/Customer/Twig0");
    EXPECT_NE(twig, nullptr) << "scene \"" << w.activeSceneName() << "\" has no twig";
    return twig ? twig->transform().anchoredPosition() : eng::Vec2{1e6f, 1e6f};
}

// Moving a twig in the watched folder builds the running scene again with the twig moved;
// nothing changed, nothing is built; a look comes at most every LayoutWatch::kEvery.
TEST(LayoutWatch, AnEditedLayoutRebuildsTheRunningScene) {
    Watched folder;
    eng::World w;
    eng::setUpEngine(w);
    folder.scenes()(w.scenes());
    ASSERT_TRUE(w.loadSceneNow("Customer1"));
    w.step();
    LayoutWatch watch(folder.dir.string(), folder.scenes());
    auto t = LayoutWatch::Clock::now();
    EXPECT_FALSE(watch.poll(w, t));

    folder.edit("boy.json", "\"spot\": [300, 220]", "\"spot\": [310, 200]");
    EXPECT_FALSE(watch.poll(w, t + LayoutWatch::kEvery / 2)) << "looked again too soon";
    t += LayoutWatch::kEvery;
    EXPECT_TRUE(watch.poll(w, t));
    w.step();  // the scene is built again at the end of the frame
    EXPECT_EQ(twigAt(w), (eng::Vec2{310 - 450, 500 - 200}));
    EXPECT_EQ(w.activeSceneName(), "Customer1");
    EXPECT_FALSE(watch.poll(w, t + LayoutWatch::kEvery));
}

// A broken file while watching is logged and the running scene goes on as it was; mended, it
// is taken.
TEST(LayoutWatch, ABrokenLayoutKeepsTheRunningScene) {
    Watched folder;
    eng::World w;
    eng::setUpEngine(w);
    folder.scenes()(w.scenes());
    ASSERT_TRUE(w.loadSceneNow("Customer1"));
    w.step();
    const int handle = w.sceneHandle();
    LayoutWatch watch(folder.dir.string(), folder.scenes());
    auto t = LayoutWatch::Clock::now();

    folder.edit("boy.json", "\"spot\": [300, 220]", "\"spot\": [310]");
    EXPECT_FALSE(watch.poll(w, t));
    w.step();
    EXPECT_EQ(w.sceneHandle(), handle);
    EXPECT_EQ(twigAt(w), (eng::Vec2{300 - 450, 500 - 220}));
    std::string log;
    for (const auto& line : w.log().messages()) log += line + "\n";
    EXPECT_NE(log.find("scene \"Customer1\" would not start; it runs on as it was"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("boy.json: object \"Canvas/Customer/Twig0\": field \"spot\" should be "
                       "[x, y], is [310]"),
              std::string::npos)
        << log;

    folder.edit("boy.json", "\"spot\": [310]", "\"spot\": [320, 220]");
    EXPECT_TRUE(watch.poll(w, t + LayoutWatch::kEvery));
    w.step();
    EXPECT_EQ(twigAt(w), (eng::Vec2{320 - 450, 500 - 220}));
}

}  // namespace
