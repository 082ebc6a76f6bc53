// The girl's transition table: for each finished task, the next task, the tool made active,
// the changes around it, whether an interstitial is owed and what zoom is asked for.
//
// The table is data. Girl_Customer_Manager::Next_Tool_Active picks the row that matches the
// finished task (and, where a row says so, the third customer's marker or the hair-towel
// flag `cleaning[0]`) and performs it: the steps marked `before`, the tool, the other steps
// in order, then the zoom request and `isad`. `Hair_Coloring` and `Hair_Selection` have no
// row: a completion there changes no task.
#pragma once

#include <cstdint>
#include <span>

#include "game/treatment/girl/girl_cleaning_task.h"
#include "game/treatment/shared/transition_rows.h"

namespace game {

// Scene objects of Girl_Customer_Manager that rows name. `*_tool` is that record's `tool`.
enum class GirlObject : std::uint8_t {
    None,
    _twizzer_tool,
    web_Cleaner_tool,
    _shampoo_tool,
    _shower_tool,
    _towel_tool,
    _scissor_tool,
    dandruff_Remove_tool,
    _antilice_Shampoo_tool,
    _hair_Dry_tool,
    _pimple_Remover_tool,
    _spray_tool,
    comb_Tool,
    laser_Tool,
    brush_For_Mask,
    green_Mask_Pot,
    green_ScratchCard,
    dust_layer,
    emptybar,
    dandruff_Ind_parent,  // the parent object of dandruff_Ind (the dandruff button)
    itemScroller,         // the scene object of GIS.itemScroller
    // itemScroller is kept last: the manager's field table is checked up to here
};

// The tool records of Girl_Customer_Manager that rows name.
enum class GirlRecord : std::uint8_t {
    None,
    _twizzer,
    web_Cleaner,
    _shampoo,
    _shower,
    _towel,
    _scissor,
    dandruff_Remove,
    _antilice_Shampoo,
    _hair_Dry,
    _pimple_Remover,
    _spray,  // kept last: the manager's field table is checked up to here
};

// Which index an item step uses.
enum class GirlItemIndex : std::uint8_t {
    Zero,             // entry 0
    OwnIndex,         // the record's own Index
    ShampooIndex,     // _shampoo.Index
    WebCleanerIndex,  // web_Cleaner.Index
};

enum class GirlStepOp : std::uint8_t {
    OpenItem,               // enable the box area of record.removeable_Items[index]
    OpenItemPolygon,        // enable the polygon area of record.removeable_Items[index]
    ShowIndicator,          // activate record.indicator[index]
    OpenAllItems,           // enable the box area of every record.removeable_Items
    ActivateAllItems,       // activate every record.removeable_Items object
    ActivateEachOpenFirst,  // for each item: activate it, then open removeable_Items[0]
    DisableItemAnimators,   // disable the animator of every record.removeable_Items
    EnableDustArea,         // the dust layer's area: polygon with the marker, box without
    DisableDustArea,
    EnableBox,        // enable object's box area (whatever the marker)
    EnableLiceBoxes,  // enable the box area of every `lices` entry
    EnableHairBoxes,  // enable the box area of every `hair` image
    DisableHairBoxes,
    OpenWaterDrops,          // for each water_Drop: activate it, enable its box area
    Activate,                // activate object
    Deactivate,              // deactivate object
    RestartPreset,           // restart tween preset `preset` on object
    PlayPreset,              // play tween preset `preset` on object where it stands
    ActivatePanel,           // activate tool_Table[number]
    PanelPreset,             // restart tween preset `preset` on tool_Table[number]
    FillZero,                // fill amount of fillbar to 0
    DisableShampooAnim,      // disable shampooAnim
    SetAnimbool,             // set Animbool of object's MyDragScript, without enabling it
    ClearCleaning0,          // cleaning[0] = false
    StartC3MDelay,           // start the routine C3M_Delay
    StartWaitForZoomOut,     // start the routine WaitForZoomOut
    ActivateMakeoverPanel0,  // activate GIS.content[0]
    ScrollToMakeoverPanel0,  // make GIS.content[0] the content of GIS.itemScroller
};

using GirlStep = treatment::Step<GirlStepOp, GirlObject, GirlRecord, GirlItemIndex>;
using GirlCondition = treatment::Condition;
using GirlZoom = treatment::ZoomRequest;
// marker: the third customer's marker (C3M).
using GirlTransition = treatment::Row<Girl_Cleaning_Task, GirlObject, GirlStep>;

// Every row, in the table's order.
std::span<const GirlTransition> girlTransitions();
// The row for a finished task, or nullptr when none matches.
const GirlTransition* findGirlTransition(Girl_Cleaning_Task finished, bool marker, bool cleaning0);

}  // namespace game
