// The photo of a real level: Customer3's reveal played to its end, the bot presses the
// camera, and the saved picture is the reveal as drawn, without the buttons or the flash.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/first_scene.h"
#include "app/screenshot.h"
#include "bot/photo_play.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform_services.h"
#include "frontend/display.h"
#include "frontend/renderer.h"
#include "frontend/runtime_image_drawer.h"
#include "game/makeover/girl_item_selection.h"
#include "game/photo/camera_script.h"
#include "game/photo/take_screenshot.h"
#include "scenes/level_scenes.h"
#include "scenes/photo_pieces.h"
#include "services/gallery/file_gallery.h"
#include "services/gallery/gallery_service.h"
#include "services/gallery/photo_loader.h"
#include "support/engine/temp_dir.h"
#include "support/frontend/asset_dir.h"
#include "support/game/photo/photo_fixture.h"

namespace fs = std::filesystem;

namespace {

// Mean of the RGB pixels in a w x h box centred on screen point (x, y) (y up).
double meanAround(const eng::RgbaImage& img, eng::Vec2 at, int half) {
    // The box is 2 * half pixels on a side, and the mean runs over the red, green and blue bytes
    // together, so the result lies between 0 and 255.
    double sum = 0;
    int n = 0;
    for (int y = -half; y < half; ++y)
        for (int x = -half; x < half; ++x) {
            // Screen y grows upwards but image rows run down from the top, so the row is flipped:
            // in a picture 1080 high, screen y 540 is row 1080 - 1 - 540 = 539.
            const int px = static_cast<int>(at.x) + x,
                      py = img.height - 1 - (static_cast<int>(at.y) + y);
            // Pixels outside the picture are left out of both sum and count, so a box over an edge
            // averages only what lies inside.
            if (px < 0 || py < 0 || px >= img.width || py >= img.height) continue;
            const auto* p = &img.pixels[(static_cast<std::size_t>(py) * img.width + px) * 4];
            sum += p[0] + p[1] + p[2];
            n += 3;
        }
    // A box wholly outside the picture has counted nothing and gives 0 instead of a division by
    // zero.
    return n ? sum / n : 0;
}

TEST(PhotoOfALevel, TheRevealsPhotoHoldsTheRevealWithoutItsButtonsOrTheFlash) {
    // Declared before the world, so the folder outlives the gallery that writes into it.
    prefs_test::TempDir dir;
    eng::World w;
    eng::setUpEngine(w);
    scenes::registerLevelScenes(w.scenes());
    services::gallery(w).install(std::make_unique<services::FileGallery>(dir.path));
    // The clock stands still so that the photo's file name, which holds the time, can be foretold
    // below.
    services::gallery(w).setClock(photo_test::fixedTime);
    frontend::SpriteRegistry sprites;
    const auto start =
        frontend::loadFirstScene(w, sprites, "Customer3", frontend::testing::builtAssetDir(),
                                 frontend::Renderer::kReferenceSize, true);
    ASSERT_EQ(start.exitCode, 0) << start.message;
    frontend::DisplayConfig c;
    c.headless = true;
    std::string error;
    auto display = frontend::Display::open(c, sprites, w.log(), error);
    ASSERT_TRUE(display) << error;
    frontend::addRuntimeImageDrawer(display->renderer());
    auto capture = [&] { return frontend::toRgb(display->captureScreen(w)); };
    eng::platform(w).headless()->setScreenSource(capture);

    auto* gis = w.findComponent<game::Girl_Item_Selection>(true);
    ASSERT_NE(gis, nullptr);
    gis->StartCoroutine(gis->Comparing(), "Comparing");
    // Bounded, so a reveal that never shows its camera fails the next check instead of hanging the
    // test.
    for (int i = 0; i < 900 && !bot::revealShowsCamera(w); ++i) w.step();
    ASSERT_TRUE(bot::revealShowsCamera(w));
    w.runSeconds(1);
    auto* camera = game::TakeScreenshot::instance(w)->CS->_camera.get();
    const eng::Vec2 cameraAt = eng::ScriptedInput(w).screenPointOf(camera->gameObject());
    // Taken before the bot presses, while the button is still on the screen, through the same
    // capture that the photo uses.
    const eng::RgbImage withButtons = capture();

    const bot::PhotoReport r = bot::playPhoto(w);
    ASSERT_TRUE(r.ok) << r.problem;
    const fs::path file = dir.path / scenes::kPhotoAlbum / "Salon_2024-03-03_14-05-09.png";
    EXPECT_EQ(r.photo, file.string());
    services::PngLimits asIs;
    asIs.fitSide = 0;
    eng::RgbaImage photo;
    std::string why;
    ASSERT_TRUE(services::loadPhotoFile(file.string(), asIs, photo, why)) << why;
    EXPECT_EQ(photo.width, 1920);
    EXPECT_EQ(photo.height, 1080);
    eng::RgbaImage shown;
    shown.width = withButtons.width;
    shown.height = withButtons.height;
    // Widened from three bytes a pixel to four, the layout meanAround steps through.
    for (std::size_t i = 0; i < withButtons.pixels.size(); i += 3)
        shown.pixels.insert(shown.pixels.end(), {withButtons.pixels[i], withButtons.pixels[i + 1],
                                                 withButtons.pixels[i + 2], 255});
    EXPECT_GT(std::abs(meanAround(photo, cameraAt, 40) - meanAround(shown, cameraAt, 40)), 10.0)
        << "the camera button is not in the photo";
    // The box covers the middle 1000 x 1000 pixels; a picture washed out to white would average
    // close to 255.
    EXPECT_LT(meanAround(photo, {960, 540}, 500), 245.0) << "the flash is not in the photo";
    // Set this variable to a path to keep the photo for looking at; the EXPECT checks above do not
    // stop the test, so it is copied even when they fail.
    if (const char* keep = std::getenv("SALON_KEEP_PHOTO"))
        fs::copy_file(file, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
