/*
 * Lets the bot play the photo scene twice, once to a picture saved in the album and once into an
 * injected write error, and compares its report with the fixture's log and screen.
 */
#include "bot/photo_play.h"

#include <gtest/gtest.h>

#include "support/game/photo/photo_fixture.h"

namespace {

TEST(PhotoPlay, TheBotTakesThePhotoAndSeesItAgainInTheGallery) {
    photo_test::PhotoScene s;
    ASSERT_TRUE(s.start());
    const bot::PhotoReport r = bot::playPhoto(s.world);
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_EQ(r.photo, (s.album() / "Salon_2024-03-03_14-05-09.png").string());
    EXPECT_TRUE(s.logged("Image path: " + r.photo));
    EXPECT_FALSE(s.screenImg->gameObject().activeSelf());
    EXPECT_EQ(s.captured.size(), 1u);
}

TEST(PhotoPlay, AFailedSaveStopsThePlayWithItsReason) {
    photo_test::PhotoScene s;
    ASSERT_TRUE(s.start());
    // ENOSPC is the error whose system text the last expectation looks for inside the reported
    // problem.
    s.files->injectError(services::GalleryStep::WriteFile, ENOSPC);
    const bot::PhotoReport r = bot::playPhoto(s.world);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.problem.find("Photo not saved: "), std::string::npos) << r.problem;
    EXPECT_NE(r.problem.find("No space left on device"), std::string::npos) << r.problem;
}

}  // namespace
