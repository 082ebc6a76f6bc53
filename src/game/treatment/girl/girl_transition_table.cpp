/*
 * Sets out the girl's treatment as constant rows, each pairing a finished task with the next one
 * and a list of steps. The path runs from twigs, webs and shampoo through a first shower, towel,
 * cutting, dandruff and lice to a second shower, then drying, combing, the face tasks and styling.
 * Showering is therefore finished twice, and cleaning[0] tells the two apart. The marker selects
 * other lists where tool-table panels are numbered differently or face tasks are left out.
 */
#include "game/treatment/girl/girl_transition_table.h"

#include <array>

namespace game {
namespace {

// The rows, written with the shared step builders.
struct Table : treatment::StepBuilders<GirlStep> {
    using enum GirlStepOp;
    using C = GirlCondition;
    using T = Girl_Cleaning_Task;
    using Z = GirlZoom;

    // The same opening as kTwigsDone, with the C3M_Delay routine started before the web tool is
    // made active.
    static constexpr std::array kTwigsDoneMarker = {
        plain(StartC3MDelay, true),
        item(OpenItem, R::web_Cleaner, I::OwnIndex),
        item(ShowIndicator, R::web_Cleaner, I::OwnIndex),
    };
    // The area and the hint take the same index, so the hint shown belongs to the web that can be
    // worked: with Index 0, removeable_Items[0] and indicator[0].
    static constexpr std::array kTwigsDone = {
        item(OpenItem, R::web_Cleaner, I::OwnIndex),
        item(ShowIndicator, R::web_Cleaner, I::OwnIndex),
    };
    static constexpr std::array kWebsDone = {
        item(OpenItem, R::_shampoo, I::OwnIndex),
        item(ShowIndicator, R::_shampoo, I::OwnIndex),
    };
    // One list serves both scenes, because EnableDustArea itself chooses the polygon or the box by
    // the marker.
    static constexpr std::array kShampooDone = {
        plain(DisableShampooAnim, true),
        item(OpenAllItems, R::_shower),
        plain(EnableDustArea),
    };
    // With the marker the panels are numbered one higher: 2 comes in here, where the other scene
    // brings in 1. The bar is emptied before it shows, so the towel task starts from zero.
    static constexpr std::array kFirstShowerDoneMarker = {
        item(OpenAllItems, R::_towel), panel(2),        panelPreset(2, "1stMove"),
        panelPreset(1, "2ndMove"),     plain(FillZero), on(Activate, O::emptybar),
        plain(DisableDustArea),
    };
    // Both panels get "1stMove" here: the outgoing panel 0 gets no "2ndMove".
    static constexpr std::array kFirstShowerDone = {
        item(OpenAllItems, R::_towel), panel(1),        panelPreset(1, "1stMove"),
        panelPreset(0, "1stMove"),     plain(FillZero), on(Activate, O::emptybar),
        plain(DisableDustArea),
    };
    // Mirrors the first shower's list, but hides the bar. Panel 2, brought in after the first
    // shower, now gets "2ndMove" as 3 arrives.
    static constexpr std::array kSecondShowerDoneMarker = {
        item(OpenAllItems, R::_hair_Dry), panel(3),        panelPreset(3, "1stMove"),
        panelPreset(2, "2ndMove"),        plain(FillZero), on(Deactivate, O::emptybar),
        plain(DisableDustArea),
    };
    static constexpr std::array kSecondShowerDone = {
        item(OpenAllItems, R::_hair_Dry), panel(2),        panelPreset(2, "1stMove"),
        panelPreset(1, "2ndMove"),        plain(FillZero), on(Deactivate, O::emptybar),
        plain(DisableDustArea),
    };
    static constexpr std::array kHairTowelDone = {
        item(OpenItemPolygon, R::_scissor, I::OwnIndex),
    };
    // Clearing cleaning[0] here makes the next finished shower match the Clear rows and lead to
    // Drying. Left set, that shower would lead back to Hair_Cleaning and the treatment would
    // repeat from there.
    static constexpr std::array kCuttingDone = {
        on(Activate, O::dandruff_Ind_parent, true),
        plain(ClearCleaning0),
    };
    // The shower's items are only made active here; their box areas open in kLiceDone, when the
    // shower becomes the tool.
    static constexpr std::array kDandruffDone = {
        item(OpenItem, R::_antilice_Shampoo, I::ShampooIndex),
        item(ShowIndicator, R::_antilice_Shampoo, I::ShampooIndex),
        item(ActivateAllItems, R::_shower),
    };
    // The shower is used a second time, so the dust area that the first shower's list closed has
    // to be opened again.
    static constexpr std::array kLiceDone = {
        plain(DisableShampooAnim, true),
        on(Activate, O::_shower_tool, true),
        preset(RestartPreset, O::_shower_tool, "In"),
        item(OpenAllItems, R::_shower),
        plain(EnableLiceBoxes),
        plain(EnableHairBoxes),
        plain(EnableDustArea),
    };
    // Combing uses the dust layer's box area, with the marker too.
    static constexpr std::array kDryingDone = {
        plain(DisableHairBoxes, true),
        on(EnableBox, O::dust_layer, true),
    };
    static constexpr std::array kCombDoneMarker = {
        on(Activate, O::green_ScratchCard),
        preset(PlayPreset, O::green_Mask_Pot, "In"),
    };
    // No tool is made active by this row, so the pimple remover only gets its Animbool set, and
    // its first item is opened for the squeezing.
    static constexpr std::array kCombDone = {
        on(SetAnimbool, O::_pimple_Remover_tool),
        item(OpenItem, R::_pimple_Remover, I::Zero),
        item(ShowIndicator, R::_pimple_Remover, I::Zero),
        panel(3),
        panelPreset(2, "2ndMove"),
        panelPreset(3, "1stMove"),
    };
    // The laser works through the same record as the squeezing, so entry 0 is opened and hinted
    // again. All three steps run before the laser is made active.
    static constexpr std::array kSqueezingDone = {
        item(DisableItemAnimators, R::_pimple_Remover, I::Zero, true),
        item(OpenItem, R::_pimple_Remover, I::Zero, true),
        item(ShowIndicator, R::_pimple_Remover, I::Zero, true),
    };
    static constexpr std::array kLaserDoneMarker = {
        item(OpenItem, R::_twizzer, I::WebCleanerIndex),
        item(ShowIndicator, R::_twizzer, I::WebCleanerIndex),
    };
    static constexpr std::array kLaserDone = {
        on(Activate, O::green_ScratchCard),
    };
    // Panel 3 is the outgoing one in both scenes: it came in after the second shower with the
    // marker, and after combing without it. Panel 4 is the last of the five.
    static constexpr std::array kMaskDone = {
        on(Deactivate, O::green_ScratchCard, true),
        item(ActivateEachOpenFirst, R::_spray),
        panel(4),
        panelPreset(4, "1stMove"),
        panelPreset(3, "2ndMove"),
    };
    // The towel comes back from the hair task, so its "In" preset is restarted before it is made
    // active.
    static constexpr std::array kMaskRemoved = {
        preset(RestartPreset, O::_towel_tool, "In", true),
        plain(OpenWaterDrops),
    };
    static constexpr std::array kFaceDried = {
        plain(StartWaitForZoomOut),
    };
    // The panel is active and set as the scroller's content before the scroller's "In" preset
    // restarts, so the list slides in already filled.
    static constexpr std::array kStyled = {
        plain(ActivateMakeoverPanel0),
        plain(ScrollToMakeoverPanel0),
        preset(RestartPreset, O::itemScroller, "In"),
    };

