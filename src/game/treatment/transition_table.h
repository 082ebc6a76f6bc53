// The boy's transition table: for each finished task, the next task, the tool made active,
// the changes around it, whether an interstitial is owed and what zoom is asked for.
//
// The table is data. Customer_Manager::Next_Tool_Active picks the row that matches the
// finished task (and, where a row says so, the fourth customer's marker or the hair-towel
// flag `cleaning[0]`) and performs it: the steps marked `before`, the tool, the other steps
// in order, then `isad` and the zoom request.
#pragma once

#include <cstdint>
#include <span>

#include "game/treatment/cleaning_task.h"
#include "game/treatment/shared/transition_rows.h"

namespace game {

// Scene objects of Customer_Manager that rows name. `*_tool` is that record's `tool`.
enum class BoyObject : std::uint8_t {
    None,
    twizzer_tool,
    web_Cleaner_tool,
    _shampoo_tool,
    _shower_tool,
    _towel_tool,
    dandruff_Remove_tool,
    _antilice_Shampoo_tool,
    _hair_Dry_tool,
    _pimple_Remover_tool,
    _cream_tool,
    _spray_tool,
    comb_Tool,
    laser_Tool,
    trimmer,
    shaving_Cream_Bottel,
    razor,
    rash_Cream,
    dust_layer,
    beard,
    shaving_Cream,
    shaving_Cream1,
    trimming_Layer,
    injury,
    scratchCard,
    emptybar,
    dandruff_Ind_parent,  // the parent object of dandruff_Ind (the dandruff button)
    itemScroller,         // the scene object of IS.itemScroller
    // itemScroller is kept last: the manager's field table is checked up to here
};

// The tool records of Customer_Manager that rows name.
enum class BoyRecord : std::uint8_t {
    None,
    twizzer,
    web_Cleaner,
    _shampoo,
    _shower,
    _towel,
    dandruff_Remove,
    _antilice_Shampoo,
    _hair_Dry,
    _pimple_Remover,
    _cream,
    _spray,  // kept last: the manager's field table is checked up to here
};

// Which index an item step uses.
enum class ItemIndex : std::uint8_t {
    Zero,          // entry 0
    OwnIndex,      // the record's own Index
    ShampooIndex,  // _shampoo.Index
};

enum class StepOp : std::uint8_t {
    OpenItem,               // enable the box area of record.removeable_Items[index]
    ShowIndicator,          // activate record.indicator[index]
    OpenAllItems,           // enable the box area of every record.removeable_Items
    ActivateAllItems,       // activate every record.removeable_Items object
    ActivateEachOpenFirst,  // for each item: activate it, then open removeable_Items[0]
    DisableItemAnimators,   // disable the animator of every record.removeable_Items
    EnableBox,              // enable object's box area
    EnablePolygon,          // enable object's polygon area
    EnableLiceBoxes,        // enable the box area of every `lices` entry
    OpenWaterDrops,         // for each water_Drop: activate it, enable its box area
    Activate,               // activate object
    Deactivate,             // deactivate object
    ActivateChild,          // activate child `number` of object
    RestartPreset,          // restart tween preset `preset` on object
    ActivatePanel,          // activate tool_Table[number]
    PanelPreset,            // restart tween preset `preset` on tool_Table[number]
    FillZero,               // fill amount of fillbar to 0
    DisableShampooAnim,     // disable shampooAnim
    SendAway,               // Drag_off(false) on object's MyDragScript
    SetAnimbool,            // set Animbool of object's MyDragScript, without enabling it
    ClearCleaning0,         // cleaning[0] = false
    StartC4MDelay,          // start the routine C4M_Delay
};

using TransitionStep = treatment::Step<StepOp, BoyObject, BoyRecord, ItemIndex>;
using Condition = treatment::Condition;
using ZoomRequest = treatment::ZoomRequest;
// marker: the fourth customer's marker (C4M).
using Transition = treatment::Row<CleaningTask, BoyObject, TransitionStep>;

// Every row, in the table's order.
std::span<const Transition> boyTransitions();
// The row for a finished task, or nullptr when none matches.
const Transition* findBoyTransition(CleaningTask finished, bool marker, bool cleaning0);

}  // namespace game
