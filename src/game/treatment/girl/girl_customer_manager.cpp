/*
 * Runs the girl's treatment as a table-driven sequence: finishing a task looks up the row for
 * select_Task, and perform carries out a row's steps one at a time. The handlers pass her own
 * counts and callbacks to the shared routines in ts, and the face pass and the mask schedule
 * Next_Tool_Active after a delay. kFields ties printed names to members, so lookups, messages and
 * the scene check read the same rows. The marker of the third customer's scene changes the row
 * chosen, the dust layer's collider and the opening zoom. Work that must follow a wait sits in
 * coroutines, during which select_Task may change.
 */
#include "game/treatment/girl/girl_customer_manager.h"

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_system.h"
#include "game/makeover/girl_item_selection.h"
#include "game/shell/sound_index.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/girl/customer3_manager.h"
#include "game/treatment/shared/field_table.h"
#include "game/treatment/shared/handlers.h"
#include "game/treatment/shared/manager_handlers_impl.h"
#include "game/treatment/shared/scene_steps.h"

namespace game {

namespace ts = treatment;

namespace {

using M = Girl_Customer_Manager;
using F = ts::Fields<M, Girl_Tool_Items, Girl_Item_Selection, GirlObject, GirlRecord>;

// The button is not a field of its own but the parent of the hint, so it is looked up at each
// call. A hint without a parent is reported under the row's name and gives nullptr, as an unset
// hint does.
eng::GameObject* dandruffButton(M& m, std::string_view name) {
    eng::GameObject* hint = ts::need(m, m.dandruff_Ind, "dandruff_Ind");
    if (!hint) return nullptr;
    if (!hint->parent()) ts::missing(m, name);
    return hint->parent();
}

// Goes through two references, GIS and then its itemScroller, and gives nullptr as soon as one is
// unset. Rows need the game object, so the component found is turned into its owner.
eng::GameObject* itemScrollerObject(M& m, std::string_view name) {
    auto* gis = ts::need(m, m.GIS, "GIS");
    auto* scroller = gis ? ts::need(m, gis->itemScroller, name) : nullptr;
    return scroller ? &scroller->gameObject() : nullptr;
}

// The tool records and scene objects her rows name, and what her scene check requires, in
// the order it checks them.
constexpr std::array kFields{
    // The tool records rows name.
    F::record("_twizzer", &M::_twizzer, GirlRecord::_twizzer),
    F::record("web_Cleaner", &M::web_Cleaner, GirlRecord::web_Cleaner),
    F::record("_shampoo", &M::_shampoo, GirlRecord::_shampoo),
    F::record("_shower", &M::_shower, GirlRecord::_shower),
    F::record("_towel", &M::_towel, GirlRecord::_towel),
    F::record("_scissor", &M::_scissor, GirlRecord::_scissor),
    F::record("dandruff_Remove", &M::dandruff_Remove, GirlRecord::dandruff_Remove),
    F::record("_antilice_Shampoo", &M::_antilice_Shampoo, GirlRecord::_antilice_Shampoo),
    F::record("_hair_Dry", &M::_hair_Dry, GirlRecord::_hair_Dry),
    F::record("_pimple_Remover", &M::_pimple_Remover, GirlRecord::_pimple_Remover),
    F::record("_spray", &M::_spray, GirlRecord::_spray),
    F::derived("the parent of dandruff_Ind", dandruffButton, GirlObject::dandruff_Ind_parent),
    F::derived("GIS.itemScroller", itemScrollerObject, GirlObject::itemScroller),
    // What the scene must provide.
    F::set("GIS", &M::GIS),
    F::atLeast("tool_Table", &M::tool_Table, M::kToolTablePanels),
    F::atLeast("task_P", &M::task_P, 1),
    F::sprites("hand_Sprite", &M::hand_Sprite, 2),
    F::atLeast("web_Cleaner.removeable_Items", F::itemsOf(&M::web_Cleaner), M::kWebs),
    F::atLeast("web_Cleaner.indicator", F::hintsOf(&M::web_Cleaner), M::kWebs),
    F::atLeast("_shower.removeable_Items", F::itemsOf(&M::_shower), 1),
    F::atLeast("_towel.removeable_Items", F::itemsOf(&M::_towel), ts::kHairDrops),
    F::atLeast("water_Drop", &M::water_Drop, M::kFaceDrops),
    F::atLeast("_scissor.removeable_Items", F::itemsOf(&M::_scissor), 1),
    F::atLeast("_spray.removeable_Items", F::itemsOf(&M::_spray), ts::kMaskPatches),
    // Eight cleanings finish the pimple task, one per pimple.
    F::exactly("_pimple_Remover.removeable_Items", F::itemsOf(&M::_pimple_Remover),
               ts::kLastPimpleCleaned + 1),
    F::atLeast("_pimple_Remover.indicator", F::hintsOf(&M::_pimple_Remover), 1),
    F::onePerItem("twizzer_For_Bustbin", &M::twizzer_For_Bustbin, &M::_twizzer),
    F::onePerItem("dandruff_Twizzer_For_Bustbin", &M::dandruff_Twizzer_For_Bustbin,
                  &M::dandruff_Remove),
    F::atLeast("hair", &M::hair, 1),
    F::set("fillbar", &M::fillbar),
    F::withParent("after_Dry_Hair", &M::after_Dry_Hair, "needs a parent with the styling area"),
    F::set("zoom_Anim", &M::zoom_Anim),
    F::set("shampooAnim", &M::shampooAnim),
    F::withParent("dandruff_Ind", &M::dandruff_Ind, "needs a parent button"),
    F::children("dustBin", &M::dustBin, 1),
    F::children("dustBin2", &M::dustBin2, 1),
    // Her tweezers glide back to these after each pick.
    F::set("_twizzer.tool_Pos", F::restOf(&M::_twizzer)),
    F::set("dandruff_Remove.tool_Pos", F::restOf(&M::dandruff_Remove)),
    F::set("dust_layer", &M::dust_layer, GirlObject::dust_layer),
    F::set("green_Mask_Pot", &M::green_Mask_Pot, GirlObject::green_Mask_Pot),
    F::set("green_ScratchCard", &M::green_ScratchCard, GirlObject::green_ScratchCard),
    F::set("emptybar", &M::emptybar, GirlObject::emptybar),
    F::set("_skip_Btn", &M::_skip_Btn),
    F::set("cotton_Ind", &M::cotton_Ind),
    F::set("dandruff_Panel", &M::dandruff_Panel),
    // Every tool the rows and handlers activate or send away carries a drag component.
    F::tool("_twizzer.tool", F::toolOf(&M::_twizzer), GirlObject::_twizzer_tool),
    F::tool("web_Cleaner.tool", F::toolOf(&M::web_Cleaner), GirlObject::web_Cleaner_tool),
    F::tool("_shampoo.tool", F::toolOf(&M::_shampoo), GirlObject::_shampoo_tool),
    F::tool("_shower.tool", F::toolOf(&M::_shower), GirlObject::_shower_tool),
    F::tool("_towel.tool", F::toolOf(&M::_towel), GirlObject::_towel_tool),
    F::tool("_scissor.tool", F::toolOf(&M::_scissor), GirlObject::_scissor_tool),
    F::tool("dandruff_Remove.tool", F::toolOf(&M::dandruff_Remove),
            GirlObject::dandruff_Remove_tool),
    F::tool("_antilice_Shampoo.tool", F::toolOf(&M::_antilice_Shampoo),
            GirlObject::_antilice_Shampoo_tool),
    F::tool("_hair_Dry.tool", F::toolOf(&M::_hair_Dry), GirlObject::_hair_Dry_tool),
    F::tool("_pimple_Remover.tool", F::toolOf(&M::_pimple_Remover),
            GirlObject::_pimple_Remover_tool),
    F::tool("_spray.tool", F::toolOf(&M::_spray), GirlObject::_spray_tool),
    F::tool("comb_Tool", &M::comb_Tool, GirlObject::comb_Tool),
    F::tool("laser_Tool", &M::laser_Tool, GirlObject::laser_Tool),
    F::tool("brush_For_Mask", &M::brush_For_Mask, GirlObject::brush_For_Mask),
    F::tool("_straightner", &M::_straightner),
    F::tool("_curler", &M::_curler),
    F::tool("cotton", &M::cotton),
};
// Checked while compiling: a table that namesEachOnce rejects stops the build, before record() or
// object() can look anything up in it.
static_assert(F::namesEachOnce(kFields, GirlObject::itemScroller, GirlRecord::_spray));

}  // namespace

// The strings are the keys that outside bindings use, so renaming a method must leave its string
// alone. Each lambda holds this and is valid only while the manager lives.
Girl_Customer_Manager::Girl_Customer_Manager() {
    // Bound to the scene's animation events and buttons, and scheduled by name.
    expose("Next_Tool_Active", [this] { Next_Tool_Active(); });
    expose("HandAnim", [this] { HandAnim(); });
    expose("OnClickDandruff", [this] { OnClickDandruff(); });
}

// Tests the reference at each call and stores no result, so the answer follows C3M even if it
// changes while a coroutine waits.
bool Girl_Customer_Manager::hasMarker() const {
    return C3M.get() != nullptr;
}

// Without the marker no zoom is requested here, and the view stays as the scene sets it.
void Girl_Customer_Manager::Start() {
    if (hasMarker()) ts::zoom(*this, zoom_Anim, "ZoomIn");
}

// --- the sequencer ----------------------------------------------------------------------

void Girl_Customer_Manager::Next_Tool_Active() {
    // Hair_Coloring and Hair_Selection have no row: the makeover drives them.
    finishTask(girlCleaningTaskName(select_Task),
               findGirlTransition(select_Task, hasMarker(), cleaning[0]));
}

// None stands for a row that has no tool to activate; it is dropped here, before the lookup, so
// that it is not treated as an unset object.
void Girl_Customer_Manager::activateTool(GirlObject tool) {
    if (tool != GirlObject::None) ts::activateTool(*this, object(tool), girlObjectName(tool));
}

// The shared steps get the first try, and the switch sees only what performSharedStep did not
// handle. Each call does one step, so the order of effects is the order in which the steps are
// passed in.
void Girl_Customer_Manager::perform(const GirlStep& step) {
    using enum GirlStepOp;
    if (performSharedStep(step)) return;
    const std::string items = std::string(girlRecordName(step.record)) + ".removeable_Items";
    // Walks every slot of the list, empty ones included: an empty slot hands setBox a null object
    // together with the list's name, and the loop goes on with the next picture.
    auto eachPicture = [&](const std::vector<eng::Ref<eng::Picture>>& list, std::string_view name,
                           bool on) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            eng::Picture* p = ts::entry(*this, list, static_cast<long long>(i), name);
            ts::setBox(*this, p ? &p->gameObject() : nullptr, on, name);
        }
    };
    switch (step.op) {
        // Opens one item by its polygon collider, where openItem uses the box. The record is the
        // row's, but the index may come from another tool through itemIndex.
        case OpenItemPolygon:
            if (Girl_Tool_Items* rec = record(step.record))
                ts::setPolygon(
                    *this, ts::entry(*this, rec->removeable_Items, itemIndex(step, *rec), items),
                    true, items);
            break;
        // Acts on the whole list and ignores step.index, unlike the polygon step above it.
        case DisableItemAnimators:
            if (Girl_Tool_Items* rec = record(step.record))
                for (std::size_t i = 0; i < rec->removeable_Items.size(); ++i)
                    ts::setAnimator(
                        *this,
                        ts::entry(*this, rec->removeable_Items, static_cast<long long>(i), items),
                        false, items);
            break;
        case EnableDustArea:
            setDustArea(ts::need(*this, dust_layer, "dust_layer"), true);
            break;
        case DisableDustArea:
            setDustArea(ts::need(*this, dust_layer, "dust_layer"), false);
            break;
        case EnableHairBoxes:
            eachPicture(hair, "hair", true);
            break;
        case DisableHairBoxes:
            eachPicture(hair, "hair", false);
            break;
        case PlayPreset:
            ts::playPreset(object(step.object), step.preset);
            break;
        // The coroutine does its work after its own wait, so steps that follow this one do not
        // wait for the panels to move.
        case StartC3MDelay:
            StartCoroutine(C3M_Delay(), "C3M_Delay");
            break;
        // select_Task becomes Hair_Styling only inside this coroutine, after its wait, and not
        // when the step is performed.
        case StartWaitForZoomOut:
            StartCoroutine(WaitForZoomOut(), "WaitForZoomOut");
            break;
        case ActivateMakeoverPanel0:
            if (auto* gis = ts::need(*this, GIS, "GIS"))
                ts::setActive(ts::entry(*this, gis->content, 0, "GIS.content"), true);
            break;
        // The content is replaced only when GIS, its scroller and the first panel are all found;
        // otherwise the scroller keeps the content it had.
        case ScrollToMakeoverPanel0:
            if (auto* gis = ts::need(*this, GIS, "GIS"))
                if (auto* scroller = ts::need(*this, gis->itemScroller, "GIS.itemScroller"))
                    if (auto* first = ts::entry(*this, gis->content, 0, "GIS.content"))
                        scroller->content = first;
            break;
        // A step of hers that is added to the enum without a case above also lands here and does
        // nothing, with no message.
        default:  // the steps both tables have
            break;
    }
}

