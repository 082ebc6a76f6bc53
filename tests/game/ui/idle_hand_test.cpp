// The idle hint: the hand comes to the pulsing tool after the player has been idle, travels
// from it, goes at a touch and when the task moves on, and taps on a button when no tool waits.
#include "game/ui/idle_hand.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "game/tools/my_drag_script.h"
#include "game/ui/hand_indicator.h"

namespace {

using namespace eng;
using game::IdleHand;
using game::MyDragScript;

struct IdleScene {
    World w;
    ScriptedInput finger{w};
    IdleHand* idle = nullptr;
    game::HandIndicator* hand = nullptr;
    GameObject* goal = nullptr;
    MyDragScript* first = nullptr;
    MyDragScript* second = nullptr;
    GameObject* button = nullptr;

    IdleScene() {
        setUpEngine(w);
        first = &tool("Comb", {400, 100});
        second = &tool("Dryer", {400, -200});
        goal = &w.createObject("Goal");
        goal->transform().setPosition({0, 150, 0});
        button = &w.createObject("Button");
        button->transform().setPosition({-300, -300, 0});
        button->SetActive(false);
        auto& hints = w.createObject("IdleHint");
        auto& handObj = w.createObject("Hand", &hints);
        handObj.SetActive(false);
        auto& pic = handObj.add<Picture>();
        pic.sprite = "ui/hand_point";
        pic.raycastTarget = false;
        hand = &handObj.add<game::HandIndicator>();
        hand->Hand = &pic;
        hand->hand_Sp = {"ui/hand_point", "ui/hand_press"};
        idle = &hints.add<IdleHand>();
        idle->hand = hand;
        idle->tools = {first, second};
        idle->taps = {button};
        idle->goal = goal;
        w.step();
    }
    MyDragScript& tool(const char* name, Vec2 at) {
        auto& o = w.createObject(name);
        o.transform().setPosition({at.x, at.y, 0});
        o.add<CanvasGroup>();
        auto& d = o.add<MyDragScript>();
        d.setEnabled(false);
        return d;
    }
    static void activate(MyDragScript& d) {
        d.Animbool = true;
        d.setEnabled(true);
    }
    bool shown() const { return hand->gameObject().activeInHierarchy(); }
};

TEST(IdleHand, TheHandComesToThePulsingToolAfterTheIdleWaitAndTravelsToTheGoal) {
    IdleScene s;
    IdleScene::activate(*s.first);
    s.w.runSeconds(3.9);
    EXPECT_FALSE(s.shown());
    s.w.runSeconds(0.2);
    ASSERT_TRUE(s.shown());
    EXPECT_EQ(s.idle->showing(), &s.first->gameObject());
    EXPECT_TRUE(s.hand->isMove);
    EXPECT_NEAR(s.hand->gameObject().transform().position().x, 400, 0.01);
    s.w.runSeconds(1.95);  // the delay, then the travel
    EXPECT_NEAR(s.hand->gameObject().transform().position().y, 150, 5);
}

TEST(IdleHand, TheHandTravelsToTheShownMarkOfTheItemTheTaskWaitsFor) {
    IdleScene s;
    auto& hidden = s.w.createObject("Ring0");
    hidden.SetActive(false);
    auto& ring = s.w.createObject("Ring1");
    ring.transform().setPosition({-200, 50, 0});
    s.idle->marks = {&hidden, &ring};
    IdleScene::activate(*s.first);
    s.w.runSeconds(4.1);
    ASSERT_TRUE(s.shown());
    EXPECT_EQ(s.hand->pos.get(), &ring);
}

TEST(IdleHand, ATouchHidesTheHandAndStartsTheWaitAgain) {
    IdleScene s;
    IdleScene::activate(*s.first);
    s.w.runSeconds(4.5);
    ASSERT_TRUE(s.shown());
    s.finger.press({10, 10});
    EXPECT_FALSE(s.shown());
    s.finger.hold(120);  // held for 2 s: nothing shows while the finger is down
    EXPECT_FALSE(s.shown());
    s.finger.release();
    s.w.runSeconds(3.8);
    EXPECT_FALSE(s.shown());
    s.w.runSeconds(0.3);
    EXPECT_TRUE(s.shown());
}

TEST(IdleHand, TheHandFollowsTheTaskFromToolToToolAndToAButtonWhenNoToolWaits) {
    IdleScene s;
    IdleScene::activate(*s.first);
    s.w.runSeconds(4.5);
    ASSERT_EQ(s.idle->showing(), &s.first->gameObject());

    // The first tool's work is done and the next one pulses: the hand goes, and comes back
    // to the new tool after a fresh wait.
    s.first->setEnabled(false);
    IdleScene::activate(*s.second);
    s.w.step();
    EXPECT_FALSE(s.shown());
    s.w.runSeconds(4.1);
    EXPECT_EQ(s.idle->showing(), &s.second->gameObject());

    // A tool being sent away is not waited for; a shown button gets a tapping hand.
    s.second->offDraf = true;
    s.button->SetActive(true);
    s.w.runSeconds(4.2);
    EXPECT_EQ(s.idle->showing(), s.button);
    EXPECT_FALSE(s.hand->isMove);
    s.w.runSeconds(1.1);
    EXPECT_EQ(s.hand->Hand->sprite, "ui/hand_press");

    // Nothing left to show: the hand stays away.
    s.button->SetActive(false);
    s.w.runSeconds(6.0);
    EXPECT_FALSE(s.shown());
    EXPECT_EQ(s.idle->showing(), nullptr);
}

TEST(IdleHand, AToolThatIsEnabledButNotPulsingGetsNoHand) {
    IdleScene s;
    s.first->setEnabled(true);  // enabled from the start, its turn not come (Animbool off)
    s.w.runSeconds(6.0);
    EXPECT_FALSE(s.shown());
}

}  // namespace
