// The boy and the girl as the two kinds of customer the shared treatment tests run on: the
// fixture world, its manager and what differs between them, for typed tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "game/treatment/tool_items.h"
#include "support/game/boy_scene.h"
#include "support/game/girl_scene.h"
#include "support/game/treatment/boy_fixture.h"
#include "support/game/treatment/girl_fixture.h"

namespace customers {

inline constexpr double kFrame = 1.0 / 60.0;

// The scene helpers, the same for both fixtures (a missing object or component fails the
// test).
using girltest::drag;
using girltest::obj;
using girltest::presetPlaying;

struct Boy {
    using World = boytest::BoyWorld;
    using Manager = game::Customer_Manager;
    using Task = game::CleaningTask;
    using ObjectId = game::BoyObject;
    using RecordId = game::BoyRecord;
    static constexpr ObjectId kLastObject = ObjectId::itemScroller;
    static constexpr RecordId kLastRecord = RecordId::_spray;
    static constexpr const char* kName = "Boy";
    static constexpr const char* kManager = "Customer_Manager";
    static constexpr Task kBeforeFaceWash = Task::Face_Cream;
    static constexpr double kAdBreakWait = 1.5;

    static World make(bool marker) { return World({.marker = marker}); }
    static Manager& manager(World& b) { return *b.cm; }
    static void build(eng::World& w) { game::buildBoyFixture(w); }
    static game::tool_Items& tweezers(Manager& m) { return m.twizzer; }
    // His squeezer waits, disabled, until the pimples come (first with the marker).
    static bool squeezerEnabledAtStart(bool marker) { return marker; }
};

struct Girl {
    using World = girltest::GirlWorld;
    using Manager = game::Girl_Customer_Manager;
    using Task = game::Girl_Cleaning_Task;
    using ObjectId = game::GirlObject;
    using RecordId = game::GirlRecord;
    static constexpr ObjectId kLastObject = ObjectId::itemScroller;
    static constexpr RecordId kLastRecord = RecordId::_spray;
    static constexpr const char* kName = "Girl";
    static constexpr const char* kManager = "Girl_Customer_Manager";
    static constexpr Task kBeforeFaceWash = Task::Face_Masking;
    static constexpr double kAdBreakWait = 1.2;

    static World make(bool marker) { return World({.marker = marker}); }
    static Manager& manager(World& g) { return *g.gcm; }
    static void build(eng::World& w) { game::buildGirlFixture(w); }
    static game::Girl_Tool_Items& tweezers(Manager& m) { return m._twizzer; }
    // Her squeezer's row sets only its Animbool: it is enabled from the start.
    static bool squeezerEnabledAtStart(bool) { return true; }
};

using Both = ::testing::Types<Boy, Girl>;

struct Names {
    template <class C>
    static std::string GetName(int) {
        return C::kName;
    }
};

}  // namespace customers