// Brings in tool-table panel 1 while panel 0 moves on: 0 plays "2ndMove" and 1 plays "1stMove".
eng::Routine Girl_Customer_Manager::C3M_Delay() {
    co_await eng::WaitForSeconds{kPanelDelay};
    // Tested again after the wait.
    if (!hasMarker()) co_return;
    // Panel 1 is switched on before its preset is restarted below, so the move starts on an active
    // object.
    ts::setActive(panel(1), true);
    ts::restartPreset(panel(0), "2ndMove");
    ts::restartPreset(panel(1), "1stMove");
}

// Opens the styling stage once the wait is over. A missing object skips only its own part: without
// after_Dry_Hair the curler and straightener are still enabled and the bar is still emptied.
eng::Routine Girl_Customer_Manager::WaitForZoomOut() {
    co_await eng::WaitForSeconds{kStylingDelay};
    // Set directly, not through Next_Tool_Active, so no transition row runs for this change. Until
    // this line a script that compares select_Task still sees the earlier task.
    select_Task = Girl_Cleaning_Task::Hair_Styling;
    if (auto* dried = ts::need(*this, after_Dry_Hair, "after_Dry_Hair")) {
        if (eng::GameObject* parent = dried->gameObject().parent())
            ts::setBox(*this, parent, true, "the parent of after_Dry_Hair");
        else
            ts::missing(*this, "the parent of after_Dry_Hair");
    }
    // Usable, but not pulsing: their Animbool is left as it is.
    ts::enableDrag(*this, ts::need(*this, _curler, "_curler"), "_curler");
    ts::enableDrag(*this, ts::need(*this, _straightner, "_straightner"), "_straightner");
    // Styling has its own progress, so the bar must not start with the fill left by the task
    // before.
    ts::setFill(*this, fillbar, 0);
}

