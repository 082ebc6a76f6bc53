// Each fixture scene passes the scene check and starts at its first task; the check names
// the field and what it lacks for each kind of requirement; every scene object and tool
// record a row may name is found.
#include <functional>
#include <string>
#include <vector>

#include "customers.h"
#include "game/ads/ads_manager.h"
#include "game/shell/sound_manager.h"

namespace {

using namespace customers;

// Runs three checks on both customers. The first loads each scene with and without the marker and
// reads its starting state back. The second walks every id from 1 up to the kind's last one
// through the manager's lookups. The third builds a fresh scene per case, spoils one field before
// the load ends, and compares the only error with the text the spoiling step returned; its cases
// come from a list shared by both kinds plus a short one chosen by the kind.
template <class C>
class Fixture : public ::testing::Test {};
TYPED_TEST_SUITE(Fixture, Both, Names);

TYPED_TEST(Fixture, LoadsWithEveryReferenceAndStartsAtItsFirstTask) {
    using C = TypeParam;
    using T = typename C::Task;
    // Each pass builds its own world, so nothing from the unmarked scene carries over into the
    // marked one.
    for (const bool marker : {false, true}) {
        SCOPED_TRACE(marker ? "marker" : "no marker");
        auto world = C::make(marker);
        auto& m = C::manager(world);
        EXPECT_TRUE(world.w.sceneErrors().empty());
        EXPECT_NE(game::SoundManager::Instance(world.w), nullptr);
        EXPECT_NE(game::AdsManager::Instance(world.w), nullptr);
        // The marker moves the starting task from the twigs to the pimples, and that is why the
        // tweezers checked next are enabled only without it.
        EXPECT_EQ(m.select_Task, marker ? T::Pimple_Exit : T::Twing_Leaf_Clean);
        EXPECT_EQ(drag(world.w, "Twizzer").enabled(), !marker);
        // The expected value comes from the kind: the boy's squeezer is enabled only with the
        // marker, the girl's in both passes.
        EXPECT_EQ(drag(world.w, "PimpleRemover").enabled(), C::squeezerEnabledAtStart(marker));
    }
}

TYPED_TEST(Fixture, EverySceneObjectAndToolRecordARowMayNameIsFound) {
    using C = TypeParam;
    using O = typename C::ObjectId;
    using R = typename C::RecordId;
    auto world = C::make(false);
    auto& m = C::manager(world);
    // Messages from loading are dropped here, so the empty log expected after the lookups speaks
    // for the lookups alone.
    world.w.log().clear();
    // The walk relies on the ids being consecutive and on kLastObject being the last of them. An
    // id added behind it goes untested until that constant is moved.
    for (int v = 1; v <= static_cast<int>(C::kLastObject); ++v) {
        SCOPED_TRACE("object " + std::to_string(v));
        EXPECT_NE(m.object(static_cast<O>(v)), nullptr);
    }
    for (int v = 1; v <= static_cast<int>(C::kLastRecord); ++v) {
        SCOPED_TRACE("record " + std::to_string(v));
        EXPECT_NE(m.record(static_cast<R>(v)), nullptr);
    }
    // None gives null quietly: these two calls come before the log is examined, so a message from
    // either would fail the test.
    EXPECT_EQ(m.object(O::None), nullptr);
    EXPECT_EQ(m.record(R::None), nullptr);
    EXPECT_TRUE(world.w.log().messages().empty());
    // The lookups reach the scene's own objects.
    EXPECT_EQ(m.object(O::emptybar), m.emptybar.get());
    EXPECT_EQ(m.object(O::dandruff_Ind_parent), m.dandruff_Ind->parent());
    EXPECT_EQ(m.object(O::web_Cleaner_tool), m.web_Cleaner.tool.get());
    // Comparing addresses shows that the lookup returns the manager's own record, so a change made
    // through it reaches the manager.
    EXPECT_EQ(m.record(R::web_Cleaner), &m.web_Cleaner);
}

// One broken field per case, and the one error the check gives for it.
template <class M>
struct Broken {
    // Used as the trace label, so a failure inside the shared loop tells which case it belongs to.
    const char* what;
    // Breaks the loaded manager's field (new objects go into the world) and returns the
    // error text expected after the object's name.
    std::function<std::string(eng::World&, M&)> breakIt;
};

// One list serves both managers because the fields used here have the same names in each. A field
// that only one of them has belongs in ownCases, or this template stops compiling for the other.
template <class M>
std::vector<Broken<M>> commonCases() {
    // Makes an object with no parent, no children and no added components. The cases that use it
    // capture it by value, since they are called after this function has returned.
    auto loose = [](eng::World& w) -> eng::GameObject* { return &w.createObject("Loose"); };
    return {
        {"a reference not set",
         [](eng::World&, M& m) {
             m.fillbar = nullptr;
             return std::string("field \"fillbar\" is not set");
         }},
        {"a tool not set",
         [](eng::World&, M& m) {
             m._spray.tool = nullptr;
             return std::string("field \"_spray.tool\" is not set");
         }},
        {"a tool without its drag component",
         [](eng::World&, M& m) {
             // The bar is a set reference without the drag component, so the case gets past the
             // "not set" check and reaches the component check.
             m.comb_Tool = m.emptybar;
             return std::string("field \"comb_Tool\" has no MyDragScript");
         }},
        {"a list one short",
         [](eng::World&, M& m) {
             // The length is read before the pop, so the text follows the fixture's own list. It
             // also means the fixture must hold exactly the minimum: with one entry to spare, the
             // shortened list would still pass.
             const std::size_t n = m.tool_Table.size();
             m.tool_Table.pop_back();
             return "field \"tool_Table\" has " + std::to_string(n - 1) +
                    " entries, needs at least " + std::to_string(n);
         }},
        {"a list entry not set",
         [](eng::World&, M& m) {
             m.web_Cleaner.indicator[0] = nullptr;
             return std::string("field \"web_Cleaner.indicator[0]\" is not set");
         }},
        {"a count a task waits for, one short",
         [](eng::World&, M& m) {
             // This count is exact, not a minimum, and is written out: the fixture's eight items
             // become seven. Changing the number of pimples means changing this text too.
             m._pimple_Remover.removeable_Items.pop_back();
             return std::string(
                 "field \"_pimple_Remover.removeable_Items\" has 7 entries, needs exactly 8");
         }},
        {"fewer pictures than items",
         [](eng::World&, M& m) {
             const std::size_t n = m.twizzer_For_Bustbin.size();
             m.twizzer_For_Bustbin.pop_back();
             return "field \"twizzer_For_Bustbin\" has " + std::to_string(n - 1) +
                    " entries, needs at least " + std::to_string(n);
         }},
        {"an object without the children it needs",
         [loose](eng::World& w, M& m) {
             m.dustBin = loose(w);
             return std::string("field \"dustBin\" 'Loose' has 0 children, needs at least 1");
         }},
        {"a hint without its button",
         [loose](eng::World& w, M& m) {
             // The replacement sits at the top of the scene, so the hint has no parent to serve as
             // its button.
             m.dandruff_Ind = loose(w);
             return std::string("field \"dandruff_Ind\" needs a parent button");
         }},
        {"too few sprites",
         [](eng::World&, M& m) {
             m.hand_Sprite.resize(1);
             return std::string("field \"hand_Sprite\" needs at least 2 sprites");
         }},
    };
}

// What only one of them needs.
std::vector<Broken<game::Customer_Manager>> ownCases(Boy) {
    using M = game::Customer_Manager;
    // The unnamed Boy parameter only selects this overload; the Girl one below returns cases for
    // the other manager type.
    return {
        {"his razor",
         [](eng::World&, M& m) {
             m.razor = nullptr;
             return std::string("field \"razor\" is not set");
         }},
        {"his lips pictures",
         [](eng::World&, M& m) {
             m.lips_SP.resize(2);
             return std::string("field \"lips_SP\" needs at least 3 sprites");
         }},
    };
}
std::vector<Broken<game::Girl_Customer_Manager>> ownCases(Girl) {
    using M = game::Girl_Customer_Manager;
    return {
        {"her tweezers' rest",
         [](eng::World&, M& m) {
             m._twizzer.tool_Pos = nullptr;
             return std::string("field \"_twizzer.tool_Pos\" is not set");
         }},
        {"her dried hair without its styling area",
         [](eng::World& w, M& m) {
             // The picture is added so that the field is set to something of the right type; what
             // it lacks is a parent.
             m.after_Dry_Hair = &w.createObject("LooseHair").template add<eng::Picture>();
             return std::string("field \"after_Dry_Hair\" needs a parent with the styling area");
         }},
    };
}

TYPED_TEST(Fixture, TheSceneCheckNamesTheFieldAndWhatItLacks) {
    using C = TypeParam;
    using M = typename C::Manager;
    auto cases = commonCases<M>();
    // The empty kind object picks the matching ownCases overload at compile time.
    for (auto& own : ownCases(C{})) cases.push_back(own);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::World w;
        eng::setUpEngine(w);
        std::string expected;
        // The builder captures by reference, which holds because the load below runs it within the
        // same pass. Building comes first, since breakIt needs the manager's fields already
        // filled.
        w.scenes().add("Broken", [&](eng::World& world) {
            C::build(world);
            expected = c.breakIt(world, *world.findComponent<M>(true));
        });
        EXPECT_FALSE(w.loadSceneNow("Broken"));
        // One broken field must give one error, with no follow-up errors. This is an ASSERT
        // because the first entry is read next; a failure here also ends the remaining cases.
        ASSERT_EQ(w.sceneErrors().size(), 1u)
            << (w.sceneErrors().empty() ? "" : w.sceneErrors()[0]);
        const std::string& error = w.sceneErrors()[0];
        // Only the tail is matched, such as (Customer_Manager): field "razor" is not set, so the
        // object name in front of it is left open.
        EXPECT_NE(error.find(std::string("(") + C::kManager + "): " + expected), std::string::npos)
            << error;
    }
}

}  // namespace
