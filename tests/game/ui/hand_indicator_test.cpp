// The pointing hand: tapping (rest, press), travelling (delay, there and back), stopping and
// starting afresh, and what it does with a piece missing.
#include "game/ui/hand_indicator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"

namespace {

using namespace eng;
using game::HandIndicator;

constexpr const char* kRest = "ui/hand_point";
constexpr const char* kPress = "ui/hand_press";

struct HandScene {
    World w;
    Picture* hand = nullptr;
    GameObject* target = nullptr;
    HandIndicator* hi = nullptr;

    explicit HandScene(bool travelling, const std::string& firstSprite = kRest) {
        setUpEngine(w);
        auto& obj = w.createObject("Hand");
        hand = &obj.add<Picture>();
        hand->sprite = firstSprite;
        target = &w.createObject("Target");
        target->transform().setPosition({300, -120, 0});
        auto& holder = w.createObject("Indicator");
        holder.SetActive(false);
        hi = &holder.add<HandIndicator>();
        hi->Hand = hand;
        hi->hand_Sp = {kRest, kPress};
        hi->isMove = travelling;
        hi->pos = target;
        holder.SetActive(true);
    }
    // The sprite shown after `seconds` more of game time.
    std::string after(double seconds) {
        w.runSeconds(seconds);
        return hand->sprite;
    }
    Vec3 handAt() const { return hand->gameObject().transform().position(); }
};

TEST(HandIndicator, ATappingHandRestsForOneSecondAndPressesForHalfASecond) {
    HandScene s(false);
    struct Step {
        double wait;
        const char* sprite;
    };
    // From the start: rest until 1 s, press until 1.5 s, rest until 2.5 s, press again.
    const Step steps[] = {{0.95, kRest}, {0.1, kPress}, {0.4, kPress}, {0.1, kRest},
                          {0.9, kRest},  {0.1, kPress}, {0.5, kRest}};
    double t = 0;
    for (const auto& step : steps) {
        t += step.wait;
        SCOPED_TRACE("at " + std::to_string(t) + " s");
        EXPECT_EQ(s.after(step.wait), step.sprite);
    }
}

TEST(HandIndicator, AHandThatStartsOnAnotherSpriteKeepsItForHalfASecondThenRests) {
    HandScene s(false, "ui/hand_rub");
    EXPECT_EQ(s.after(0.45), "ui/hand_rub");
    EXPECT_EQ(s.after(0.1), kRest);
    EXPECT_EQ(s.after(0.9), kRest);
    EXPECT_EQ(s.after(0.1), kPress);
}

TEST(HandIndicator, DisablingAndEnablingATappingHandLeavesOneRoutineStartedAfresh) {
    HandScene s(false);
    EXPECT_EQ(s.after(0.6), kRest);
    s.hi->setEnabled(false);
    EXPECT_EQ(s.after(2.0), kRest) << "a disabled hand stands still";
    s.hi->setEnabled(true);
    s.hi->setEnabled(false);
    s.hi->setEnabled(true);
    // One routine, started at the last enabling: it presses after 1 s, not before, and
    // rests again 0.5 s later (a second routine would flip it back early or twice).
    EXPECT_EQ(s.after(0.95), kRest);
    EXPECT_EQ(s.after(0.1), kPress);
    EXPECT_EQ(s.after(0.35), kPress);
    EXPECT_EQ(s.after(0.1), kRest);
    EXPECT_EQ(s.after(0.9), kRest);
    EXPECT_EQ(s.after(0.1), kPress);
}

TEST(HandIndicator, ATravellingHandWaitsThenGoesToItsTargetInOneSecondAndBack) {
    HandScene s(true);
    s.w.runSeconds(0.9);
    EXPECT_NEAR(s.handAt().x, 0, 0.01) << "still waiting out the delay";
    s.w.runSeconds(0.6);  // 1.5 s: half way, linear
    EXPECT_NEAR(s.handAt().x, 150, 3);
    EXPECT_NEAR(s.handAt().y, -60, 2);
    s.w.runSeconds(0.5);  // 2 s: there, and turning back at once
    EXPECT_NEAR(s.handAt().x, 300, 0.5);
    s.w.runSeconds(1.1);  // the way back is the move, then the pause, played in reverse
    EXPECT_NEAR(s.handAt().x, 0, 0.01) << "back where it started";
    EXPECT_EQ(s.hand->sprite, kRest) << "a travelling hand does not tap";
}

TEST(HandIndicator, DisablingATravellingHandStopsItWhereItStands) {
    HandScene s(true);
    s.w.runSeconds(1.5);
    s.hi->setEnabled(false);
    const Vec3 at = s.handAt();
    EXPECT_FALSE(s.hi->move_anim.isRunning());
    s.w.runSeconds(2.0);
    EXPECT_EQ(s.handAt().x, at.x);
    EXPECT_EQ(s.w.system<TweenSystem>().countOf(&s.hand->gameObject()), 0);
}

TEST(HandIndicator, AMissingPieceIsLoggedAndThatAnimationSkipped) {
    struct Case {
        const char* name;
        bool travelling;
        void (*breakIt)(HandIndicator&);
        const char* line;
    };
    const Case cases[] = {
        {"no hand", false, [](HandIndicator& h) { h.Hand = nullptr; }, "Hand is missing"},
        {"no target", true, [](HandIndicator& h) { h.pos = nullptr; }, "pos is missing"},
        {"one sprite", false, [](HandIndicator& h) { h.hand_Sp.pop_back(); },
         "hand_Sp needs two sprites"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HandScene s(c.travelling);
        s.hi->setEnabled(false);
        c.breakIt(*s.hi);
        s.hi->setEnabled(true);
        s.w.runSeconds(3.0);
        EXPECT_EQ(s.hand->sprite, kRest);
        EXPECT_NEAR(s.handAt().x, 0, 0.01);
        bool logged = false;
        for (const auto& m : s.w.log().messages())
            logged = logged || m.find(c.line) != std::string::npos;
        EXPECT_TRUE(logged);
    }
}

TEST(HandIndicator, AnIndicatorWithoutIsHandDoesNothing) {
    HandScene s(false);
    s.hi->setEnabled(false);
    s.hi->isHand = false;
    s.hi->setEnabled(true);
    EXPECT_EQ(s.after(3.0), kRest);
}

}  // namespace