// --- task handlers ------------------------------------------------------------------------

eng::Routine Girl_Customer_Manager::Twing_Leaf_Active(eng::Ref<eng::GameObject> obj) {
    // Runs on the tweezers script: the manager may be gone when the wait is over.
    const eng::Ref<Girl_Customer_Manager> self(this);
    // Read before the wait and kept: if the task changes while the coroutine sleeps, the pick
    // still belongs to the record it was made with.
    const bool dandruff = select_Task == Girl_Cleaning_Task::Dandruff_Removing;
    co_await eng::WaitForSeconds{ts::pickWait(dandruff)};
    if (!self) co_return;
    Girl_Tool_Items& rec = dandruff ? dandruff_Remove : _twizzer;
    ts::showPickedItem(*this, dandruff, rec);

    // Hers only: the tweezers that picked glide back to their record's rest placement.
    eng::GameObject* tweezers = ts::need(*this, obj, "the tweezers of Twing_Leaf_Active");
    eng::GameObject* rest =
        ts::need(*this, rec.tool_Pos, dandruff ? "dandruff_Remove.tool_Pos" : "_twizzer.tool_Pos");
    // The picked item has been shown by now, so a missing tool or rest placement costs only the
    // glide. The tweezers are looked up after the wait because they may have gone in the meantime.
    if (!tweezers || !rest) co_return;
    auto& tweens = eng::tweens(world());
    // Both tweens start together with the same duration and linear easing, so the tweezers reach
    // the rest position and the rest angle at the same moment.
    tweens.move(*tweezers, rest->transform().position(), kTweezersGlideTime)
        .setEase(eng::Ease::Linear);
    tweens.rotate(*tweezers, rest->transform().rotationZ(), kTweezersGlideTime)
        .setEase(eng::Ease::Linear);
}

