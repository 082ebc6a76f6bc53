// The salon command played by the bot to the end of each level: the reveal's camera takes
// one photo into the data folder's gallery, its name goes to the log, and the gallery shows
// it again when picked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "frontend/image.h"
#include "in_process_salon.h"
#include "scenes/level_scenes.h"
#include "scenes/photo_pieces.h"
#include "support/engine/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Ran {
    int code = -1;
    std::string err, log;
};

Ran salon(const std::string& level, const fs::path& data) {
    std::vector<std::string> all{"--headless", "--autoplay", "--scene",
                                 level,        "--data-dir", data.string()};
    const auto run = app_testing::runSalonInProcess(all);
    Ran r;
    r.code = run.code;
    r.err = run.err;
    std::ifstream in(data / "log.txt");
    r.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

// One level a case, so that the four plays run side by side.
class AutoplayPhoto : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoplayPhoto, EachLevelEndsWithOnePhotoInTheDataFoldersGalleryNamedInTheLog) {
    {
        const char* level = GetParam();
        SCOPED_TRACE(level);
        prefs_test::TempDir dir;
        const Ran r = salon(level, dir.path / "data");
        ASSERT_EQ(r.code, 0) << r.err;
        const fs::path album = dir.path / "data" / "gallery" / scenes::kPhotoAlbum;
        std::vector<fs::path> photos;
        for (const auto& e : fs::directory_iterator(album)) photos.push_back(e.path());
        ASSERT_EQ(photos.size(), 1u);
        const std::string name = photos[0].filename().string();
        EXPECT_EQ(name.rfind(scenes::kPhotoPrefix, 0), 0u) << name;
        EXPECT_NE(r.log.find(" " + name + "\n"), std::string::npos) << "the name in the log";
        EXPECT_NE(r.log.find("Image path: " + photos[0].string() + "\n"), std::string::npos);
        EXPECT_NE(r.log.find("bot: took the photo " + name + ", saw it again in the gallery"),
                  std::string::npos);
        frontend::Image img;
        std::string why;
        ASSERT_TRUE(frontend::readPng(photos[0].string(), img, why)) << why;
        EXPECT_EQ(img.width, 1920);
        EXPECT_EQ(img.height, 1080);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayPhoto,
                         ::testing::Values("Customer1", "Customer2", "Customer3", "Customer4"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
