/*
 * Drives the photo gallery screen in a fixture scene, from album files on disk to the picture
 * shown to the player. GetFromGaller requests the screen and the next step has it open; tapping a
 * cell closes it, logs the path and puts the photo on screenImg for a second. The world's
 * RuntimeImages store holds the thumbnails as well as the picked photo, so its size tells what has
 * been read and what has been let go. Photos are told apart by their grey value and ordered by
 * file time.
 */
#include <gtest/gtest.h>

#include "engine/ui/runtime_images.h"
#include "support/game/photo/photo_fixture.h"

namespace fs = std::filesystem;
using photo_test::PhotoScene;

namespace {

// Every byte of the picture is `v`, so a single pixel is enough to tell which photo was loaded.
// `v` must stay within 0 to 255; the largest one used is 10 * 21 = 210.
eng::RgbImage grey(int v) {
    eng::RgbImage img;
    img.width = 40;
    img.height = 20;
    img.pixels.assign(40 * 20 * 3, static_cast<std::uint8_t>(v));
    return img;
}

// Saves `n` photos, the first the oldest; returns their paths.
std::vector<std::string> savePhotos(PhotoScene& s, int n) {
    std::vector<std::string> paths;
    for (int i = 0; i < n; ++i) {
        // All photos ask for the same file name, so the real location has to be taken from the
        // returned path.
        auto saved = s.files->save(grey(10 * i), "SalonGame", "P.png");
        // File times are set by hand, a minute apart, because files written in quick succession
        // could tie. Photo 0 is 100 minutes old and photo 1 is 99, so photo 1 is listed first.
        fs::last_write_time(saved.path,
                            fs::file_time_type::clock::now() - std::chrono::minutes(100 - i));
        paths.push_back(saved.path);
    }
    return paths;
}

TEST(GalleryScreen, APickedPhotoIsShownAndHiddenOneSecondLater) {
    PhotoScene s;
    ASSERT_TRUE(s.start());
    const auto paths = savePhotos(s, 2);
    s.shot->GetFromGaller();
    s.world.step();
    ASSERT_TRUE(s.gallery->isOpen());
    EXPECT_EQ(s.gallery->shown(), (std::vector<std::string>{paths[1], paths[0]})) << "newest first";
    // Cell 1 holds the older photo, paths[0], whose grey value is 10 * 0; hence the pixel value 0
    // expected below.
    s.finger.tap(*s.gallery->cell(1));
    EXPECT_FALSE(s.gallery->isOpen());
    EXPECT_TRUE(s.logged("Image path: " + paths[0]));
    ASSERT_TRUE(s.screenImg->gameObject().activeSelf());
    EXPECT_EQ(s.screenImg->sprite, game::TakeScreenshot::kPickedSprite);
    const auto* shown = s.world.system<eng::RuntimeImages>().find(s.screenImg->sprite);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->image.width, 40);
    EXPECT_EQ(shown->image.pixels[0], 0);
    // The loop gives up after three seconds, so a picture that stays up fails the time check
    // instead of hanging the test.
    const double at = s.world.time().time();
    while (s.screenImg->gameObject().activeSelf() && s.world.time().time() < at + 3) s.world.step();
    EXPECT_NEAR(s.world.time().time() - at, 1.0, 1.5 / 60);
}

TEST(GalleryScreen, BackOrABadFileShowsNothing) {
    PhotoScene s;
    ASSERT_TRUE(s.start());
    s.shot->GetFromGaller();
    s.world.step();
    ASSERT_TRUE(s.gallery->isOpen());
    EXPECT_TRUE(s.gallery->shown().empty());
    s.finger.tap(*s.gallery->panel->children().back());  // back
    EXPECT_FALSE(s.gallery->isOpen());
    EXPECT_TRUE(s.logged("Image path: "));
    EXPECT_FALSE(s.screenImg->gameObject().activeSelf());

    // Nothing was saved in this scene, so the album folder has to be made before a file can be put
    // there.
    fs::create_directories(s.album());
    std::ofstream(s.album() / "note.png") << "not a picture";
    s.shot->GetFromGaller();
    s.world.step();
    ASSERT_EQ(s.gallery->shown().size(), 1u);
    s.finger.tap(*s.gallery->cell(0));
    // The bad file is still listed, since it has a picture's extension; it is only found out when
    // the tap tries to load it.
    EXPECT_TRUE(s.logged("Couldn't load texture from " + (s.album() / "note.png").string()));
    EXPECT_FALSE(s.screenImg->gameObject().activeSelf());
}

TEST(GalleryScreen, TheGridScrollsAndReadsThumbnailsAsTheyComeIntoView) {
    PhotoScene s;
    ASSERT_TRUE(s.start());
    savePhotos(s, 22);  // six rows, four of them fit
    s.shot->GetFromGaller();
    s.world.steps(30);
    auto& images = s.world.system<eng::RuntimeImages>();
    auto inView = [&] {
        // A cell scrolled out of view is inactive, so the active ones are the cells in view, in
        // ascending order.
        std::vector<int> v;
        for (std::size_t i = 0; i < s.gallery->shown().size(); ++i)
            if (s.gallery->cell(i)->activeSelf()) v.push_back(static_cast<int>(i));
        return v;
    };
    const auto first = inView();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 0);
    EXPECT_LT(first.back(), 21);
    EXPECT_EQ(images.size(), first.size()) << "only the thumbnails in view are read";
    const eng::Vec2 middle = s.finger.screenPointOf(*s.gallery->viewport.get());
    s.finger.drag(middle, {middle.x, middle.y + 800}, 20);
    s.world.steps(30);
    const auto later = inView();
    ASSERT_FALSE(later.empty());
    // The 22 photos have indices 0 to 21, so the grid has reached its end.
    EXPECT_EQ(later.back(), 21);
    EXPECT_GT(later.front(), 0);
    EXPECT_TRUE(s.gallery->isOpen()) << "a drag is no tap";
    s.finger.tap(*s.gallery->cell(21));
    EXPECT_TRUE(s.logHas("Image path: "));
    s.world.step();
    EXPECT_EQ(images.size(), 1u) << "the thumbnails go with the screen; the picked photo stays";
}

}  // namespace