void Girl_Customer_Manager::WebRemove(eng::GameObject& obj) {
    // Hers: two webs finish the task.
    ts::webRemoved(*this, obj, kWebs);
}

// The target is read from the list at each call and counts slots, not filled ones: a list of 20
// entries with one empty still asks for 20. The callback goes through setDustArea so that the
// collider fitting this scene is turned off.
void Girl_Customer_Manager::FoamRemove(eng::GameObject& obj) {
    // Hers: the shower is done when every layer of this scene is washed (the boy counts 35),
    // and the first shower waits only for the dust layer's last stage (the boy waits for all
    // three).
    ts::layerWashed(*this, obj, static_cast<int>(_shower.removeable_Items.size()), checkProgress[2],
                    [this](eng::GameObject& dust) { setDustArea(&dust, false); });
}

void Girl_Customer_Manager::ShowerFunction() {
    // Hers stops no particles: the dust layer's script plays and stops shower_P.
    ts::finishShower(*this);
}

// The lambda is only handed over here; dropWiped decides when it runs. It must schedule the next
// task and not call it directly, or the pause after the last drop would be lost.
void Girl_Customer_Manager::WaterClean(eng::GameObject& obj) {
    // Hers: the face pass finishes a second later, by a scheduled call.
    ts::dropWiped(*this, obj, kFaceDrops, [this] {
        Invoke("Next_Tool_Active", kFaceCleanDelay, [this] { Next_Tool_Active(); });
    });
}

