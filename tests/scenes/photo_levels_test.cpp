// Every level's photo corner: the camera and next buttons of its reveal wired to the
// photographer, the gallery button riding with the camera, the in-game gallery ready to
// answer a pick, and a photo that lands in the gallery.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "game/photo/camera_script.h"
#include "game/photo/gallery_screen.h"
#include "game/photo/take_screenshot.h"
#include "joined_lines.h"
#include "scenes/level_scenes.h"
#include "scenes/photo_pieces.h"
#include "services/gallery/gallery_service.h"

namespace {

struct PhotoLevel : ::testing::TestWithParam<const char*> {};

TEST_P(PhotoLevel, TheRevealsButtonsTakeAPhotoAndTheGalleryButtonRidesWithTheCamera) {
    eng::World w;
    eng::setUpEngine(w);
    scenes::registerLevelScenes(w.scenes());
    ASSERT_TRUE(w.loadSceneNow(GetParam())) << level_test::joined(w.sceneErrors());
    w.step();
    auto* shot = game::TakeScreenshot::instance(w);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GameName, scenes::kPhotoAlbum);
    EXPECT_EQ(shot->ScreenShotName, scenes::kPhotoPrefix);
    ASSERT_TRUE(shot->CS);
    auto* camera = shot->CS->_camera.get();
    ASSERT_TRUE(camera && shot->CS->_next);
    EXPECT_FALSE(shot->blink->activeSelf());
    EXPECT_FALSE(shot->ScreenImg->gameObject().activeSelf());
    bool galleryButton = false;
    for (auto* child : camera->gameObject().children())
        galleryButton = galleryButton || child->name() == "Gallery_Btn";
    EXPECT_TRUE(galleryButton);
    EXPECT_TRUE(services::gallery(w).hasPicker());
    // A photo taken now (the reveal is not reached here) lands in the run's gallery.
    shot->TakeAShot();
    w.runSeconds(0.5);
    auto* gallery = services::gallery(w).gallery();
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->photos(scenes::kPhotoAlbum).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Levels, PhotoLevel,
                         ::testing::Values("Customer1", "Customer2", "Customer3", "Customer4"));

}  // namespace
