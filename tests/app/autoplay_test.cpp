// The salon command with the bot at the wheel, headless: whole levels to the makeover.
#include "app/autoplay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "frontend/image.h"
#include "game/scratch/erase_progress.h"
#include "game/scratch/scratch_card.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/scratch/scratch_images.h"
#include "game/scratch/scratch_materials.h"
#include "in_process_salon.h"
#include "scenes/level_scenes.h"
#include "support/game/played_tasks.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps test processes that run side by side out of each other's folders. Within
// one process the name has to differ from call to call, because a second call with the same name
// wipes what the first one holds. Removing before creating also clears whatever an earlier process
// with the same id left behind.
fs::path freshDir(const std::string& name) {
    const fs::path d =
        fs::temp_directory_path() / ("salon_autoplay_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A file that cannot be opened gives an empty string and no error, so a missing log shows up only
// when a caller looks for text in it.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tasks of the log's " is Complete!" lines, in order (each line opens with its game time).
std::vector<std::string> completions(const std::string& log) {
    std::vector<std::string> out;
    const std::string suffix = " is Complete!";
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.ends_with(suffix)) {
            const std::string body = line.substr(0, line.size() - suffix.size());
            // For "3.50 Twing_Leaf_Clean is Complete!" the body is "3.50 Twing_Leaf_Clean", and
            // cutting after its first space leaves "Twing_Leaf_Clean". A body with no space is
            // kept whole, since npos + 1 wraps round to 0.
            out.push_back(body.substr(body.find(' ') + 1));
        }
    return out;
}

struct Played {
    int code = -1;
    std::string out, err, log;
};

// Runs the command inside the test process and reads the log only once the run has returned. The
// log sits beside the data folder, not in it, so callers find it at the same place whatever the
// run does with its data. Calls with the same dir share both the data folder and the log path.
Played salon(std::vector<std::string> args, const fs::path& dir) {
    const fs::path logFile = dir / "log.txt";
    std::vector<std::string> all{"--headless", "--data-dir", (dir / "data").string(), "--log",
                                 logFile.string()};
    all.insert(all.end(), args.begin(), args.end());
    const auto run = app_testing::runSalonInProcess(all);
    Played r;
    r.code = run.code;
    r.out = run.out;
    r.err = run.err;
    r.log = readAll(logFile);
    return r;
}

using testsupport::kDefaultOrder;
using testsupport::kMarkerOrder;

// Holds pointers only. The strings are literals and the order is one of testsupport's lists, so a
// case can be copied freely, but it must not be given the address of a local vector.
struct BoyLevel {
    const char* scene;
    const char* seed;
    const std::vector<std::string>* order;
    const char* beard;  // the level's own customer's beard
};

// One level a case, so that the plays run side by side.
class AutoplayBoyLevel : public ::testing::TestWithParam<BoyLevel> {};

// Checks one play from three sides: the exit code, the lines of the log, and the picture files. A
// failing ASSERT returns before the last line, so the folder then stays on disk.
TEST_P(AutoplayBoyLevel, PlaysThroughTheMakeoverWithOneShotPerTaskAndPanel) {
    {
        const BoyLevel& c = GetParam();
        SCOPED_TRACE(c.scene);
        const fs::path dir = freshDir(c.scene);
        const Played r = salon({"--autoplay", "--scene", c.scene, "--seed", c.seed, "--shots",
                                (dir / "shots").string()},
                               dir);
        ASSERT_EQ(r.code, frontend::kExitOk) << r.err;
        EXPECT_EQ(completions(r.log), *c.order);
        EXPECT_NE(r.log.find("salon: autoplay reached the makeover"), std::string::npos);
        EXPECT_NE(r.log.find("salon: autoplay saw the reveal end"), std::string::npos);
        // One choice a panel, the colour named.
        for (const char* panel : {"hair", "colour", "shirt", "beard", "cap", "glasses"})
            EXPECT_NE(r.log.find(std::string("bot: makeover: ") + panel + " "), std::string::npos)
                << panel;
        const auto colourAt = r.log.find("bot: makeover: colour Color");
        // Has to stop the test here, because substr throws when it is given npos as its start.
        ASSERT_NE(colourAt, std::string::npos);
        // Takes the text from the match up to the end of its line. If no newline follows, the
        // length is larger than what is left and substr stops at the end of the log.
        const std::string colourLine =
            r.log.substr(colourAt, r.log.find('\n', colourAt) - colourAt);
        // Any one of the seven names in parentheses will do; the test does not fix which colour
        // the bot picks.
        bool named = false;
        for (const char* name : {"Black", "Blue", "Brown", "Green", "Orange", "Purple", "Red"})
            named = named || colourLine.find(std::string("(") + name + ")") != std::string::npos;
        EXPECT_TRUE(named) << colourLine;
        // Every scratch surface picture came from its PNG.
        for (const char* id : {c.beard, "boy/shaving_cream", "boy/face_cream_spread"})
            EXPECT_NE(r.log.find(std::string("scratch: ") + id + " "), std::string::npos) << id;
        std::vector<std::string> shots;
        for (const auto& e : fs::directory_iterator(dir / "shots"))
            shots.push_back(e.path().filename().string());
        // A directory is listed in no particular order. The two-digit number that opens each file
        // name makes sorting by text the same as sorting by time, up to 99 shots.
        std::sort(shots.begin(), shots.end());
        // The expected names are the level's tasks in their order, then the six panels, then the
        // reveal. A new panel has to be added here at its place in the play, and in the log check
        // above.
        std::vector<std::string> names = *c.order;
        for (const char* panel : {"hair", "colour", "shirt", "beard", "cap", "glasses", "reveal"})
            names.push_back(std::string("makeover_") + panel);
        // The loop below uses one index for both lists, so their sizes must agree first. Equal
        // sizes also mean there are at least seven shots, so back() has an element to return.
        ASSERT_EQ(shots.size(), names.size());
        for (std::size_t i = 0; i < shots.size(); ++i) {
            char want[64];
            // Numbers start at 1: with a list of ten tasks, the last name, at index 16, becomes
            // "17_makeover_reveal.png".
            std::snprintf(want, sizeof want, "%02zu_%s.png", i + 1, names[i].c_str());
            EXPECT_EQ(shots[i], want);
        }
        frontend::Image shot;
        std::string why;
        ASSERT_TRUE(frontend::readPng((dir / "shots" / shots.back()).string(), shot, why)) << why;
        EXPECT_EQ(shot.width, 1920);
        fs::remove_all(dir);
    }
}

// The scene doubles as the test's name, so it must be unique in this list and hold only letters,
// digits and underscores, as GoogleTest asks.
INSTANTIATE_TEST_SUITE_P(
    Levels, AutoplayBoyLevel,
    ::testing::Values(BoyLevel{"Customer1", "1", &kDefaultOrder, "customer1/beard"},
                      BoyLevel{"Customer4", "7", &kMarkerOrder, "customer4/beard"}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST(Autoplay, TheSameSeedWritesTheSameLog) {
    const fs::path a = freshDir("seed_a"), b = freshDir("seed_b");
    const Played ra = salon({"--autoplay", "--scene", "Customer1", "--seed", "5"}, a);
    const Played rb = salon({"--autoplay", "--scene", "Customer1", "--seed", "5"}, b);
    ASSERT_EQ(ra.code, frontend::kExitOk) << ra.err;
    ASSERT_EQ(rb.code, frontend::kExitOk) << rb.err;
    // Two missing logs would both read as empty and compare equal, so an empty one is ruled out
    // first.
    EXPECT_FALSE(ra.log.empty());
    // Each run has its own data folder, which the photo's path names.
    auto inDataFolder = [](std::string log, const fs::path& dir) {
        const std::string data = (dir / "data").string();
        // Each pass replaces a long path with four letters, so the text shrinks and the loop ends,
        // even though the search resumes at the same position.
        for (auto at = log.find(data); at != std::string::npos; at = log.find(data, at))
            log.replace(at, data.size(), "DATA");
        return log;
    };
    EXPECT_EQ(inDataFolder(ra.log, a), inDataFolder(rb.log, b));
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(Autoplay, AnUnknownSceneOrAStuckTaskStopsWithAClearMessage) {
    const fs::path dir = freshDir("errors");
    const Played unknown = salon({"--autoplay", "--scene", "Customer99"}, dir);
    EXPECT_EQ(unknown.code, frontend::kExitScene);
    EXPECT_NE(unknown.err.find("unknown scene 'Customer99'"), std::string::npos) << unknown.err;

    // Two seconds of game time are too few for the level's first reported task, so the bot gives
    // up. The reason must reach both the error stream and the log.
    const Played stuck = salon({"--autoplay", "--scene", "Customer1", "--task-seconds", "2"}, dir);
    EXPECT_EQ(stuck.code, frontend::kExitBot);
    EXPECT_NE(stuck.err.find("the task Twing_Leaf_Clean did not finish within 2 s of game time"),
              std::string::npos)
        << stuck.err;
    EXPECT_NE(stuck.log.find("Twing_Leaf_Clean did not finish"), std::string::npos);

    // --seconds ends the play early, and that is no failure.
    const Played brief = salon({"--autoplay", "--scene", "Customer4", "--seconds", "3"}, dir);
    EXPECT_EQ(brief.code, frontend::kExitOk) << brief.err;
    EXPECT_NE(brief.log.find("salon: autoplay stopped after 3.00 s"), std::string::npos);
    fs::remove_all(dir);
}

TEST(Autoplay, HelpListsTheOption) {
    frontend::RunOptions o;
    std::ostringstream out, err;
    const char* argv[] = {"salon", "--help"};
    // The parser returns an optional code, and this compares equal only if it holds one: asking
    // for help settles the run without starting a scene.
    ASSERT_EQ(frontend::parseCommandLine(2, argv, o, out, err), frontend::kExitOk);
    EXPECT_NE(out.str().find("--autoplay"), std::string::npos);
    // The option is accepted, as the stuck play above shows, but the help must leave it out.
    EXPECT_EQ(out.str().find("--task-seconds"), std::string::npos);
    EXPECT_NE(out.str().find("8 the bot's level did not end clean"), std::string::npos)
        << out.str();
    // Ties the number written in the help text to the constant, so that changing one without the
    // other fails.
    EXPECT_EQ(frontend::kExitEndState, 8);
}

// --- the scratch surfaces' pictures --------------------------------------------------------

frontend::Image topHalfOpaque(int w, int h) {
    frontend::Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<std::size_t>(w) * h * 4, 200);
    // Row 0 is the top of the picture. With h = 30, rows 0 to 14 keep alpha 200 and rows 15 to 29
    // get alpha 0. So the opaque half has an alpha below 255, and the mask must still count it.
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x) img.at(x, y)[3] = 0;
    return img;
}

// A small world with just one scratch surface. The world owns the card, so the pointer is good
// only while this struct lives. The constructor merely names the picture and does not need it to
// exist, which lets the tests register good and bad pictures afterwards.
struct Surface {
    eng::World w;
    game::ScratchCard* card = nullptr;

    explicit Surface(const std::string& picture) {
        w.system<game::ScratchImages>().add("brush", game::AlphaImage::filled(4, 4, 255));
        w.beginBuild();
        auto& cam = w.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        cam.add<eng::Camera>();
        auto& root = w.createObject("Beard");
        auto& carrier = w.createObject("SpriteCard", &root);
        carrier.add<game::ScratchSprite>();
        card = &root.add<game::ScratchCard>();
        root.add<game::EraseProgress>().Card = card;
        auto& manager = root.add<game::ScratchCardManager>();
        manager.Card = card;
        manager.SpriteCard = &carrier;
        manager.ScratchSurfaceSprite = picture;
        manager.ScratchSurfaceSpriteHasAlpha = true;
        manager.EraseTexture = "brush";
        w.endBuild();
    }
};

TEST(ScratchPictures, ASurfaceCountsOnlyTheOpaquePartOfItsPicture) {
    const fs::path dir = freshDir("pictures");
    // The picture's id is its path under the folder without the ".png", so "boy/half" needs a
    // subfolder.
    fs::create_directories(dir / "boy");
    std::string why;
    ASSERT_TRUE(frontend::writePng((dir / "boy" / "half.png").string(), topHalfOpaque(40, 30), why))
        << why;
    Surface s("boy/half");
    std::string error;
    // Comes after the build, which names the pictures wanted, and before the first step, in which
    // the surface starts and needs its picture.
    ASSERT_TRUE(frontend::registerScratchPictures(s.w, dir.string(), error)) << error;
    const game::ScratchImage* img = s.w.system<game::ScratchImages>().find("boy/half");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->pixelSize, (eng::Vec2{40, 30}));
    s.w.step();  // the surface starts
    const game::ScratchMask* mask = s.card->RenderTexture();
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->texelCount(), 40u * 30);
    // The mask has one texel for each pixel, 40 × 30 = 1200, and only the 15 opaque rows count: 40
    // × 15 = 600.
    EXPECT_EQ(mask->countedTexels(), 40u * 15);
    // Mask rows run bottom to top: the picture's top half is the mask's upper rows.
    EXPECT_TRUE(mask->counted(5, 25));
    EXPECT_FALSE(mask->counted(5, 5));
    // The brush the scene made itself, with no file, is kept.
    EXPECT_EQ(s.w.system<game::ScratchImages>().find("brush")->alpha.width, 4);
    fs::remove_all(dir);
}

TEST(ScratchPictures, AMissingOrCorruptPictureIsAnErrorNamingIt) {
    const fs::path dir = freshDir("bad_pictures");
    { std::ofstream(dir / "broken.png") << "not a picture"; }
    // One id has no file at all, the other has a file that is not a PNG. Both must fail, with a
    // message that gives the id in quotes and the full path of the file.
    for (const char* id : {"absent", "broken"}) {
        SCOPED_TRACE(id);
        Surface s(id);
        std::string error;
        EXPECT_FALSE(frontend::registerScratchPictures(s.w, dir.string(), error));
        EXPECT_NE(error.find(std::string("'") + id + "'"), std::string::npos) << error;
        EXPECT_NE(error.find((dir / (std::string(id) + ".png")).string()), std::string::npos)
            << error;
    }
    fs::remove_all(dir);
}

}  // namespace