void Girl_Customer_Manager::FaceMaskComplete() {
    // Hers: finishes once, guarded by mask_bool alone; no log line. The progress watcher has
    // sent the brush away before calling.
    if (!mask_bool) return;
    // Cleared before the call is scheduled: a second call during the delay then returns at the
    // test above. Otherwise two calls would be pending and the sequence would advance twice.
    mask_bool = false;
    Invoke("Next_Tool_Active", kMaskDoneDelay, [this] { Next_Tool_Active(); });
}

// The click sound and the button's exit come first and do not depend on GIS. After that one of
// three paths follows: the final comparison, the steamer after colouring, or the next content
// after hair selection.
void Girl_Customer_Manager::OnclickNext() {
    ts::playOneShot(*this, sound::kButton);
    ts::restartPreset(ts::need(*this, next_btn, "next_btn"), "Out");
    Girl_Item_Selection* gis = ts::need(*this, GIS, "GIS");
    if (!gis) return;
    // Takes priority over the task tests and returns, so a finished makeover starts no steamer and
    // no content change, whatever select_Task holds.
    if (isAllOk) {
        if (eng::Picture* fade = ts::need(*this, gis->fade_Image, "GIS.fade_Image"))
            fade->gameObject().SetActive(true);
        // The routine belongs to GIS but is started on this manager. It starts even when the fade
        // image is missing, since that test covers only the image.
        StartCoroutine(gis->Comparing(), "Comparing");
        return;
    }
    if (select_Task == Girl_Cleaning_Task::Hair_Coloring) {
        ts::restartPreset(ts::need(*this, gis->bowl, "GIS.bowl"), "Out");
        // Hides every style in the list, not just the chosen one, before the steamer comes down;
        // empty slots are passed over.
        for (std::size_t i = 0; i < hair_Style.size(); ++i)
            if (eng::Picture* style =
                    ts::entry(*this, hair_Style, static_cast<long long>(i), "hair_Style"))
                style->gameObject().SetActive(false);
        if (eng::GameObject* steamer = ts::need(*this, gis->steamer, "GIS.steamer")) {
            steamer->SetActive(true);
            ts::restartPreset(steamer, "Down");
        }
        // Outside the steamer test on purpose of order: the delay routine starts after the steamer
        // is shown, and also when there is no steamer to show.
        StartCoroutine(gis->SteamerDelay(), "SteamerDelay");
    }
    // In any task other than Hair_Coloring and Hair_Selection, with isAllOk false, the click does
    // no more than the sound and the button's exit.
    if (select_Task == Girl_Cleaning_Task::Hair_Selection)
        StartCoroutine(gis->ChangeContent(content_Index, 1.0f), "ChangeContent");
}

