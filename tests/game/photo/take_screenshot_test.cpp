/*
 * Tests taking a photo of the game, from the press on the camera button to the file in the album.
 * The sequence runs over time: the buttons hide at 0.2 s, the screen is captured at 0.4 s with the
 * shutter sound, the flash follows for a frame, and the buttons return about a second later.
 * Frames are therefore stepped by hand and times compared within a frame or two. The other tests
 * cover names that collide, saves that fail and folder settings that must keep the scene from
 * starting.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "engine/audio/audio_source.h"
#include "engine/prefs/prefs.h"
#include "support/game/photo/photo_fixture.h"

namespace fs = std::filesystem;
using photo_test::PhotoScene;

namespace {

// Made of the scene's prefix and the time of the shot, so these tests depend on the scene's clock
// giving exactly this time.
const char* kName = "Salon_2024-03-03_14-05-09.png";

// Steps until `done` holds, at most `frames` frames; whether it came.
template <class F>
bool stepUntil(eng::World& w, F done, int frames = 600) {
    // `done` is asked before each step, so a condition that already holds uses up no frame. At 60
    // frames a second the default limit is ten seconds.
    for (int i = 0; i < frames && !done(); ++i) w.step();
    return done();
}

TEST(TakeScreenshot, ThePhotoLeavesTheButtonsOutFlashesOnceAndBringsThemBackUnpressable) {
    PhotoScene s;
    ASSERT_TRUE(s.start());
    s.world.steps(2);
    // The tap takes frames of its own, so the delays below are measured from two frames after the
    // present time.
    const double pressed = s.world.time().time() + 2.0 / 60;
    s.finger.tap(s.camera->gameObject());
    ASSERT_TRUE(stepUntil(s.world, [&] { return !s.camera->gameObject().activeSelf(); }));
    EXPECT_NEAR(s.world.time().time() - pressed, 0.2, 1.5 / 60);
    EXPECT_FALSE(s.camera->interactable);
    EXPECT_FALSE(s.next->gameObject().activeSelf());
    // Hiding must come before the capture, or the buttons would be in the photo.
    EXPECT_TRUE(s.captured.empty());
    auto* sounds = s.world.system<eng::AudioSystem>().recording();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->playCount("sfx/25"), 0);
    ASSERT_TRUE(stepUntil(s.world, [&] { return !s.captured.empty(); }));
    EXPECT_NEAR(s.world.time().time() - pressed, 0.4, 1.5 / 60);
    EXPECT_EQ(sounds->playCount("sfx/25"), 1) << "the shutter, in the frame of the capture";
    EXPECT_EQ(s.captured, std::vector<std::string>{""}) << "no button nor flash in the photo";
    // The preference holds the prefix alone, not the finished file name.
    EXPECT_EQ(eng::prefs(s.world).getString("ImageName"), "Salon_");
    // The flash shows for exactly one frame, then the name goes to the log.
    int flashFrames = 0;
    // Ten frames are watched, not one, so that a flash lasting longer than a frame would be
    // counted too.
    for (int i = 0; i < 10; ++i) {
        s.world.step();
        flashFrames += s.blink->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(flashFrames, 1);
    EXPECT_TRUE(s.logged(kName));
    EXPECT_TRUE(fs::is_regular_file(s.album() / kName));
    const double named = s.world.time().time();
    ASSERT_TRUE(stepUntil(s.world, [&] { return s.camera->gameObject().activeSelf(); }));
    // The ten frames stepped above have already used up about eight frames of the one-second wait,
    // so only the rest is left to measure.
    EXPECT_NEAR(s.world.time().time() - named, 1.0 - 8.0 / 60, 2.0 / 60);
    EXPECT_TRUE(s.next->gameObject().activeSelf());
    EXPECT_FALSE(s.camera->interactable);
    // Pressing the camera again takes no second photo.
    s.finger.tap(s.camera->gameObject());
    s.world.runSeconds(2);
    EXPECT_EQ(s.captured.size(), 1u);
    EXPECT_TRUE(s.camera->gameObject().activeSelf());
}

TEST(TakeScreenshot, ASecondPhotoInTheSameSecondGetsTheNextNumber) {
    PhotoScene s;
    ASSERT_TRUE(s.start());
    // TakeAShot is called directly because the camera button stays unpressable after the first
    // photo.
    s.shot->TakeAShot();
    s.world.runSeconds(0.2);
    s.shot->TakeAShot();
    s.world.runSeconds(1.5);
    EXPECT_TRUE(s.logged(kName));
    // The number goes before the extension, and the first photo keeps its plain name.
    EXPECT_TRUE(s.logged("Salon_2024-03-03_14-05-09_2.png"));
    EXPECT_TRUE(fs::is_regular_file(s.album() / kName));
    EXPECT_TRUE(fs::is_regular_file(s.album() / "Salon_2024-03-03_14-05-09_2.png"));
}

TEST(TakeScreenshot, AFailedSaveIsLoggedWithItsReasonWithoutFlashAndTheGameGoesOn) {
    struct Case {
        const char* what;
        services::GalleryStep step;
        int err;
        bool noCapture;
        const char* reason;
    } cases[] = {
        {"unwritable album", services::GalleryStep::MakeAlbum, EACCES, false,
         "Photo not saved: cannot make the album folder"},
        {"full disk", services::GalleryStep::WriteFile, ENOSPC, false, "No space left on device"},
        {"no picture of the screen", services::GalleryStep::WriteFile, 0, true,
         "Photo not saved: the screen could not be captured"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhotoScene s;
        ASSERT_TRUE(s.start());
        // The third case passes error 0 and fails through the empty picture set up below instead.
        s.files->injectError(c.step, c.err);
        if (c.noCapture)
            eng::platform(s.world).headless()->setScreenSource([] { return eng::RgbImage{}; });
        s.finger.tap(s.camera->gameObject());
        // The flash is seen in one frame only, so it is looked for in each of the 120 frames; a
        // look at the end would miss it.
        bool flashed = false;
        for (int i = 0; i < 120; ++i) {
            s.world.step();
            flashed = flashed || s.blink->activeSelf();
        }
        EXPECT_FALSE(flashed);
        EXPECT_TRUE(s.logHas(c.reason));
        // The file name in the log stands for success, so it must be absent along with the file.
        EXPECT_FALSE(s.logged(kName));
        EXPECT_FALSE(fs::exists(s.album() / kName));
        EXPECT_TRUE(s.camera->gameObject().activeSelf()) << "the buttons come back";
        EXPECT_TRUE(s.next->gameObject().activeSelf());
    }
}

// The album and the prefix both become part of a path. Parent steps, an empty album and a folder
// inside the prefix are refused when the scene loads, before any photo is taken.
TEST(TakeScreenshot, AnAlbumOrPrefixLeavingThePicturesFolderStopsTheScene) {
    struct Case {
        const char* album;
        const char* prefix;
        const char* field;
    } cases[] = {
        {"../Documents", "Salon_", "field \"GameName\""},
        {"", "Salon_", "field \"GameName\""},
        {"SalonGame", "../../x", "field \"ScreenShotName\""},
        {"SalonGame", "sub/dir_", "field \"ScreenShotName\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.album) + " " + c.prefix);
        PhotoScene s(c.album, c.prefix);
        EXPECT_FALSE(s.start());
        bool named = false;
        // Field and component must appear in the same entry, so two unrelated errors cannot
        // satisfy the check together.
        for (const auto& e : s.world.sceneErrors())
            named = named || (e.find(c.field) != std::string::npos &&
                              e.find("(TakeScreenshot)") != std::string::npos);
        EXPECT_TRUE(named);
    }
}

}  // namespace