    // For a task that has rows, exactly one fits any pair of marker and cleaning[0]. Keep this
    // when adding a row: split a task with Set and Clear, not with Any beside them.
    static constexpr std::array kRows = {
        GirlTransition{T::Twing_Leaf_Clean, C::Set, C::Any, T::Web_Clean, O::web_Cleaner_tool,
                       kTwigsDoneMarker, true, Z::None},
        GirlTransition{T::Twing_Leaf_Clean, C::Clear, C::Any, T::Web_Clean, O::web_Cleaner_tool,
                       kTwigsDone, true, Z::None},
        GirlTransition{T::Web_Clean, C::Any, C::Any, T::Shampoo, O::_shampoo_tool, kWebsDone, false,
                       Z::None},
        GirlTransition{T::Shampoo, C::Any, C::Any, T::Showering, O::_shower_tool, kShampooDone,
                       true, Z::None},
        GirlTransition{T::Showering, C::Set, C::Set, T::Hair_Cleaning, O::_towel_tool,
                       kFirstShowerDoneMarker, false, Z::None},
        GirlTransition{T::Showering, C::Clear, C::Set, T::Hair_Cleaning, O::_towel_tool,
                       kFirstShowerDone, false, Z::None},
        GirlTransition{T::Showering, C::Set, C::Clear, T::Drying, O::_hair_Dry_tool,
                       kSecondShowerDoneMarker, false, Z::None},
        GirlTransition{T::Showering, C::Clear, C::Clear, T::Drying, O::_hair_Dry_tool,
                       kSecondShowerDone, false, Z::None},
        GirlTransition{T::Hair_Cleaning, C::Any, C::Any, T::Hair_Cutting, O::_scissor_tool,
                       kHairTowelDone, true, Z::None},
        GirlTransition{T::Hair_Cutting, C::Any, C::Any, T::Dandruff_Removing,
                       O::dandruff_Remove_tool, kCuttingDone, false, Z::None},
        GirlTransition{T::Dandruff_Removing, C::Any, C::Any, T::LiceKilling,
                       O::_antilice_Shampoo_tool, kDandruffDone, true, Z::None},
        GirlTransition{T::LiceKilling, C::Any, C::Any, T::Showering, O::_shower_tool, kLiceDone,
                       false, Z::None},
        GirlTransition{T::Drying, C::Any, C::Any, T::Comb, O::comb_Tool, kDryingDone, true,
                       Z::None},
        GirlTransition{T::Comb, C::Set, C::Any, T::Face_Masking, O::brush_For_Mask, kCombDoneMarker,
                       false, Z::In},
        GirlTransition{T::Comb, C::Clear, C::Any, T::Pimple_Exit, O::None, kCombDone, false, Z::In},
        GirlTransition{T::Pimple_Exit, C::Any, C::Any, T::Pimple_Removing, O::laser_Tool,
                       kSqueezingDone, true, Z::None},
        GirlTransition{T::Pimple_Removing, C::Set, C::Any, T::Twing_Leaf_Clean, O::_twizzer_tool,
                       kLaserDoneMarker, false, Z::Out},
        GirlTransition{T::Pimple_Removing, C::Clear, C::Any, T::Face_Masking, O::brush_For_Mask,
                       kLaserDone, false, Z::None},
        GirlTransition{T::Face_Masking, C::Any, C::Any, T::Face_Wash, O::_spray_tool, kMaskDone,
                       true, Z::None},
        GirlTransition{T::Face_Wash, C::Any, C::Any, T::Face_Clean, O::_towel_tool, kMaskRemoved,
                       false, Z::None},
        // The task stays Face_Clean; WaitForZoomOut moves it to Hair_Styling a second later.
        GirlTransition{T::Face_Clean, C::Any, C::Any, T::Face_Clean, O::None, kFaceDried, true,
                       Z::Out},
        GirlTransition{T::Hair_Styling, C::Any, C::Any, T::Hair_Coloring, O::None, kStyled, false,
                       Z::None},
    };
};

}  // namespace

std::span<const GirlTransition> girlTransitions() {
    return Table::kRows;
}

// For example, Showering with the marker set and cleaning0 false gives the row to Drying with
// kSecondShowerDoneMarker. The result points into the constant table, so it stays valid and must
// not be freed.
const GirlTransition* findGirlTransition(Girl_Cleaning_Task finished, bool marker, bool cleaning0) {
    return treatment::findRow(girlTransitions(), finished, marker, cleaning0);
}

}  // namespace game