// --- lookups ----------------------------------------------------------------------------

void Girl_Customer_Manager::setDustArea(eng::GameObject* dust, bool on) {
    // The third customer's dust layer is switched by its polygon, the others' by its box. Enabling
    // and disabling must both come through here, or one collider could be turned on and the other
    // off.
    if (hasMarker())
        ts::setPolygon(*this, dust, on, "dust_layer");
    else
        ts::setBox(*this, dust, on, "dust_layer");
}

// Panels count from 0, so with the scene check's minimum of kToolTablePanels the last required one
// is kToolTablePanels - 1.
eng::GameObject* Girl_Customer_Manager::panel(int n) {
    return ts::entry(*this, tool_Table, n, "tool_Table");
}

// Lets a row open an item of one tool at the position another tool has reached. With
// web_Cleaner.Index at 1, WebCleanerIndex gives 1 whatever rec.Index is, while OwnIndex gives
// rec.Index.
long long Girl_Customer_Manager::itemIndex(const GirlStep& step, const Girl_Tool_Items& rec) const {
    switch (step.index) {
        case GirlItemIndex::Zero:
            return 0;
        case GirlItemIndex::OwnIndex:
            return rec.Index;
        case GirlItemIndex::ShampooIndex:
            return _shampoo.Index;
        case GirlItemIndex::WebCleanerIndex:
            return web_Cleaner.Index;
    }
    // Reached only by a value that matches no case; the first item is then used.
    return 0;
}

// Field is the record's name, so "_spray" is extended to "_spray.removeable_Items" and a message
// can point to the exact list.
void Girl_Customer_Manager::openItem(Girl_Tool_Items& rec, long long index,
                                     std::string_view field) {
    const std::string items = std::string(field) + ".removeable_Items";
    ts::setBox(*this, ts::entry(*this, rec.removeable_Items, index, items), true, items);
}

// Indexes the indicator list, which may be shorter than the items: the scene check asks for only
// one pimple indicator but for one item per pimple. An index that fits the items need not fit
// here.
void Girl_Customer_Manager::showIndicator(Girl_Tool_Items& rec, long long index,
                                          std::string_view field) {
    ts::setActive(ts::entry(*this, rec.indicator, index, std::string(field) + ".indicator"), true);
}

// The result can be null, so a caller must test it before use.
eng::GameObject* Girl_Customer_Manager::item(Girl_Tool_Items& rec, long long index,
                                             std::string_view field) {
    return ts::entry(*this, rec.removeable_Items, index, std::string(field) + ".removeable_Items");
}

eng::GameObject* Girl_Customer_Manager::stepObject(GirlObject o) {
    return object(o);
}

// The object itself is not needed: her name for a step comes from the table row alone.
std::string_view Girl_Customer_Manager::stepField(GirlObject o, const eng::GameObject&) const {
    return girlObjectName(o);
}

std::string_view Girl_Customer_Manager::recordName(GirlRecord r) const {
    return girlRecordName(r);
}

// Gives a pointer into this manager, so a change made through it stays in the record that the
// handlers use.
Girl_Tool_Items* Girl_Customer_Manager::record(GirlRecord r) {
    return F::recordIn(*this, kFields, r);
}

// Covers derived rows too: asking for dandruff_Ind_parent or itemScroller ends in the two lookup
// functions at the top, so the result follows the scene's current state.
eng::GameObject* Girl_Customer_Manager::object(GirlObject o) {
    return F::objectIn(*this, kFields, o, true);
}

// Defined here because kFields is local to this source; the name printed is thus the one in the
// row that the record lookup uses.
std::string_view girlRecordName(GirlRecord r) {
    return F::nameOf(kFields, r);
}

std::string_view girlObjectName(GirlObject o) {
    return F::nameOf(kFields, o);
}

// --- the scene check ----------------------------------------------------------------------

void Girl_Customer_Manager::check(eng::SceneCheck& check) const {
    // A row added to kFields for a step's lookup is passed to the scene check as well, so the two
    // need no separate lists.
    F::check(check, *this, kFields);
}

}  // namespace game

// Generates the shared handlers' code for this class at a point where the included implementation
// header makes their bodies visible.
template class game::treatment::ManagerHandlers<game::Girl_Customer_Manager>;
