// Sprites are read when a scene shows them: a folder is only listed at start-up, what a scene
// shows at once is read before it is drawn and the rest as it shows, what a new scene no longer
// uses is let go, and so are the pages of what has long stopped showing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "engine/core/scene.h"
#include "frontend/scene_sprites.h"
#include "frontend/sprite_stream.h"
#include "support/frontend/fixture.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

// A folder of sprite files, removed afterwards.
struct SpriteFolder {
    fs::path dir = fs::temp_directory_path() /
                   ("salon_sprites_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    SpriteFolder() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SpriteFolder() { fs::remove_all(dir); }
    std::string path() const { return dir.string(); }
    void write(const std::string& id, const Image& img, const Placement* where = nullptr) {
        const fs::path file = dir / (id + ".png");
        fs::create_directories(file.parent_path());
        std::string error;
        ASSERT_TRUE(writePng(file.string(), img, error, where)) << error;
    }
    // As the asset build writes it: trimmed, with its placement.
    void writeTrimmed(const std::string& id, const Image& whole) {
        Placement where;
        const Image kept = trimmed(whole, where);
        write(id, kept, &where);
    }
    // A PNG whose header is whole but whose pixels are cut off.
    void writeCut(const std::string& id) {
        Image noise = testing::solid(64, 64, {0, 0, 0, 255});
        for (std::size_t i = 0; i < noise.pixels.size(); ++i)
            noise.pixels[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
        write(id, noise);
        const fs::path file = dir / (id + ".png");
        fs::resize_file(file, fs::file_size(file) / 2);
    }
};

bool logged(eng::World& w, const std::string& part) {
    for (const auto& line : w.log().lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// A picture clear but for a patch: trimming keeps the patch and one pixel around it.
Image patch(int w, int h, int x0, int y0, int pw, int ph, std::array<std::uint8_t, 4> c) {
    Image img = testing::solid(w, h, {0, 0, 0, 0});
    for (int y = y0; y < y0 + ph; ++y)
        for (int x = x0; x < x0 + pw; ++x) std::copy(c.begin(), c.end(), img.at(x, y));
    return img;
}

TEST(SpriteLoading, AFolderIsListedAndOnlyWhatIsAskedForIsRead) {
    SpriteFolder f;
    f.write("boy/head", testing::solid(10, 6, {255, 0, 0, 255}));
    f.write("boy/hair", testing::solid(4, 4, {0, 255, 0, 255}));
    f.write("boy/closeup/eye", testing::solid(4, 4, {0, 0, 255, 255}));
    f.write("girl/head", testing::solid(8, 8, {9, 9, 9, 255}));
    SpriteRegistry reg;
    std::string error;
    ASSERT_TRUE(reg.addFolder(f.path(), error)) << error;
    EXPECT_EQ(reg.size(), 4u);
    EXPECT_EQ(reg.heldSpritePixels(), 0u) << "nothing read yet";
    ASSERT_TRUE(reg.spriteSize("boy/head"));
    EXPECT_EQ(reg.spriteSize("boy/head")->width, 10) << "sizes come from the headers";
    EXPECT_FALSE(reg.loaded("boy/head"));
    EXPECT_EQ(reg.region("boy/head"), nullptr);

    // A folder brings its own sprites, not those of the folders below it or beside it.
    const std::set<std::string> wanted = reg.withTheirFolders({"boy/head", "nobody/here"});
    EXPECT_EQ(wanted, (std::set<std::string>{"boy/hair", "boy/head"}));

    ASSERT_TRUE(reg.load(wanted, error)) << error;
    reg.pack(64);
    EXPECT_TRUE(reg.region("boy/head"));
    EXPECT_TRUE(reg.region("boy/hair"));
    EXPECT_FALSE(reg.loaded("girl/head"));
    EXPECT_EQ(reg.heldSpritePixels(), 10u * 6 + 4 * 4);
    // A sprite not read yet still gives its picture when asked.
    EXPECT_EQ(reg.image("girl/head").pixels, testing::solid(8, 8, {9, 9, 9, 255}).pixels);
}

TEST(SpriteLoading, FilesThatArriveLaterJoinAndTheKnownOnesKeepTheirPlaces) {
    SpriteFolder f;
    f.write("menu/button", testing::solid(6, 6, {255, 0, 0, 255}));
    SpriteRegistry reg;
    std::string error;
    ASSERT_TRUE(reg.addFolder(f.path(), error)) << error;
    ASSERT_TRUE(reg.load({"menu/button"}, error)) << error;
    reg.pack(64);
    ASSERT_TRUE(reg.region("menu/button"));
    const int generation = reg.generation();

    // A level's files come: they join, the button stays read and placed.
    f.write("level/head", testing::solid(8, 4, {0, 255, 0, 255}));
    ASSERT_TRUE(reg.addNewInFolder(f.path(), error)) << error;
    EXPECT_EQ(reg.size(), 2u);
    EXPECT_TRUE(reg.loaded("menu/button"));
    EXPECT_TRUE(reg.region("menu/button"));
    EXPECT_EQ(reg.generation(), generation);
    ASSERT_TRUE(reg.spriteSize("level/head"));
    EXPECT_EQ(reg.spriteSize("level/head")->width, 8);
    EXPECT_FALSE(reg.loaded("level/head"));

    // A broken newcomer is named; a folder gone is an error.
    std::ofstream(f.dir / "level" / "broken.png") << "not a picture";
    EXPECT_FALSE(reg.addNewInFolder(f.path(), error));
    EXPECT_NE(error.find("level/broken"), std::string::npos) << error;
    EXPECT_FALSE(reg.addNewInFolder(f.path() + "/nowhere", error));
}

TEST(SpriteLoading, TrimmedFilesSayWhereTheyLieAndGiveTheWholePictureBack) {
    const Image whole = patch(40, 30, 9, 5, 22, 17, {200, 100, 50, 255});
    SpriteFolder f;
    f.writeTrimmed("m", whole);
    PngHeader header;
    std::string error;
    ASSERT_TRUE(readPngHeader((f.dir / "m.png").string(), header, error)) << error;
    EXPECT_TRUE(header.placed);
    EXPECT_EQ(header.width, 24);
    EXPECT_EQ(header.placement.fullWidth, 40);
    EXPECT_EQ(header.placement.offsetX, 8);
    Image back;
    ASSERT_TRUE(readWholePng((f.dir / "m.png").string(), back, error)) << error;
    EXPECT_EQ(back.pixels, whole.pixels);

    // The file sprite lands where the same picture trimmed in memory does.
    SpriteRegistry fromFile, inMemory;
    ASSERT_TRUE(fromFile.addFolder(f.path(), error)) << error;
    ASSERT_TRUE(fromFile.load({"m"}, error)) << error;
    fromFile.pack(64);
    inMemory.add("m", whole);
    inMemory.pack(64);
    const SpriteRegion *a = fromFile.region("m"), *b = inMemory.region("m");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(std::tie(a->width, a->height, a->offsetX, a->offsetY, a->fullWidth, a->fullHeight),
              std::tie(b->width, b->height, b->offsetX, b->offsetY, b->fullWidth, b->fullHeight));
    EXPECT_EQ(fromFile.image("m").pixels, whole.pixels);

    // A placement that does not fit its picture is a broken file, named.
    const Placement wrong{20, 20, 0, 0};  // smaller than the 24 x 19 kept pixels
    f.write("bad", testing::solid(24, 19, {1, 2, 3, 255}), &wrong);
    SpriteRegistry reg;
    EXPECT_FALSE(reg.addFolder(f.path(), error));
    EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
}

TEST(SpriteLoading, ALinkLoopOrADanglingLinkIsANamedErrorNeverAThrow) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        const char* why;
    };
    const Case cases[] = {
        {"a loop",
         [](const fs::path& d) {
             fs::create_symlink("b.png", d / "a.png");
             fs::create_symlink("a.png", d / "b.png");
         },
         "Too many levels of symbolic links"},
        {"a link to nothing",
         [](const fs::path& d) { fs::create_symlink("gone.png", d / "a.png"); },
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteFolder f;
        f.write("set/good", testing::solid(6, 6, {255, 0, 0, 255}));
        c.plant(f.dir / "set");
        SpriteRegistry reg;
        std::string error;
        EXPECT_FALSE(reg.addFolder(f.path(), error));
        EXPECT_EQ(error, std::string("cannot read sprite folder '")
                             .append(f.path())
                             .append("': '")
                             .append((f.dir / "set" / "a.png").string())
                             .append("': ")
                             .append(c.why));
    }
    // What is not a picture is not looked at, loop or not.
    SpriteFolder f;
    f.write("set/good", testing::solid(6, 6, {255, 0, 0, 255}));
    fs::create_symlink("notes", f.dir / "set" / "notes");
    SpriteRegistry reg;
    std::string error;
    EXPECT_TRUE(reg.addFolder(f.path(), error)) << error;
    EXPECT_TRUE(reg.contains("set/good"));
}

TEST(SpriteLoading, AFileThatCannotBeReadIsReportedOnceAndTheOthersStillLoad) {
    SpriteFolder f;
    f.write("set/good", testing::solid(6, 6, {255, 0, 0, 255}));
    f.writeCut("set/cut");
    SpriteRegistry reg;
    std::string error;
    ASSERT_TRUE(reg.addFolder(f.path(), error)) << "its header is whole: " << error;
    EXPECT_FALSE(reg.load({"set/good", "set/cut"}, error));
    EXPECT_NE(error.find("sprite 'set/cut'"), std::string::npos) << error;
    EXPECT_NE(error.find("cut.png"), std::string::npos) << error;
    EXPECT_TRUE(reg.loaded("set/good"));
    EXPECT_TRUE(reg.failed("set/cut"));
    error.clear();
    EXPECT_TRUE(reg.load({"set/cut"}, error)) << "not tried again";
    reg.pack(64);
    EXPECT_TRUE(reg.region("set/good"));
    EXPECT_EQ(reg.region("set/cut"), nullptr);
}

TEST(SpriteLoading, PaintedPagesStayAndWhatANewSceneDropsLetsThePagesGo) {
    SpriteFolder f;
    f.write("a/one", testing::solid(8, 8, {255, 0, 0, 255}));
    f.write("b/two", testing::solid(8, 8, {0, 255, 0, 255}));
    SpriteRegistry reg;
    std::string error;
    ASSERT_TRUE(reg.addFolder(f.path(), error)) << error;
    reg.add("mem", testing::solid(4, 4, {1, 1, 1, 255}));
    ASSERT_TRUE(reg.load({"a/one"}, error)) << error;
    reg.pack(64);
    ASSERT_EQ(reg.pages().size(), 1u);
    reg.paintPage(0);
    const std::uint64_t first = reg.pageSerial(0);

    // Read later: onto a page of its own; the painted one is left as it is.
    ASSERT_TRUE(reg.load({"b/two"}, error)) << error;
    reg.pack(64);
    ASSERT_EQ(reg.pages().size(), 2u);
    EXPECT_EQ(reg.pageSerial(0), first);
    EXPECT_EQ(reg.region("b/two")->page, 1);
    EXPECT_EQ(reg.region("a/one")->page, 0);

    // Keeping all that lies on pages changes nothing.
    EXPECT_FALSE(reg.retainOnly({"a/one", "b/two"}));
    EXPECT_EQ(reg.pageSerial(0), first);

    // A scene without "a/one": its page goes (the sprite made in memory on it is laid out
    // again); the page of "b/two" stays as it is.
    const std::uint64_t second = reg.pageSerial(1);
    EXPECT_TRUE(reg.retainOnly({"b/two"}));
    EXPECT_EQ(reg.pageSerial(0), 0u);
    EXPECT_EQ(reg.pageSerial(1), second);
    EXPECT_FALSE(reg.loaded("a/one"));
    EXPECT_FALSE(reg.inScene("a/one"));
    EXPECT_TRUE(reg.inScene("b/two"));
    EXPECT_EQ(reg.region("mem"), nullptr);
    reg.pack(64);
    EXPECT_TRUE(reg.region("b/two"));
    ASSERT_TRUE(reg.region("mem"));
    EXPECT_EQ(reg.region("a/one"), nullptr);
    reg.restorePagePixels();
    const SpriteRegion* two = reg.region("b/two");
    EXPECT_EQ(reg.pages()[two->page].at(two->x, two->y)[1], 255);
    const SpriteRegion* mem = reg.region("mem");
    EXPECT_EQ(reg.pages()[mem->page].at(mem->x, mem->y)[0], 1);
}

TEST(SpriteLoading, PagesHalfOfWhichHasNotShownGoAndTheirSpritesAreLaidOutAgain) {
    SpriteFolder f;
    f.write("a/big", testing::solid(20, 20, {255, 0, 0, 255}));
    f.write("a/small", testing::solid(8, 8, {0, 255, 0, 255}));
    f.write("a/alone", testing::solid(8, 8, {0, 0, 255, 255}));
    SpriteRegistry reg;
    std::string error;
    ASSERT_TRUE(reg.addFolder(f.path(), error)) << error;
    reg.add("mem", testing::solid(4, 4, {1, 1, 1, 255}));
    reg.markShown("a/big", 10);
    ASSERT_TRUE(reg.load({"a/big", "a/small"}, error)) << error;
    reg.pack(64);  // one page: "a/big", "a/small" and "mem", all counted as shown at 10
    reg.paintPages();
    ASSERT_TRUE(reg.load({"a/alone"}, error)) << error;
    const std::set<std::string> alone{"a/alone"};
    reg.pack(64, &alone);
    reg.paintPages();
    ASSERT_EQ(reg.pages().size(), 2u);
    const std::size_t live = reg.livePagePixels();

    EXPECT_EQ(reg.evictIdlePages(10), 0) << "nothing is older than frame 10";
    // "a/small" and "mem" show on; "a/big", most of their page, does not; "a/alone" neither.
    EXPECT_TRUE(reg.markShown("a/small", 50));
    EXPECT_TRUE(reg.markShown("mem", 50));
    EXPECT_FALSE(reg.markShown("nobody", 50));
    const int generation = reg.generation();
    EXPECT_EQ(reg.evictIdlePages(20), 2);
    EXPECT_GT(reg.generation(), generation);
    EXPECT_EQ(reg.livePagePixels(), 0u);
    EXPECT_LT(reg.livePagePixels(), live);
    for (const char* id : {"a/big", "a/small", "a/alone", "mem"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(reg.region(id), nullptr);
    }
    EXPECT_FALSE(reg.loaded("a/big"));
    EXPECT_TRUE(reg.contains("mem"));

    // What still shows is read and laid out again, the same pixels.
    const std::set<std::string> again{"a/small", "mem"};
    ASSERT_TRUE(reg.load(again, error)) << error;
    reg.pack(64, &again);
    reg.restorePagePixels();
    for (const auto& [id, green] : {std::pair{"a/small", 255}, std::pair{"mem", 1}}) {
        SCOPED_TRACE(id);
        const SpriteRegion* r = reg.region(id);
        ASSERT_TRUE(r);
        EXPECT_EQ(reg.pages()[r->page].at(r->x, r->y)[1], green);
    }
    EXPECT_EQ(reg.evictIdlePages(20), 0) << "laid out again: shown as of frame 50";
}

TEST(SpriteLoading, APageSentSpriteBySpriteHoldsWhatItsPaintedPixelsHold) {
    SpriteFolder f;
    f.write("a/halves", testing::halves(12, 6));
    f.writeTrimmed("a/patch", patch(20, 20, 5, 3, 7, 9, {10, 200, 30, 255}));
    f.write("a/late", testing::solid(5, 5, {0, 0, 255, 255}));
    SpriteRegistry sent, painted;
    std::string error;
    for (SpriteRegistry* reg : {&sent, &painted}) {
        ASSERT_TRUE(reg->addFolder(f.path(), error)) << error;
        reg->add("mem", testing::solid(3, 3, {1, 2, 3, 255}));
        ASSERT_TRUE(reg->load({"a/halves", "a/patch"}, error)) << error;
        const std::set<std::string> first{"a/halves", "a/patch", "mem"};
        reg->pack(64, &first);
        // Laid out again with a newcomer while not painted: the first stay on a page.
        ASSERT_TRUE(reg->load({"a/late"}, error)) << error;
        const std::set<std::string> late{"a/late"};
        reg->pack(64, &late);
        for (const char* id : {"a/halves", "a/patch", "mem", "a/late"}) {
            SCOPED_TRACE(id);
            EXPECT_TRUE(reg->region(id));
        }
    }
    ASSERT_EQ(sent.pages().size(), 1u);
    const Image& page = sent.pages()[0];
    Image canvas = testing::solid(page.width, page.height, {0, 0, 0, 0});
    int blocks = 0;
    sent.sendPage(0, [&](const SpriteRegistry::PageBlock& b) {
        ++blocks;
        ASSERT_GE(b.x, 0);
        ASSERT_GE(b.y, 0);
        ASSERT_LE(b.x + b.width, page.width);
        ASSERT_LE(b.y + b.height, page.height);
        for (int y = 0; y < b.height; ++y)
            std::memcpy(canvas.at(b.x, b.y + y), b.pixels + static_cast<std::size_t>(y) * b.pitch,
                        static_cast<std::size_t>(b.width) * 4);
    });
    EXPECT_EQ(blocks, 4 * 5) << "each sprite and the four strips of its border";
    EXPECT_TRUE(sent.pagePixelsReleased()) << "no page's worth of pixels was made";
    EXPECT_EQ(sent.heldSpritePixels(), 3u * 3) << "only the sprite made in memory keeps its own";
    painted.paintPage(0);
    ASSERT_EQ(painted.pages()[0].pixels.size(), canvas.pixels.size());
    EXPECT_TRUE(canvas.pixels == painted.pages()[0].pixels) << "the same, border and all";
}

// Two scenes over the sprites of a folder: "Salon" shows "a/shown", keeps "a/hidden" on an
// inactive object and animates "a/blink"; "Street" shows "b/sign".
void registerTwoScenes(eng::SceneRegistry& scenes) {
    scenes.add("Salon", [](eng::World& w) {
        w.createObject("Shown").add<eng::Picture>().sprite = "a/shown";
        auto& hidden = w.createObject("Hidden");
        hidden.add<eng::Picture>().sprite = "a/hidden";
        hidden.SetActive(false);
        auto& faded = w.createObject("Faded").add<eng::Picture>();
        faded.sprite = "c/faded";
        faded.color.a = 0;
    });
    scenes.add("Street",
               [](eng::World& w) { w.createObject("Sign").add<eng::Picture>().sprite = "b/sign"; });
}

TEST(SceneSprites, AScenesSpritesAreReadBeforeItIsDrawnAndTheOldOnesGo) {
    SpriteFolder f;
    for (const char* id : {"a/shown", "a/hidden", "a/other", "b/sign", "c/faded"})
        f.write(id, testing::solid(8, 8, {255, 0, 0, 255}));
    SpriteRegistry reg;
    std::string error;
    ASSERT_TRUE(reg.addFolder(f.path(), error)) << error;
    eng::World world;
    registerTwoScenes(world.scenes());
    ASSERT_TRUE(world.loadSceneNow("Salon"));

    EXPECT_EQ(spritesNamedBy(world), (std::set<std::string>{"a/hidden", "a/shown", "c/faded"}));
    EXPECT_EQ(spritesDrawnNow(world), (std::set<std::string>{"a/shown"}))
        << "neither the inactive nor the faded picture shows";
    ASSERT_TRUE(prepareSceneSprites(world, reg, error)) << error;
    // Only what shows at once is read: the first frame uploads only that.
    EXPECT_TRUE(reg.region("a/shown"));
    for (const char* id : {"a/hidden", "a/other", "c/faded", "b/sign"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(reg.loaded(id));
    }
    for (const char* id : {"a/shown", "a/hidden", "a/other", "c/faded"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(reg.inScene(id)) << "the scene's, read as it shows";
    }
    EXPECT_FALSE(reg.inScene("b/sign"));
    const int generation = reg.generation();
    EXPECT_TRUE(prepareSceneSprites(world, reg, error));
    EXPECT_EQ(reg.generation(), generation) << "once per scene";

    ASSERT_TRUE(world.loadSceneNow("Street"));
    ASSERT_TRUE(prepareSceneSprites(world, reg, error)) << error;
    EXPECT_TRUE(reg.region("b/sign"));
    EXPECT_FALSE(reg.loaded("a/shown"));
    EXPECT_FALSE(reg.inScene("a/shown"));
    EXPECT_FALSE(reg.loaded("c/faded"));
}

TEST(SceneSprites, WhatShowsLaterIsReadThenAndWhatNoLongerShowsLetsItsPageGo) {
    SpriteFolder f;
    f.write("a/red", testing::solid(40, 40, {255, 0, 0, 255}));
    f.write("a/blue", testing::solid(40, 40, {0, 0, 255, 255}));
    f.write("a/spare", testing::solid(40, 40, {0, 255, 0, 255}));
    testing::Fixture fx(60, 40);
    std::string error;
    ASSERT_TRUE(fx.sprites.addFolder(f.path(), error)) << error;
    eng::Picture& p = fx.picture("P", 0, 0, 60, 40, "a/red");
    fx.draw();
    EXPECT_EQ(fx.px(30, 20), (std::array<int, 3>{255, 0, 0}));
    EXPECT_FALSE(fx.sprites.loaded("a/blue")) << "named by nobody yet, not shown";

    p.sprite = "a/blue";  // a neighbour in the scene's folder: read as it shows, no log line
    fx.draw();
    EXPECT_EQ(fx.px(30, 20), (std::array<int, 3>{0, 0, 255}));
    EXPECT_FALSE(logged(fx.world, "read as they are drawn"));
    EXPECT_FALSE(fx.sprites.loaded("a/spare"));

    // Long after "a/red" last showed, its page goes; "a/blue" stays up all along.
    const std::size_t both = fx.sprites.livePagePixels();
    const SpriteRegion blue = *fx.sprites.region("a/blue");
    fx.world.steps(static_cast<int>(SpriteStream::kIdleFrames + SpriteStream::kSweepFrames));
    fx.draw();
    EXPECT_FALSE(fx.sprites.loaded("a/red"));
    EXPECT_LT(fx.sprites.livePagePixels(), both);
    ASSERT_TRUE(fx.sprites.region("a/blue"));
    EXPECT_EQ(fx.sprites.region("a/blue")->page, blue.page);
    EXPECT_EQ(fx.px(30, 20), (std::array<int, 3>{0, 0, 255}));

    p.sprite = "a/red";  // shown again: read again, drawn the same
    fx.draw();
    EXPECT_EQ(fx.px(30, 20), (std::array<int, 3>{255, 0, 0}));
}

TEST(SceneSprites, TheFirstFrameDrawsWhatItShowsAndASpriteNobodyNamedIsReadWhenDrawn) {
    SpriteFolder f;
    f.write("a/red", testing::solid(8, 8, {255, 0, 0, 255}));
    f.write("a/spare", testing::solid(600, 600, {0, 0, 255, 255}));
    f.write("z/green", testing::solid(8, 8, {0, 255, 0, 255}));
    testing::Fixture fx(60, 40);
    std::string error;
    ASSERT_TRUE(fx.sprites.addFolder(f.path(), error)) << error;
    eng::Picture& p = fx.picture("P", 0, 0, 60, 40, "a/red");
    fx.draw();
    EXPECT_EQ(fx.px(30, 20), (std::array<int, 3>{255, 0, 0}));
    EXPECT_FALSE(fx.sprites.loaded("z/green"));

    p.sprite = "z/green";  // a folder the scene never named
    fx.draw();
    EXPECT_EQ(fx.px(30, 20), (std::array<int, 3>{0, 255, 0}));
    EXPECT_TRUE(logged(fx.world, "renderer: sprites read as they are drawn: z/green"));

    // A file that broke since start-up: named in the log once; the rest still draws.
    f.writeCut("a/red");
    fx.sprites.retainOnly({"z/green"});
    p.sprite = "a/red";
    fx.draw();
    fx.draw();
    EXPECT_TRUE(logged(fx.world, "renderer: sprite 'a/red': "));
}

}  // namespace
}  // namespace frontend
