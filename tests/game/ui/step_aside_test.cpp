// Stepping aside: the pot slides away while a bin stands at its place and comes back home
// when the bin has gone; a bin passing far off, or an inactive one, moves nothing.
#include "game/ui/step_aside.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/engine.h"

namespace {

using namespace eng;
using game::StepAside;

struct AsideScene {
    World w;
    GameObject* pot = nullptr;
    GameObject* bin = nullptr;
    StepAside* step = nullptr;

    AsideScene() {
        setUpEngine(w);
        pot = &w.createObject("Pot");
        pot->transform().setLocalPosition({-5, -3, 0});
        bin = &w.createObject("Bin");
        bin->transform().setPosition({-5, -10, 0});
        step = &pot->add<StepAside>();
        step->others = {bin};
        step->radius = 3;
        step->aside = {0, -5};
        w.step();
    }
    float potY() const { return pot->transform().localPosition().y; }
};

TEST(StepAside, ThePotMakesRoomWhileABinStandsAtItsPlaceAndComesBackAfter) {
    AsideScene s;
    s.w.runSeconds(1.0);
    EXPECT_FLOAT_EQ(s.potY(), -3) << "the bin is far off";
    s.bin->transform().setPosition({-5, -3.5f, 0});  // slid in
    s.w.runSeconds(1.0);
    EXPECT_TRUE(s.step->isAside());
    EXPECT_NEAR(s.potY(), -8, 1e-4);
    // The bin measured from the pot's home, not from where the pot now stands.
    s.w.runSeconds(1.0);
    EXPECT_TRUE(s.step->isAside());
    s.bin->transform().setPosition({-5, -10, 0});  // slid out
    s.w.runSeconds(1.0);
    EXPECT_FALSE(s.step->isAside());
    EXPECT_NEAR(s.potY(), -3, 1e-4);
}

TEST(StepAside, AnInactiveBinAtItsPlaceMovesNothing) {
    AsideScene s;
    s.bin->transform().setPosition({-5, -3, 0});
    s.bin->SetActive(false);
    s.w.runSeconds(1.0);
    EXPECT_FALSE(s.step->isAside());
    EXPECT_FLOAT_EQ(s.potY(), -3);
}

}  // namespace
