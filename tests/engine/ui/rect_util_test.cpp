/*
 * Checks how screen points, canvas rectangles and world positions map onto each other for overlay,
 * camera and world canvases. Scale factors come first, since the other expectations are built on
 * them: reference pixels times the factor give screen pixels. The tests then lay canvases out for
 * a screen, either directly or by stepping a world, and follow points in both directions,
 * including hit tests through the input system. Layout has to run before positions are read, as it
 * sets the scale factor and the size of the root rectangle.
 */
#include "engine/ui/rect_util.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"

namespace {

using namespace eng;

void expectNear(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

TEST(CanvasScaler, ScaleFactorMatchesWidthOrHeightOfTheReference) {
    struct Case {
        Vec2 screen;
        float match;
        float factor;
    };
    // Match 0 uses the width alone, 1 the height alone, and 0.5 the geometric mean. At 1920x1440
    // the ratios are 1 and 4/3, so 0.5 gives sqrt(4/3). A screen of no size falls back to 1
    // instead of giving a factor of 0.
    for (const Case c :
         {Case{{1920, 1080}, 0.5f, 1.0f}, Case{{3840, 2160}, 0.5f, 2.0f},
          Case{{1280, 720}, 0.0f, 2.0f / 3.0f}, Case{{1920, 1440}, 0.0f, 1.0f},
          Case{{1920, 1440}, 1.0f, 4.0f / 3.0f}, Case{{1920, 1440}, 0.5f, std::sqrt(4.0f / 3.0f)},
          Case{{0, 0}, 0.5f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(Canvas::scaleFactorFor(c.screen, {1920, 1080}, c.match), c.factor, 1e-5f);
    }
}

TEST(RectUtil, ScreenToLocalOnAScaledOverlayCanvas) {
    World w;
    auto& root = w.createObject("Canvas");
    auto& canvas = root.add<Canvas>();
    canvas.renderMode = RenderMode::ScreenSpaceOverlay;
    auto& pic = w.createObject("Picture", &root);
    pic.transform().setSizeDelta({200, 100});
    pic.transform().setAnchoredPosition({100, 50});
    layoutCanvases(w, {3840, 2160});
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    EXPECT_EQ(root.transform().rectSize(), (Vec2{1920, 1080}));

    Vec2 local;
    // The canvas center is at (1920, 1080) and the anchored offset (100, 50) doubles, so the
    // picture's center is at (2120, 1180). The point tested lies 40 pixels to its right.
    ASSERT_TRUE(screenPointToLocalPointInRectangle(pic.transform(), {2160, 1180}, nullptr, local));
    expectNear(local, {20, 0});  // 40 screen pixels are 20 reference pixels
    // The picture is 200 by 100 reference pixels, 400 by 200 on screen, so its edges lie 200 and
    // 100 pixels from the center. Each pair of checks sits one pixel inside and one outside.
    EXPECT_TRUE(rectangleContainsScreenPoint(pic.transform(), {2120 + 199, 1180}, nullptr));
    EXPECT_FALSE(rectangleContainsScreenPoint(pic.transform(), {2120 + 201, 1180}, nullptr));
    EXPECT_TRUE(rectangleContainsScreenPoint(pic.transform(), {2120, 1180 - 99}, nullptr));
    EXPECT_FALSE(rectangleContainsScreenPoint(pic.transform(), {2120, 1180 - 101}, nullptr));
    ASSERT_TRUE(screenPointToLocalPointInRectangle(root.transform(), {0, 0}, nullptr, local));
    expectNear(local, {-960, -540});  // the screen's corner is the canvas's corner

    const auto corners = worldCorners(pic.transform());  // world space is screen pixels here
    // The corners run from bottom left to top left, top right and bottom right.
    expectNear(corners[0].xy(), {1920, 1080});
    expectNear(corners[1].xy(), {1920, 1280});
    expectNear(corners[2].xy(), {2320, 1280});
    expectNear(corners[3].xy(), {2320, 1080});
}

// A scene with one camera canvas and a 200 by 200 tool on it. The default initializers run in the
// order of declaration, so the world has to stay first, and each object before the component or
// child that uses it.
struct CameraCanvas {
    World w;
    GameObject& camObject = w.createObject("Main Camera");
    Camera& cam = camObject.add<Camera>();
    GameObject& root = w.createObject("Canvas");
    Canvas& canvas = root.add<Canvas>();
    GameObject& tool = w.createObject("Tool", &root);
    CameraCanvas(Vec2 screen) {
        camObject.transform().setLocalPosition({0, 0, -10});
        canvas.renderMode = RenderMode::ScreenSpaceCamera;
        canvas.worldCamera = &cam;
        tool.add<Picture>();
        tool.transform().setSizeDelta({200, 200});
        tool.transform().setAnchoredPosition({300, -200});
        w.system<InputSystem>().setScreenSize(screen);
        // Without this step the canvas would have no layout for the given screen, and the
        // positions read by the tests would mean nothing.
        w.step();  // lays the canvas out for the screen
    }
};

TEST(RectUtil, ACameraCanvasFillsTheCameraViewAndMapsScreenPointsThroughIt) {
    // The first two screens are 16:9 at different sizes; the third is wider, so matching width and
    // height by half gives a factor of sqrt(1.25), about 1.118.
    for (const Vec2 screen : {Vec2{1920, 1080}, Vec2{1280, 720}, Vec2{2400, 1080}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        CameraCanvas s(screen);
        EXPECT_EQ(s.cam.screenSize, screen);
        const float sf = s.canvas.scaleFactor();
        EXPECT_NEAR(sf, Canvas::scaleFactorFor(screen, {1920, 1080}, 0.5f), 1e-6f);
        // The canvas fills the camera's 10.8 units of height; on 16:9 screens one world unit
        // is 100 reference pixels.
        const float perRefPixel = 10.8f / (screen.y / sf);
        // The products are whole numbers, so comparing them exactly is fine. For 1280x720 the
        // factor is 2/3, the reference height 720 / (2/3) = 1080, and 10.8 / 1080 = 0.01.
        if (screen.x * 9 == screen.y * 16) {
            EXPECT_NEAR(perRefPixel, 0.01f, 1e-6f);
        }
        const Vec2 world = Vec2{300, -200} * perRefPixel;
        expectNear(s.tool.transform().position().xy(), world, 1e-4f);

        // The screen point over the tool, found through the camera.
        const Vec2 center = screen * 0.5f;
        const Vec2 over = center + Vec2{300, -200} * sf;
        expectNear(worldToScreenPoint(&s.cam, s.tool.transform().position()), over, 1e-2f);
        Vec2 local;
        ASSERT_TRUE(screenPointToLocalPointInRectangle(s.tool.transform(), over + Vec2{30, 0} * sf,
                                                       s.canvas.eventCamera(), local));
        expectNear(local, {30, 0}, 1e-2f);
        // The grab of a tool by its pivot: screen -> canvas rectangle -> world.
        ASSERT_TRUE(screenPointToLocalPointInRectangle(s.root.transform(), over, &s.cam, local));
        expectNear(local, {300, -200}, 1e-2f);
        expectNear(s.root.transform().transformPoint(local), world, 1e-4f);

        // The tool reaches 100 reference pixels from its center, so its middle is hit and a point
        // 101 to the right is not.
        EXPECT_EQ(s.w.system<InputSystem>().hitTest(over), &s.tool);
        EXPECT_EQ(s.w.system<InputSystem>().hitTest(over + Vec2{101, 0} * sf), nullptr);
    }
}

TEST(RectUtil, APerspectiveRayThatMissesTheRectanglePlaneFindsNothing) {
    World w;
    auto& camObject = w.createObject("Camera");
    auto& cam = camObject.add<Camera>();
    cam.orthographic = false;
    camObject.transform().setLocalPosition({0, 0, -10});
    auto& front = w.createObject("Front");
    front.transform().setSizeDelta({2, 2});
    Vec3 hit;
    // The point is the middle of a 1920x1080 screen. The camera stands at z = -10 and looks
    // towards positive z, so its ray meets the rectangle at z = 0.
    ASSERT_TRUE(screenPointToWorldPointInRectangle(front.transform(), {960, 540}, &cam, hit));
    EXPECT_NEAR(hit.z, 0, 1e-4f);
    EXPECT_TRUE(rectangleContainsScreenPoint(front.transform(), {960, 540}, &cam));
    auto& behind = w.createObject("Behind");
    // At z = -20 the plane lies behind the camera, so the ray cannot reach it and both calls have
    // to return false.
    behind.transform().setLocalPosition({0, 0, -20});
    EXPECT_FALSE(screenPointToWorldPointInRectangle(behind.transform(), {960, 540}, &cam, hit));
    EXPECT_FALSE(rectangleContainsScreenPoint(behind.transform(), {960, 540}, &cam));
}

}  // namespace

namespace {

using namespace eng;

TEST(RectUtil, AWorldCanvasIsSeenThroughItsCameraOrTheMainCamera) {
    World w;
    auto& other = w.createObject("Other Camera");
    other.add<Camera>();
    // This camera is created first but carries no tag and stands far off at x = 50. Picking it by
    // mistake would give another event camera and another hit.
    other.transform().setLocalPosition({50, 0, -10});
    auto& mainObject = w.createObject("Main Camera");
    mainObject.setTag("MainCamera");
    auto& main = mainObject.add<Camera>();
    mainObject.transform().setLocalPosition({0, 0, -10});
    EXPECT_EQ(mainCamera(w), &main);

    auto& root = w.createObject("Board");
    auto& canvas = root.add<Canvas>();
    // No worldCamera is set, so the canvas has to fall back to the main camera for its events.
    canvas.renderMode = RenderMode::WorldSpace;
    root.transform().setLocalScale({0.01f, 0.01f, 1});  // authored placement is kept
    auto& card = w.createObject("Card", &root);
    card.add<Picture>();
    card.transform().setSizeDelta({200, 200});
    card.transform().setAnchoredPosition({100, 0});
    w.system<InputSystem>();
    w.step();
    EXPECT_EQ(root.transform().localScale(), (Vec3{0.01f, 0.01f, 1}));
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    EXPECT_EQ(canvas.eventCamera(), &main);
    // The card is anchored 100 units to the right on a board scaled by 0.01, so its center is at
    // world x = 1.
    const Vec2 over = worldToScreenPoint(&main, {1, 0, 0});
    EXPECT_EQ(w.system<InputSystem>().hitTest(over), &card);
    mainObject.SetActive(false);
    // With the tagged camera inactive, the remaining active one takes its place even without the
    // tag.
    EXPECT_EQ(mainCamera(w), other.get<Camera>());
}

}  // namespace

namespace {

using namespace eng;

TEST(RectUtil, CanvasesAreLaidOutForThePlatformsScreenUnlessInputSetsOne) {
    World w;
    auto& input = w.system<InputSystem>();
    EXPECT_EQ(input.screenSize(), (Vec2{1920, 1080}));
    auto& root = w.createObject("Canvas");
    auto& canvas = root.add<Canvas>();
    canvas.renderMode = RenderMode::ScreenSpaceOverlay;
    // The platform's screen is twice the 1920x1080 reference, and the next step picks it up
    // without any call to the input system.
    platform(w).headless()->setScreenSize({3840, 2160});
    w.step();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
    platform(w).headless()->setScreenSize({960, 540});  // a resized window: laid out again
    w.step();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    // From here the size set on the input system wins: the platform still reports 960x540, which
    // would keep the factor at 0.5.
    input.setScreenSize({1920, 1080});
    w.step();
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
}

}  // namespace
