/*
 * Holds the boy's care sequence as constant data: for a finished task, the task that follows, the
 * tool to activate and the steps around it. Nothing is performed here; findBoyTransition picks a
 * row and treatment::performRow can carry it out. A trailing true in a step builder puts that step
 * before the tool's activation, and the other steps follow it in the order written. The step
 * arrays are static, so the spans in the rows stay valid. The marker and cleaning0 columns choose
 * between rows where one task can end in different ways.
 */
#include "game/treatment/transition_table.h"

#include <array>

namespace game {
namespace {

// The rows, written with the shared step builders.
struct Table : treatment::StepBuilders<TransitionStep> {
    using enum StepOp;
    using C = CleaningTask;

    // Differs from kTwigsDone only in this first step, which runs before web_Cleaner_tool is
    // activated.
    static constexpr std::array kTwigsDoneMarker = {
        plain(StartC4MDelay, true),
        item(OpenItem, R::web_Cleaner, I::OwnIndex),
        item(ShowIndicator, R::web_Cleaner, I::OwnIndex),
    };
    static constexpr std::array kTwigsDone = {
        item(OpenItem, R::web_Cleaner, I::OwnIndex),
        item(ShowIndicator, R::web_Cleaner, I::OwnIndex),
    };
    static constexpr std::array kWebsDone = {
        item(OpenItem, R::_shampoo, I::OwnIndex),
        item(ShowIndicator, R::_shampoo, I::OwnIndex),
    };
    // The shampoo animation is switched off before the shower tool becomes active; the shower's
    // items and the dust layer's box open after it.
    static constexpr std::array kShampooDone = {
        plain(DisableShampooAnim, true),
        item(OpenAllItems, R::_shower),
        on(EnableBox, O::dust_layer),
    };
    // With the marker set, the panels up to the comb are numbered one higher than without it: the
    // towel uses panel 2 here and panel 1 in kFirstShowerDone, the comb panel 3 against panel 2.
    static constexpr std::array kFirstShowerDoneMarker = {
        item(OpenAllItems, R::_towel), panel(2),        panelPreset(2, "1stMove"),
        panelPreset(1, "2ndMove"),     plain(FillZero), on(Activate, O::emptybar),
    };
    static constexpr std::array kFirstShowerDone = {
        item(OpenAllItems, R::_towel), panel(1),        panelPreset(1, "1stMove"),
        panelPreset(0, "1stMove"),     plain(FillZero), on(Activate, O::emptybar),
    };
    // Follows the shower that comes after the lice task. It empties the bar and hides emptybar,
    // which the first shower's rows had activated.
    static constexpr std::array kSecondShowerDone = {
        item(OpenAllItems, R::_hair_Dry),
        plain(FillZero),
        on(Deactivate, O::emptybar),
    };
    // Clearing cleaning[0] is what tells the two showers apart. The first ends with it set and
    // leads to the towel; the one after LiceKilling finds it clear and leads to Drying. Were it
    // still set, the second shower would match the towel row again and the sequence would run in a
    // circle.
    static constexpr std::array kHairTowelDone = {
        on(Activate, O::dandruff_Ind_parent, true),
        plain(ClearCleaning0),
    };
    // The shower's items are only activated at this point; kLiceDone opens them once the lice task
    // is over.
    static constexpr std::array kDandruffDone = {
        item(OpenItem, R::_antilice_Shampoo, I::ShampooIndex),
        item(ShowIndicator, R::_antilice_Shampoo, I::ShampooIndex),
        item(ActivateAllItems, R::_shower),
    };
    // The shower tool's object is switched on before the row enables its drag component, and its
    // "In" preset restarts after that.
    static constexpr std::array kLiceDone = {
        plain(DisableShampooAnim, true),
        on(Activate, O::_shower_tool, true),
        preset(RestartPreset, O::_shower_tool, "In"),
        item(OpenAllItems, R::_shower),
        plain(EnableLiceBoxes),
        on(EnableBox, O::dust_layer),
    };
    // The rows for finished drying name no tool. The comb gets only its Animbool through a step,
    // so enabling its drag component is not part of this transition.
    static constexpr std::array kDryingDoneMarker = {
        on(EnableBox, O::dust_layer), on(SetAnimbool, O::comb_Tool), panel(3),
        panelPreset(2, "2ndMove"),    panelPreset(3, "1stMove"),
    };
    static constexpr std::array kDryingDone = {
        on(EnableBox, O::dust_layer), on(SetAnimbool, O::comb_Tool), panel(2),
        panelPreset(1, "2ndMove"),    panelPreset(2, "1stMove"),
    };
    // Shared by two rows, because both routes meet at Trimming: from the comb when the marker is
    // set, from the laser when it is clear. From there on the rows no longer look at the marker.
    static constexpr std::array kToTrimming = {
        on(EnablePolygon, O::beard),
    };
    // Used only with the marker clear, where the pimple tasks follow the comb. No tool is named,
    // so the pimple remover gets its Animbool alone, and the first pimple is opened with its hint.
    static constexpr std::array kCombDone = {
        on(SetAnimbool, O::_pimple_Remover_tool),
        item(OpenItem, R::_pimple_Remover),
        item(ShowIndicator, R::_pimple_Remover),
        panel(3),
        panelPreset(2, "2ndMove"),
        panelPreset(3, "1stMove"),
    };
    // Lasering goes through the pimple record a second time from item 0. All three steps run
    // before laser_Tool is activated, with the item animators switched off ahead of the opening.
    static constexpr std::array kSqueezingDone = {
        item(DisableItemAnimators, R::_pimple_Remover, I::Zero, true),
        item(OpenItem, R::_pimple_Remover, I::Zero, true),
        item(ShowIndicator, R::_pimple_Remover, I::Zero, true),
    };
    // With the marker set, the pimple tasks lead into the twigs instead of following the comb, so
    // finished lasering opens the twig work and zooms out.
    static constexpr std::array kLaserDoneMarker = {
        item(OpenItem, R::twizzer, I::ShampooIndex),
        item(ShowIndicator, R::twizzer, I::ShampooIndex),
    };
    // The scratch card is gone before the spray is activated; the spray's items are opened after
    // it.
    static constexpr std::array kCreamDone = {
        on(Deactivate, O::scratchCard, true),
        item(ActivateEachOpenFirst, R::_spray),
    };
    // The towel serves a second time here, so its "In" preset restarts before the tool is
    // activated again.
    static constexpr std::array kMaskDone = {
        preset(RestartPreset, O::_towel_tool, "In", true),
        plain(OpenWaterDrops),
    };
    // Leads to Hair_Coloring, the last task: its own row points back to itself with no tool,
    // steps, zoom or ad, so finishing it again changes nothing in the sequence.
    static constexpr std::array kFaceDropsDone = {
        on(Activate, O::itemScroller),
        preset(RestartPreset, O::itemScroller, "In"),
        plain(FillZero),
    };
    static constexpr std::array kTrimmingDone = {
        on(Activate, O::shaving_Cream),
        panel(4),
        panelPreset(3, "2ndMove"),
        panelPreset(4, "1stMove"),
    };
    // The bottle is sent away before the razor becomes active. The swap of the cream layers and
    // the opening of the injury's box wait until after it.
    static constexpr std::array kShavingCreamDone = {
        on(SendAway, O::shaving_Cream_Bottel, true),
        on(Deactivate, O::shaving_Cream),
        on(Deactivate, O::trimming_Layer),
        on(Activate, O::shaving_Cream1),
        on(EnableBox, O::injury),
    };
    // Written out in full because no builder takes both an object and a child number: on has no
    // number, and panel has no object.
    static constexpr std::array kShavingDone = {
        TransitionStep{.op = ActivateChild, .object = O::injury, .number = 1, .before = true},
    };
    static constexpr std::array kInjuryDone = {
        item(OpenItem, R::_cream), item(ShowIndicator, R::_cream), panel(5),
        panelPreset(4, "2ndMove"), panelPreset(5, "1stMove"),
    };

