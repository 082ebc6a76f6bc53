// The photo as the renderer draws it: the saved file of a small photo scene against a
// capture of the same scene without its buttons.
#include <gtest/gtest.h>

#include "app/screenshot.h"
#include "frontend/display.h"
#include "frontend/runtime_image_drawer.h"
#include "services/gallery/photo_loader.h"
#include "support/game/photo/photo_fixture.h"

namespace fs = std::filesystem;

namespace {

// Joins the photo scene to a headless 1920 by 1080 display, so that the tests compare drawn
// pixels. The same capture() serves as the camera handed to start() and as the test's own look at
// the screen. A test checks `display` first, then starts the scene and steps it before capturing.
// One test compares the saved file with a capture without buttons; the other shows a picked photo
// and reads a pixel of it.
struct DrawnPhotoScene {
    photo_test::PhotoScene s;
    frontend::SpriteRegistry sprites;
    // Declared last so that it is destroyed first: it was opened on `sprites` and on the log of
    // the scene's world.
    std::unique_ptr<frontend::Display> display;

    DrawnPhotoScene() {
        frontend::DisplayConfig c;
        c.headless = true;
        c.width = 1920;
        c.height = 1080;
        std::string error;
        display = frontend::Display::open(c, sprites, s.world.log(), error);
        // On failure `display` stays null, and capture() would dereference it; hence the ASSERT
        // that begins both tests.
        EXPECT_TRUE(display) << error;
        if (display) frontend::addRuntimeImageDrawer(display->renderer());
    }
    eng::RgbImage capture() { return frontend::toRgb(display->captureScreen(s.world)); }
};

TEST(PhotoCapture, ThePhotoHoldsTheSceneAndNoneOfTheButtonsNorTheFlash) {
    DrawnPhotoScene d;
    ASSERT_TRUE(d.display);
    ASSERT_TRUE(d.s.start([&d] { return d.capture(); }));
    d.s.world.steps(2);
    const eng::RgbImage withButtons = d.capture();
    d.s.camera->gameObject().SetActive(false);
    d.s.next->gameObject().SetActive(false);
    const eng::RgbImage without = d.capture();
    // Back on before the tap, as the finger needs the camera button and the photo must leave out
    // buttons that are showing.
    d.s.camera->gameObject().SetActive(true);
    d.s.next->gameObject().SetActive(true);
    ASSERT_EQ(without.width, 1920);
    ASSERT_NE(withButtons.pixels, without.pixels) << "the buttons show in a plain capture";

    d.s.finger.tap(d.s.camera->gameObject());
    d.s.world.runSeconds(2);
    const fs::path file = d.s.album() / "Salon_2024-03-03_14-05-09.png";
    ASSERT_TRUE(fs::is_regular_file(file));
    std::ifstream in(file, std::ios::binary);
    // A PNG has 8 bytes of signature, 8 of chunk header and 4 each for width and height, so byte
    // 24 is the bit depth and byte 25 the colour type.
    std::vector<char> head(26);
    in.read(head.data(), 26);
    EXPECT_EQ(head[24], 8) << "8 bits per channel";
    EXPECT_EQ(head[25], 2) << "RGB without alpha";
    services::PngLimits asIs;
    // The photo is wanted at full size, since a scaled one could not be compared pixel by pixel.
    asIs.fitSide = 0;
    eng::RgbaImage photo;
    std::string why;
    ASSERT_TRUE(services::loadPhotoFile(file.string(), asIs, photo, why)) << why;
    const auto screen = eng::platform(d.s.world).screenSize();
    ASSERT_EQ(photo.width, screen.width);
    ASSERT_EQ(photo.height, screen.height);
    // The photo has 4 bytes a pixel and the capture 3, so pixel 10 is compared at bytes 40 to 42
    // and 30 to 32; alpha is skipped. Counting gives one failure instead of one for each differing
    // byte.
    std::size_t differing = 0;
    for (std::size_t i = 0, n = static_cast<std::size_t>(photo.width) * photo.height; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            differing += photo.pixels[i * 4 + k] != without.pixels[i * 3 + k];
    EXPECT_EQ(differing, 0u) << "the photo is the scene without its buttons, and no flash";
}

TEST(PhotoCapture, APickedPhotoIsDrawnFromItsPixels) {
    DrawnPhotoScene d;
    ASSERT_TRUE(d.display);
    ASSERT_TRUE(d.s.start([&d] { return d.capture(); }));
    eng::RgbImage red;
    red.width = 64;
    red.height = 36;
    red.pixels.resize(64 * 36 * 3);
    // resize() filled the pixels with 0, so setting the first byte of each three makes them all
    // (250, 0, 0).
    for (std::size_t i = 0; i < red.pixels.size(); i += 3) red.pixels[i] = 250;
    const auto saved = d.s.files->save(red, "SalonGame", "red.png");
    ASSERT_TRUE(saved.ok);
    d.s.shot->GetFromGaller();
    // Gives the gallery frames to open before its first cell is tapped.
    d.s.world.steps(3);
    d.s.finger.tap(*d.s.gallery->cell(0));
    ASSERT_TRUE(d.s.screenImg->gameObject().activeSelf());
    const eng::RgbImage shown = d.capture();
    // Row 540, column 960 of the 1920 wide capture. The photo is one flat colour, so scaling it up
    // does not change the value there.
    const std::uint8_t* centre = &shown.pixels[(540u * 1920 + 960) * 3];
    EXPECT_EQ(centre[0], 250);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[2], 0);
}

}  // namespace
