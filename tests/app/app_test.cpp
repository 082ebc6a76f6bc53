/*
 * Tests the app in process through its two entry points, parseCommandLine() with made-up arguments
 * and runSalon() with options set directly, and then the sprite registry on its own. The
 * command-line tests compare the returned code, the filled options and the error text. The run
 * tests share a fixture that gives each of them its own folder and a small headless frame, and
 * they judge a run by its exit code, its error text and the files it leaves. Several messages are
 * compared word for word, so a changed text in the app needs the same change here.
 */
#include "app/app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/demo_scenes.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "support/frontend/fixture.h"

namespace frontend {
namespace {
namespace fs = std::filesystem;

// An empty `code` means that the program should go on and run; a value is the exit code to stop
// with, which is 0 for --help.
struct Parsed {
    std::optional<int> code;
    RunOptions options;
    std::string out, err;
};

// Puts the program's name in front, as in main's arguments. The array has no null pointer at its
// end, so the count alone tells the parser where to stop. Options start from their defaults on
// each call, and nothing carries over between calls.
Parsed parse(std::vector<const char*> args) {
    args.insert(args.begin(), "salon");
    Parsed p;
    std::ostringstream out, err;
    p.code = parseCommandLine(static_cast<int>(args.size()), args.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(CommandLine, ReadsEveryOption) {
    const Parsed p =
        parse({"--headless", "--scene", "Demo", "--frames", "12", "--screenshot", "a.png",
               "--shots", "dir", "--data-dir", "data", "--seed", "7", "--log", "l.txt", "--gl"});
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.scene, "Demo");
    EXPECT_EQ(p.options.frames, 12);
    EXPECT_EQ(p.options.screenshot, "a.png");
    EXPECT_EQ(p.options.shotsDir, "dir");
    EXPECT_EQ(p.options.dataDir, "data");
    EXPECT_EQ(p.options.seed, 7u);
    EXPECT_EQ(p.options.logFile, "l.txt");
    EXPECT_TRUE(p.options.gl);
    // Parsed on its own because --seconds together with --frames is refused.
    EXPECT_EQ(parse({"--seconds", "2.5"}).options.seconds, 2.5);
}

TEST(CommandLine, HelpListsTheOptionsAndBadArgumentsFail) {
    const Parsed help = parse({"--help"});
    // A present 0 differs from an empty code: help succeeds and yet ends the program.
    EXPECT_EQ(help.code, 0);
    for (const char* opt : {"--headless", "--scene", "--seconds", "--frames", "--screenshot",
                            "--shots", "--data-dir", "--seed", "--log", "--bench"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
    // One list for each kind of mistake: text for a number, a negative count, a zero length, an
    // unknown option, two lengths at once, an unknown word for an option and an argument that
    // belongs to no option.
    const std::vector<std::vector<const char*>> bad = {{"--frames", "x"},
                                                       {"--frames", "-3"},
                                                       {"--seconds", "0"},
                                                       {"--nonsense"},
                                                       {"--frames", "3", "--seconds", "1"},
                                                       {"--bench", "other"},
                                                       {"stray"}};
    for (const auto& args : bad) {
        const Parsed p = parse(args);
        EXPECT_EQ(p.code, kExitUsage) << args[0];
        // Checks that the message carries the program's name; the exact wording is left to the
        // tests below.
        EXPECT_NE(p.err.find("salon: "), std::string::npos) << args[0];
    }
}

// Both ends are allowed, and 0.5 and 64.5 lie just outside. "nan" needs its own case because
// comparisons such as nan < 1 and nan > 64 are both false, so a check written that way would let
// it through.
TEST(CommandLine, SpeedIsAFiniteNumberFrom1To64) {
    struct Case {
        const char* text;
        std::optional<double> speed;  // nothing: refused
    };
    const Case cases[] = {{"1", 1.0},
                          {"8", 8.0},
                          {"2.5", 2.5},
                          {"64", 64.0},
                          {"0", std::nullopt},
                          {"0.5", std::nullopt},
                          {"64.5", std::nullopt},
                          {"-4", std::nullopt},
                          {"nan", std::nullopt},
                          {"inf", std::nullopt},
                          {"x", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = parse({"--speed", c.text});
        if (c.speed) {
            ASSERT_FALSE(p.code) << p.err;
            // The option is itself optional, so this also fails when the speed was accepted but
            // not stored.
            EXPECT_EQ(p.options.speed, c.speed);
        } else {
            EXPECT_EQ(p.code, kExitUsage);
            EXPECT_NE(p.err.find("salon: --speed: N must be a finite number from 1 to 64"),
                      std::string::npos)
                << p.err;
        }
    }
    // Without the option the value must stay unset and not become 1, so that the app can tell the
    // two apart.
    EXPECT_FALSE(parse({}).options.speed) << "the window follows real time unless asked";
}

// Converting a floating-point value that does not fit into an integer type is undefined in C++,
// hence the order that the name demands. Each case gives one option and one value, and a refusal
// is compared with the complete error text.
TEST(CommandLine, NumbersAreCheckedForNanInfinityAndTheirRangeBeforeAnyConversion) {
    struct Case {
        const char* option;
        const char* value;
        const char* message;  // "" : accepted
    };
    // The shared middle of each message, up to the opening quote; the refused value and the
    // closing quote are added in the loop.
    const std::string seconds = "should be a number above 0 and at most 10000000, is '";
    const std::string frames = "should be a whole number from 1 to 600000000, is '";
    const std::string task = "should be a number above 0 and at most 1000000, is '";
    // The limits themselves pass and 600000001 is one too many. 9223372036854775808 is 2^63, one
    // above the largest signed 64-bit number. 18446744073709551617 is 2^64 + 1, which would wrap
    // to 1 in 64 bits and look like a good frame count. "1e3" fails for frames, which must be
    // written in plain digits.
    const Case cases[] = {
        {"--seconds", "nan", "--seconds: "},
        {"--seconds", "inf", "--seconds: "},
        {"--seconds", "-inf", "--seconds: "},
        {"--seconds", "1e30", "--seconds: "},
        {"--seconds", "1e18", "--seconds: "},
        {"--seconds", "9223372036854775808", "--seconds: "},
        {"--seconds", "0", "--seconds: "},
        {"--seconds", "2.5x", "--seconds: "},
        {"--seconds", "10000000", ""},
        {"--seconds", "0.001", ""},
        {"--frames", "9223372036854775808", "--frames: "},
        {"--frames", "18446744073709551617", "--frames: "},
        {"--frames", "600000001", "--frames: "},
        {"--frames", "1e3", "--frames: "},
        {"--frames", "0", "--frames: "},
        {"--frames", "600000000", ""},
        {"--task-seconds", "nan", "--task-seconds: "},
        {"--task-seconds", "1e300", "--task-seconds: "},
        {"--task-seconds", "-5", "--task-seconds: "},
        {"--task-seconds", "30", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option).append(" ").append(c.value));
        const Parsed p = parse({c.option, c.value});
        // An empty message marks a value that must be accepted, so there is no error text to
        // compare.
        if (!*c.message) {
            EXPECT_FALSE(p.code) << p.err;
            continue;
        }
        EXPECT_EQ(p.code, kExitUsage);
        // Options other than --seconds and --frames fall to the --task-seconds text; a new option
        // in the table needs its own branch here.
        const std::string& bound = std::string(c.option) == "--seconds"  ? seconds
                                   : std::string(c.option) == "--frames" ? frames
                                                                         : task;
        // For --frames 0 this gives "salon: --frames: should be a whole number from 1 to
        // 600000000, is '0'", followed by the line that points to the help.
        EXPECT_EQ(p.err,
                  std::string("salon: ").append(c.message).append(bound).append(c.value).append(
                      "'\nRun 'salon --help' for the options.\n"));
    }
    EXPECT_EQ(parse({"--task-seconds", "30"}).options.taskSeconds, 30.0);
}

// A line break echoed as it is would let an argument print a line that looks like the program's
// own, and an escape sequence could clear the terminal. Such characters must come out as visible
// text.
TEST(CommandLine, AnEmptySceneIsRefusedAndInputIsNeverEchoedWithItsControlCharacters) {
    const Parsed empty = parse({"--scene", ""});
    EXPECT_EQ(empty.code, kExitUsage);
    EXPECT_EQ(empty.err,
              "salon: --scene: the scene's name is empty\nRun 'salon --help' for the options.\n");
    // The argument holds a real line break and a real escape character; the expected text has a
    // backslash and letters in their place, all on one line.
    const Parsed forged = parse({"--frames", "1\nsalon: all is well\x1b[2J"});
    EXPECT_EQ(forged.code, kExitUsage);
    EXPECT_EQ(forged.err,
              "salon: --frames: should be a whole number from 1 to 600000000, is "
              "'1\\nsalon: all is well\\x1b[2J'\nRun 'salon --help' for the options.\n");
    // A carriage return would send the cursor back to the start of the line and let the rest
    // overwrite the message.
    const Parsed stray = parse({"stray\rword"});
    EXPECT_EQ(stray.err.find('\r'), std::string::npos) << stray.err;
    EXPECT_NE(stray.err.find("stray\\rword"), std::string::npos) << stray.err;
}

// These options take one word out of a fixed set, and the message must name both the option and
// the word that was refused.
TEST(CommandLine, AWordOptionsRefusalNamesTheOption) {
    for (const char* option : {"--present", "--consent", "--bench"}) {
        SCOPED_TRACE(option);
        const Parsed p = parse({option, "bogus"});
        EXPECT_EQ(p.code, kExitUsage);
        // Searching backwards from position 0 can match at the very start only, so this asks
        // whether the message begins with the text.
        EXPECT_EQ(p.err.rfind(std::string("salon: ").append(option).append(": "), 0), 0u) << p.err;
        EXPECT_NE(p.err.find("bogus"), std::string::npos) << p.err;
    }
}

// Options set by a test stay in place for its later runs, so a test with several runs changes only
// what differs between them.
class RunTest : public ::testing::Test {
  protected:
    // The folder's name holds the process id and the test's name, so tests running at the same
    // time do not share files. It does not hold the data folder yet: that path is merely set.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("salon_run_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        options_.headless = true;
        options_.dataDir = (dir_ / "data").string();
        options_.width = 320;
        options_.height = 180;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Uses the demo scenes unless a test registers its own. The error text is replaced on each
    // call, so err_ describes the latest run.
    int run(const SceneRegistration& scenes = registerDemoScenes) {
        std::ostringstream out, err;
        const int code = runSalon(options_, scenes, out, err);
        err_ = err.str();
        return code;
    }

    fs::path dir_;
    RunOptions options_;
    std::string err_;
};

// Checks both kinds of pictures a run can write: the numbered series in a folder and the single
// one of the last frame, which must have the size set in the fixture.
TEST_F(RunTest, HeadlessRunWritesShotsAndTheLastFrame) {
    options_.scene = "Demo";
    options_.frames = 150;
    options_.shotsDir = (dir_ / "shots").string();
    options_.screenshot = (dir_ / "last.png").string();
    ASSERT_EQ(run(), kExitOk) << err_;
    Image img;
    std::string error;
    ASSERT_TRUE(readPng(options_.screenshot, img, error)) << error;
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 180);
    // 150 frames give two shots and no third, so a change of the interval between shots shows up
    // here.
    EXPECT_TRUE(fs::exists(dir_ / "shots" / "shot_0001.png"));
    EXPECT_TRUE(fs::exists(dir_ / "shots" / "shot_0002.png"));
    EXPECT_FALSE(fs::exists(dir_ / "shots" / "shot_0003.png"));
    // The backdrop covers the frame: no black pixel in its middle.
    const auto* mid = img.at(160, 60);
    // The three channels add up to 765 at most, so 300 rules out black and very dark colours
    // without fixing the backdrop's colour.
    EXPECT_GT(mid[0] + mid[1] + mid[2], 300);
    EXPECT_TRUE(fs::exists(dir_ / "data" / "log.txt"));
}

TEST_F(RunTest, AnUnknownSceneNameIsEchoedWithItsControlCharactersEscaped) {
    options_.scene = "Demo\nsalon: first frame drawn";
    EXPECT_EQ(run(), kExitScene);
    // The message ends with the names that registerDemoScenes() registers, so a scene added there
    // changes this text as well.
    EXPECT_EQ(err_, "salon: unknown scene 'Demo\\nsalon: first frame drawn'. Scenes: Demo Still\n");
}

// Three starts that must fail, each with an exit code and a message that name the cause. The
// assets folder is replaced in the last step, so the first two still use the default one.
TEST_F(RunTest, UnknownSceneMissingSpriteAndCorruptAssetFailClearly) {
    options_.scene = "Nowhere";
    EXPECT_EQ(run(), kExitScene);
    EXPECT_NE(err_.find("unknown scene 'Nowhere'"), std::string::npos) << err_;

    options_.scene = "Broken";
    // The scene has one object whose sprite does not exist. The message must name the sprite and
    // the object, since the sprite alone would not tell where it is used.
    EXPECT_EQ(run([](eng::SceneRegistry& s) {
                  s.add("Broken", [](eng::World& w) {
                      w.createObject("Thing").add<eng::Picture>().sprite = "hair/none_such";
                  });
              }),
              kExitAsset);
    EXPECT_NE(err_.find("sprite 'hair/none_such' used by 'Thing'"), std::string::npos) << err_;

    fs::create_directories(dir_ / "assets" / "sprites");
    // The name ends in .png but the content has no PNG signature. The message must give both the
    // sprite's name and the file's.
    std::ofstream(dir_ / "assets" / "sprites" / "bad.png") << "not a picture";
    options_.assetsDir = (dir_ / "assets").string();
    options_.scene = "Demo";
    EXPECT_EQ(run(), kExitAsset);
    EXPECT_NE(err_.find("sprite 'bad'"), std::string::npos) << err_;
    EXPECT_NE(err_.find("bad.png"), std::string::npos) << err_;
}

// Separates what a scene shows from what merely lies in the folders: "set/cut" is shown in one run
// and is a neighbour of the shown picture in another, while "later/cut" sits in a folder that none
// of the scenes uses.
TEST_F(RunTest, ABrokenPictureStopsTheStartOnlyWhenTheFirstFrameShowsIt) {
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets / "sprites" / "set");
    fs::create_directories(assets / "sprites" / "later");
    fs::create_directories(assets / "fonts");
    // This folder takes the place of the default assets for the run, so a font is copied in along
    // with the pictures.
    fs::copy_file(testing::fontPath(), assets / "fonts" / "DejaVuSans.ttf");
    std::string error;
    ASSERT_TRUE(writePng((assets / "sprites" / "set" / "shown.png").string(),
                         testing::solid(8, 8, {255, 0, 0, 255}), error));
    // Whole headers, pixels cut off half way.
    Image noise = testing::solid(64, 64, {0, 0, 0, 255});
    // Scrambled bytes hardly compress, so the 16384 bytes of pixels make a file in which the first
    // half still ends within the pixel data. A plain colour would shrink to a few bytes and leave
    // much less to cut.
    for (std::size_t i = 0; i < noise.pixels.size(); ++i)
        noise.pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    for (const char* id : {"set/cut", "later/cut"}) {
        const fs::path file = assets / "sprites" / (std::string(id) + ".png");
        ASSERT_TRUE(writePng(file.string(), noise, error)) << error;
        // The signature and the header stand at the start of a PNG and survive the cut, so the
        // size can still be read while decoding the pixels fails.
        fs::resize_file(file, fs::file_size(file) / 2);
    }
    options_.assetsDir = assets.string();
    options_.frames = 2;
    options_.screenshot = (dir_ / "last.png").string();
    // Makes the function that registers a scene with one picture. The sprite's name is captured by
    // value at both levels because the inner function runs after the outer one has returned; the
    // pointer itself stays good, as it refers to a string literal.
    const auto scene = [](const char* sprite) {
        return [sprite](eng::SceneRegistry& s) {
            s.add("One", [sprite](eng::World& w) {
                auto& c = w.createObject("Canvas").add<eng::Canvas>();
                c.renderMode = eng::RenderMode::ScreenSpaceOverlay;
                // Placed under the overlay canvas so that the picture is part of the first frame,
                // which is what the test depends on.
                w.createObject("Thing", &c.gameObject()).add<eng::Picture>().sprite = sprite;
            });
        };
    };
    options_.scene = "One";
    EXPECT_EQ(run(scene("set/cut")), kExitAsset) << "the first frame shows it";
    EXPECT_NE(err_.find("sprite 'set/cut'"), std::string::npos) << err_;
    EXPECT_NE(err_.find("corrupt"), std::string::npos) << err_;
    // A broken folder neighbour is read only if it ever shows: the scene starts.
    EXPECT_EQ(run(scene("set/shown")), kExitOk) << err_;
    // Leaves "later/cut" broken in its own folder, so the next run shows that damage elsewhere
    // does not stop the start either.
    fs::remove(assets / "sprites" / "set" / "cut.png");
    EXPECT_EQ(run(scene("set/shown")), kExitOk) << "a scene that never uses it starts: " << err_;
}

// Missing sound must not end a run, unlike a missing picture: the exit code is still success, and
// the log tells about each clip a single time however many sources ask for it.
TEST_F(RunTest, AHeadlessRunNamesEachClipThatCannotSoundOnceAndGoesOn) {
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets / "fonts");
    fs::create_directories(assets / "sprites");
    fs::create_directories(assets / "sounds" / "sfx");
    fs::copy_file(testing::fontPath(), assets / "fonts" / "DejaVuSans.ttf");
    // Starts with the letters of a WAV file but has no valid content after them, so the file is
    // found and then fails to be read. "sfx/none" covers the other case, a clip without a file.
    std::ofstream(assets / "sounds" / "sfx" / "broken.wav") << "RIFF nonsense";
    options_.assetsDir = assets.string();
    options_.frames = 3;
    options_.scene = "Sounds";
    const int code = run([](eng::SceneRegistry& s) {
        s.add("Sounds", [](eng::World& w) {
            // Two sources asking for each clip that cannot sound.
            for (const char* clip : {"sfx/broken", "sfx/none", "sfx/broken", "sfx/none"}) {
                auto& source = w.createObject("Source").add<eng::AudioSource>();
                source.clip = clip;
                // Makes the sources ask for their clips as soon as the scene starts, so three
                // frames are enough.
                source.playOnAwake = true;
            }
        });
    });
    ASSERT_EQ(code, kExitOk) << err_;
    std::ifstream in(dir_ / "data" / "log.txt");
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto count = [&](const std::string& text) {
        int n = 0;
        // The search goes on one character after the last match and ends when nothing more is
        // found.
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("audio: sound 'sfx/broken' ("), 1) << log;
    EXPECT_EQ(count("audio: sound 'sfx/none' is not in '"), 1) << log;
    // Four sources share two clips, so two lines are right: four would mean one for each source.
    EXPECT_EQ(count("; it plays as silence"), 2) << log;
}

// The folders in the path do not exist, so the file cannot be created. The run itself goes well,
// and the failure must still reach the exit code and name the file.
TEST_F(RunTest, AnUnwritableScreenshotIsAnError) {
    options_.frames = 2;
    options_.screenshot = (dir_ / "no" / "such" / "folder" / "x.png").string();
    EXPECT_EQ(run(), kExitIo);
    EXPECT_NE(err_.find("x.png"), std::string::npos) << err_;
}

// Writes two pictures, reads them back through the registry and checks their pixels on the packed
// page. The shapes differ on purpose in both directions, 30x10 and 5x40, so that mixed-up sides
// would show.
TEST(SpriteRegistry, PngRoundTripAndPacking) {
    const fs::path dir = fs::temp_directory_path() / ("salon_png_" + std::to_string(::getpid()));
    fs::create_directories(dir / "set");
    std::string error;
    ASSERT_TRUE(writePng((dir / "set" / "a.png").string(), testing::halves(30, 10), error))
        << error;
    ASSERT_TRUE(
        writePng((dir / "set" / "b.png").string(), testing::solid(5, 40, {1, 2, 3, 4}), error));
    SpriteRegistry reg;
    // A sprite's name is its path below this folder without the extension: set/a.png becomes
    // "set/a". The names are known after this step, before load() is asked for the pictures.
    ASSERT_TRUE(reg.addFolder(dir.string(), error)) << error;
    EXPECT_TRUE(reg.contains("set/a"));
    EXPECT_TRUE(reg.contains("set/b"));
    ASSERT_TRUE(reg.load({"set/a", "set/b"}, error)) << error;
    reg.pack(64);
    reg.restorePagePixels();
    const SpriteRegion* a = reg.region("set/a");
    const SpriteRegion* b = reg.region("set/b");
    ASSERT_TRUE(a && b);
    // Two regions are apart when they lie on different pages or when one ends where the other
    // starts, or earlier, along either axis. Touching is allowed: a region from 0 with a width of
    // 30 and one starting at 30 pass.
    const bool apart = a->page != b->page || a->x + a->width <= b->x || b->x + b->width <= a->x ||
                       a->y + a->height <= b->y || b->y + b->height <= a->y;
    EXPECT_TRUE(apart);
    const Image& page = reg.pages()[a->page];
    EXPECT_EQ(page.at(a->x, a->y)[0], 255);                // red half
    // Column 29 is the last of the 30, so this also shows that the region's right edge was not cut
    // off.
    EXPECT_EQ(page.at(a->x + 29, a->y)[2], 255);           // blue half
    // The picture was written with an alpha of 4; losing the channel on the way would leave
    // another value here.
    EXPECT_EQ(reg.pages()[b->page].at(b->x, b->y)[3], 4);  // alpha kept
    // A folder that does not exist must be reported with its name and not be taken for an empty
    // one.
    EXPECT_FALSE(reg.addFolder((dir / "missing").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace frontend