    using enum treatment::Condition;
    using Z = ZoomRequest;

    // clang-format off
    static constexpr std::array kRows = {
        //         finished              marker cleaning0 next                 tool                        steps                  isad   zoom
        Transition{C::Twing_Leaf_Clean,  Set,   Any,      C::Web_Clean,        O::web_Cleaner_tool,        kTwigsDoneMarker,      true,  Z::None},
        Transition{C::Twing_Leaf_Clean,  Clear, Any,      C::Web_Clean,        O::web_Cleaner_tool,        kTwigsDone,            true,  Z::None},
        Transition{C::Web_Clean,         Any,   Any,      C::Shampoo,          O::_shampoo_tool,           kWebsDone,             false, Z::None},
        Transition{C::Shampoo,           Any,   Any,      C::Showering,        O::_shower_tool,            kShampooDone,          true,  Z::None},
        Transition{C::Showering,         Set,   Set,      C::Hair_Cleaning,    O::_towel_tool,             kFirstShowerDoneMarker, false, Z::None},
        Transition{C::Showering,         Clear, Set,      C::Hair_Cleaning,    O::_towel_tool,             kFirstShowerDone,      false, Z::None},
        Transition{C::Showering,         Any,   Clear,    C::Drying,           O::_hair_Dry_tool,          kSecondShowerDone,     false, Z::None},
        Transition{C::Hair_Cleaning,     Any,   Any,      C::Dandruff_Removing, O::dandruff_Remove_tool,   kHairTowelDone,        true,  Z::None},
        Transition{C::Dandruff_Removing, Any,   Any,      C::LiceKilling,      O::_antilice_Shampoo_tool,  kDandruffDone,         false, Z::None},
        Transition{C::LiceKilling,       Any,   Any,      C::Showering,        O::_shower_tool,            kLiceDone,             true,  Z::None},
        Transition{C::Drying,            Set,   Any,      C::Comb,             O::None,                    kDryingDoneMarker,     false, Z::None},
        Transition{C::Drying,            Clear, Any,      C::Comb,             O::None,                    kDryingDone,           false, Z::None},
        Transition{C::Comb,              Set,   Any,      C::Trimming,         O::trimmer,                 kToTrimming,           true,  Z::None},
        Transition{C::Comb,              Clear, Any,      C::Pimple_Exit,      O::None,                    kCombDone,             true,  Z::In},
        Transition{C::Pimple_Exit,       Any,   Any,      C::Pimple_Removing,  O::laser_Tool,              kSqueezingDone,        false, Z::None},
        Transition{C::Pimple_Removing,   Set,   Any,      C::Twing_Leaf_Clean, O::twizzer_tool,            kLaserDoneMarker,      true,  Z::Out},
        Transition{C::Pimple_Removing,   Clear, Any,      C::Trimming,         O::trimmer,                 kToTrimming,           true,  Z::Out},
        Transition{C::Face_Cream,        Any,   Any,      C::Face_Wash,        O::_spray_tool,             kCreamDone,            false, Z::None},
        Transition{C::Face_Wash,         Any,   Any,      C::Face_Clean,       O::_towel_tool,             kMaskDone,             true,  Z::None},
        Transition{C::Face_Clean,        Any,   Any,      C::Hair_Coloring,    O::None,                    kFaceDropsDone,        false, Z::Out},
        Transition{C::Trimming,          Any,   Any,      C::Shaving_Cream,    O::shaving_Cream_Bottel,    kTrimmingDone,         false, Z::None},
        Transition{C::Shaving_Cream,     Any,   Any,      C::Shaving,          O::razor,                   kShavingCreamDone,     true,  Z::None},
        Transition{C::Shaving,           Any,   Any,      C::Injury,           O::rash_Cream,              kShavingDone,          false, Z::None},
        Transition{C::Injury,            Any,   Any,      C::Face_Cream,       O::_cream_tool,             kInjuryDone,           true,  Z::None},
        Transition{C::Hair_Coloring,     Any,   Any,      C::Hair_Coloring,    O::None,                    {},                    false, Z::None},
    };
    // clang-format on
};

}  // namespace

std::span<const Transition> boyTransitions() {
    return Table::kRows;
}

// For Showering with the marker set and cleaning0 false, the two towel rows fail on cleaning0 and
// the third gives Drying. Rows of one task never overlap, so their order does not affect the
// result, but a new row must keep that true or be placed with care, since the first match wins. A
// task without a row gives nullptr, which the caller has to handle.
const Transition* findBoyTransition(CleaningTask finished, bool marker, bool cleaning0) {
    return treatment::findRow(boyTransitions(), finished, marker, cleaning0);
}

}  // namespace game
