/*
 * Drives buttons, a slider and a scroll list with a simulated finger and checks what their
 * listeners saw. The scene structs build widgets on a common canvas fixture and hook up listeners
 * that count or collect calls; a test then presses, moves and releases the finger and compares
 * those records with the widget's state. Moves take a step count, and expected values can depend
 * on it, because widgets react to the positions in between as well.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "support/engine/ui_fixture.h"

namespace {

using namespace eng;
using uitest::UiScene;

// Members initialise in declaration order, so each object must stand before the button added to
// it. The listeners capture this, which ties them to the scene's address: a scene has to stay
// where it was built.
struct ButtonScene : UiScene {
    GameObject& playObject = picture("Play", {0, 0});
    Button& play = playObject.add<Button>();
    GameObject& quitObject = picture("Quit", {400, 0});
    Button& quit = quitObject.add<Button>();
    int plays = 0, quits = 0;
    ButtonScene() {
        play.onClick.AddListener([this] { ++plays; });
        quit.onClick.AddListener([this] { ++quits; });
    }
};

TEST(Button, FiresOnReleaseOverThePressedButtonOnly) {
    ButtonScene s;
    const Vec2 play = UiScene::screen({0, 0}), quit = UiScene::screen({400, 0});
    s.finger.press(play);
    EXPECT_EQ(s.plays, 0);  // not on the press
    EXPECT_TRUE(s.play.isPressed());
    s.finger.release();
    EXPECT_EQ(s.plays, 1);

    s.finger.drag(play, quit, 5);  // pressed one, released over the other: neither fires
    EXPECT_EQ(s.plays, 1);
    EXPECT_EQ(s.quits, 0);

    s.finger.press(play, 4);  // wandering off and coming back still clicks
    s.finger.move(play + Vec2{300, 0}, 3, 4);
    s.finger.move(play + Vec2{50, 50}, 3, 4);
    s.finger.release(4);
    EXPECT_EQ(s.plays, 2);
    EXPECT_FALSE(s.play.isPressed());
}

TEST(Button, DoesNotFireWhenNotInteractable) {
    ButtonScene s;
    const Vec2 play = UiScene::screen({0, 0});
    // Each of the three blocks is lifted before the next is set, so a count of zero has one cause.
    // The last tap shows that refused taps are not saved up: the count becomes 1, not 4.
    s.play.interactable = false;
    s.finger.tap(play);
    EXPECT_EQ(s.plays, 0);
    s.play.interactable = true;
    auto& group = s.canvasObject.add<CanvasGroup>();
    group.interactable = false;  // a group above forbids it too
    s.finger.tap(play);
    EXPECT_EQ(s.plays, 0);
    group.interactable = true;
    s.play.setEnabled(false);
    s.finger.tap(play);
    EXPECT_EQ(s.plays, 0);
    s.play.setEnabled(true);
    s.finger.tap(play);
    EXPECT_EQ(s.plays, 1);
}

TEST(Button, AListenerBoundToADestroyedComponentIsSkipped) {
    ButtonScene s;
    struct Owner : Component {
        ENG_COMPONENT(Owner)
    };
    auto& ownerObject = s.world.createObject("Owner");
    auto& owner = ownerObject.add<Owner>();
    int owned = 0;
    s.play.onClick.AddListener(owner, [&] { ++owned; });
    s.finger.tap(UiScene::screen({0, 0}));
    EXPECT_EQ(owned, 1);
    s.world.destroy(ownerObject);
    s.world.step();
    s.finger.tap(UiScene::screen({0, 0}));
    EXPECT_EQ(owned, 1);
    // The scene's own listener ran on both taps, so the click itself still fired and just the
    // listener bound to the owner was passed over.
    EXPECT_EQ(s.plays, 2);
}

struct SliderScene : UiScene {
    GameObject& object = picture("Volume", {0, 0}, {400, 40});  // screen x 760 to 1160
    Slider& slider = object.add<Slider>();
    GameObject& fill = world.createObject("Fill", &object);
    std::vector<float> changes;
    SliderScene() {
        slider.minValue = 0;
        slider.maxValue = 10;
        slider.fillRect = &fill;
        slider.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
};

TEST(Slider, PressingAndDraggingSetTheValue) {
    SliderScene s;
    // (860 - 760) / 400 = 0.25 of the track, which is 2.5 on a range of 0 to 10.
    s.finger.press({860, 540});
    EXPECT_FLOAT_EQ(s.slider.value(), 2.5f);
    EXPECT_FLOAT_EQ(s.fill.transform().anchorMax().x, 0.25f);
    // Two steps, so the finger stops at x 960 on the way and the slider reports 5 before 7.5; the
    // list checked below holds both.
    s.finger.move({1060, 545}, 2);
    EXPECT_FLOAT_EQ(s.slider.value(), 7.5f);
    s.finger.move({1500, 600}, 1);  // past the end: clamped
    EXPECT_FLOAT_EQ(s.slider.value(), 10.0f);
    s.finger.move({1500, 800}, 1);  // no change, no report
    s.finger.release();
    EXPECT_EQ(s.changes, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}));
    EXPECT_FLOAT_EQ(s.fill.transform().anchorMax().x, 1.0f);
}

TEST(Slider, SettingTheValueClampsRoundsAndReportsOnlyChanges) {
    SliderScene s;
    s.slider.wholeNumbers = true;
    // 3.4 rounds to 3 and is reported; 3.0 then equals the held value and is not; -5 clamps to 0
    // and is reported. The silent 8 changes the value but adds nothing to the list.
    s.slider.setValue(3.4f);
    s.slider.setValue(3.0f);
    s.slider.setValue(-5);
    s.slider.SetValueWithoutNotify(8);
    EXPECT_FLOAT_EQ(s.slider.value(), 8);
    EXPECT_FLOAT_EQ(s.slider.normalizedValue(), 0.8f);
    EXPECT_EQ(s.changes, (std::vector<float>{3.0f, 0.0f}));
    s.slider.interactable = false;
    s.finger.tap({860, 540});
    EXPECT_FLOAT_EQ(s.slider.value(), 8);
    s.slider.interactable = true;
    s.slider.direction = SliderDirection::RightToLeft;
    s.finger.tap({860, 540});
    EXPECT_FLOAT_EQ(s.slider.value(), 8);  // 75% from the right: 7.5, rounded
}

// The content is 1200 tall in a 400 tall list, so it can travel 800. An anchored y of 0 shows its
// top and 800 its bottom, while the normalized y runs the other way: 1 - y / 800, so 300 gives
// 0.625.
struct ScrollScene : UiScene {
    GameObject& list = picture("Levels", {0, 0}, {400, 400});  // screen y 340 to 740
    ScrollRect& scroll = list.add<ScrollRect>();
    GameObject& content = world.createObject("Content", &list);
    GameObject& item = picture("Level1", {0, -100}, {300, 150}, &content);
    Button& button = item.add<Button>();
    int clicks = 0;
    ScrollScene() {
        content.transform().setAnchors({0.5f, 1}, {0.5f, 1});
        content.transform().setPivot({0.5f, 1});
        content.transform().setSizeDelta({400, 1200});
        content.transform().setAnchoredPosition({0, 0});  // its top on the list's top
        scroll.content = &content;
        scroll.horizontal = false;
        button.onClick.AddListener([this] { ++clicks; });
    }
    float contentY() const { return content.transform().anchoredPosition().y; }
};

TEST(ScrollRect, DraggingMovesTheContentWithinTheList) {
    ScrollScene s;
    EXPECT_FLOAT_EQ(s.scroll.normalizedPosition().y, 1.0f);
    s.finger.press({960, 400});
    s.finger.move({960, 420}, 1);   // the drag begins here
    s.finger.move({1000, 720}, 3);  // sideways moves are ignored: vertical only
    EXPECT_FLOAT_EQ(s.contentY(), 300);
    EXPECT_FLOAT_EQ(s.content.transform().anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(s.scroll.normalizedPosition().y, 0.625f);
    s.finger.move({1000, 1900}, 2);  // far past the end: the content's bottom stops at the list's
    EXPECT_FLOAT_EQ(s.contentY(), 800);
    EXPECT_FLOAT_EQ(s.scroll.normalizedPosition().y, 0.0f);
    s.finger.release();
    // Back down past the top. The movement up to the drag's begin does not scroll (the first
    // 250 pixels here), as in every scroll list.
    s.finger.drag({960, 700}, {960, -600}, 4);
    EXPECT_FLOAT_EQ(s.contentY(), 0);
    s.scroll.setNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(s.contentY(), 400);
}

TEST(ScrollRect, AButtonInTheListClicksOnATapButADragScrollsInstead) {
    ScrollScene s;
    const Vec2 item{960, 740 - 100};
    s.finger.tap(item);
    EXPECT_EQ(s.clicks, 1);
    s.finger.press(item);
    s.finger.move(item + Vec2{0, 60}, 3);
    EXPECT_FALSE(s.button.isPressed());    // the drag took the press away from the button
    EXPECT_FLOAT_EQ(s.contentY(), 40);     // scrolled from the drag's begin, 20 pixels in
    // An offset of 30 less the first 20 leaves a scroll of 10. The button has moved by the same
    // 10, so the finger lifts over it, and still no click comes because the press is gone.
    s.finger.move(item + Vec2{0, 30}, 3);  // back over the button
    s.finger.release();
    EXPECT_EQ(s.clicks, 1);
    EXPECT_FLOAT_EQ(s.contentY(), 10);
}

}  // namespace
