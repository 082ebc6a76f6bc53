/*
 * Leads the boy's treatment from one task to the next. Next_Tool_Active looks up the transition
 * that follows select_Task and hands it to finishTask, while perform() carries out single steps on
 * objects and records found through the table kFields, which the scene check reads as well. The
 * task handlers judge progress by the records' Index and by the flag arrays, and call
 * Next_Tool_Active when their task is complete. Awake has to fill those arrays before a handler or
 * a transition reads them.
 */
#include "game/treatment/customer_manager.h"

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "game/makeover/item_selection.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/customer4_manager.h"
#include "game/treatment/shared/field_table.h"
#include "game/treatment/shared/handlers.h"
#include "game/treatment/shared/manager_handlers_impl.h"

namespace game {

namespace ts = treatment;

namespace {
constexpr double kC4MPanelDelay = 1.0;
constexpr double kFaceMaskDelay = 1.0;

// Builds the name of a list entry for messages: at("tool_Table", 1) gives "tool_Table[1]".
std::string at(std::string_view field, int i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}
}  // namespace

// --- lifecycle

void Customer_Manager::Awake() {
    // Whatever the fields held before is overwritten. creambool, rashRemove and checkProgress
    // begin false because handlers wait for them to be set; cleaning[0] begins true and is one of
    // the inputs by which the transition is chosen.
    showring = {true, true, true, true};
    cleaning = {true, true, true, true};
    combing = {false, false};
    creambool = {false, false};
    rashRemove = {false, false};
    checkProgress = {false, false, false, false};
    isDandruff = true;
}

void Customer_Manager::Start() {
    // C4M serves as a flag: where it is unset there is no opening zoom, and Next_Tool_Active makes
    // the same test to choose its transition.
    if (!C4M) return;
    ts::zoom(*this, zoom_Anim, "ZoomIn");
}

// --- the sequencer

void Customer_Manager::Next_Tool_Active() {
    // The name is taken first, because finishTask may move select_Task on and the message has to
    // name the task that was finished.
    const std::string_view finished = cleaningTaskName(select_Task);
    if (!finishTask(finished, findBoyTransition(select_Task, static_cast<bool>(C4M), cleaning[0])))
        log().write("Customer_Manager: no transition after " + std::string(finished));
}

eng::Routine Customer_Manager::C4M_Delay() {
    co_await eng::WaitForSeconds{kC4MPanelDelay};
    // Panel 1 is switched on before its move is restarted, so the move plays on an active object.
    ts::setActive(panel(1), true);
    ts::restartPreset(panel(0), "2ndMove");
    ts::restartPreset(panel(1), "1stMove");
}

// --- what rows name

namespace {

using M = Customer_Manager;
using F = ts::Fields<M, tool_Items, ItemSelection, BoyObject, BoyRecord>;

// Rows can point straight at the manager's own fields; an object that is reached through such a
// field needs a function like this one, which gives nullptr when the field is unset.
eng::GameObject* dandruffButton(M& m, std::string_view) {
    return m.dandruff_Ind ? m.dandruff_Ind->parent() : nullptr;
}

// Each link on the way may be unset, so each is tested before the next is followed.
eng::GameObject* itemScrollerObject(M& m, std::string_view) {
    auto* is = m.IS.get();
    auto* scroller = is ? is->itemScroller.get() : nullptr;
    return scroller ? &scroller->gameObject() : nullptr;
}

// The tool records and scene objects his rows name, and what his scene check requires, in
// the order it checks them.
constexpr std::array kFields{
    // The tool records rows name.
    F::record("twizzer", &M::twizzer, BoyRecord::twizzer),
    F::record("web_Cleaner", &M::web_Cleaner, BoyRecord::web_Cleaner),
    F::record("_shampoo", &M::_shampoo, BoyRecord::_shampoo),
    F::record("_shower", &M::_shower, BoyRecord::_shower),
    F::record("_towel", &M::_towel, BoyRecord::_towel),
    F::record("dandruff_Remove", &M::dandruff_Remove, BoyRecord::dandruff_Remove),
    F::record("_antilice_Shampoo", &M::_antilice_Shampoo, BoyRecord::_antilice_Shampoo),
    F::record("_hair_Dry", &M::_hair_Dry, BoyRecord::_hair_Dry),
    F::record("_pimple_Remover", &M::_pimple_Remover, BoyRecord::_pimple_Remover),
    F::record("_cream", &M::_cream, BoyRecord::_cream),
    F::record("_spray", &M::_spray, BoyRecord::_spray),
    F::derived("the parent of dandruff_Ind", dandruffButton, BoyObject::dandruff_Ind_parent),
    F::derived("IS.itemScroller", itemScrollerObject, BoyObject::itemScroller),
    // What the scene must provide.
    F::set("IS", &M::IS),
    F::atLeast("tool_Table", &M::tool_Table, M::kToolTablePanels),
    F::atLeast("task_P", &M::task_P, 1),
    F::sprites("lips_SP", &M::lips_SP, 3),
    F::sprites("hand_Sprite", &M::hand_Sprite, 2),
    F::children("injury", &M::injury, 2, BoyObject::injury),
    F::atLeast("web_Cleaner.removeable_Items", F::itemsOf(&M::web_Cleaner), M::kWebs),
    F::atLeast("web_Cleaner.indicator", F::hintsOf(&M::web_Cleaner), M::kWebs),
    F::atLeast("_spray.removeable_Items", F::itemsOf(&M::_spray), M::kMaskPatches),
    // Eight cleanings finish the pimple task, one per pimple.
    F::exactly("_pimple_Remover.removeable_Items", F::itemsOf(&M::_pimple_Remover),
               M::kCleanedPimples),
    F::atLeast("_pimple_Remover.indicator", F::hintsOf(&M::_pimple_Remover), 1),
    F::atLeast("_cream.removeable_Items", F::itemsOf(&M::_cream), 1),
    F::atLeast("_cream.indicator", F::hintsOf(&M::_cream), 1),
    F::onePerItem("twizzer_For_Bustbin", &M::twizzer_For_Bustbin, &M::twizzer),
    F::onePerItem("dandruff_Twizzer_For_Bustbin", &M::dandruff_Twizzer_For_Bustbin,
                  &M::dandruff_Remove),
    F::set("fillbar", &M::fillbar),
    F::set("emptybar", &M::emptybar, BoyObject::emptybar),
    F::set("zoom_Anim", &M::zoom_Anim),
    F::set("_skip_Btn", &M::_skip_Btn),
    F::set("shampooAnim", &M::shampooAnim),
    F::set("_shower.tool_P", F::particlesOf(&M::_shower)),
    F::set("dandruff_Panel", &M::dandruff_Panel),
    F::withParent("dandruff_Ind", &M::dandruff_Ind, "needs a parent button"),
    F::set("lips", &M::lips),
    F::set("scratchCard", &M::scratchCard, BoyObject::scratchCard),
    F::children("dustBin", &M::dustBin, 1),
    F::children("dustBin2", &M::dustBin2, 1),
    F::set("dust_layer", &M::dust_layer, BoyObject::dust_layer),
    F::set("beard", &M::beard, BoyObject::beard),
    F::set("shaving_Cream", &M::shaving_Cream, BoyObject::shaving_Cream),
    F::set("shaving_Cream1", &M::shaving_Cream1, BoyObject::shaving_Cream1),
    F::set("trimming_Layer", &M::trimming_Layer, BoyObject::trimming_Layer),
    F::set("cotton_Ind", &M::cotton_Ind),
    // Every tool the rows and handlers activate or send away carries a drag component.
    F::tool("twizzer.tool", F::toolOf(&M::twizzer), BoyObject::twizzer_tool),
    F::tool("web_Cleaner.tool", F::toolOf(&M::web_Cleaner), BoyObject::web_Cleaner_tool),
    F::tool("_shampoo.tool", F::toolOf(&M::_shampoo), BoyObject::_shampoo_tool),
    F::tool("_shower.tool", F::toolOf(&M::_shower), BoyObject::_shower_tool),
    F::tool("_towel.tool", F::toolOf(&M::_towel), BoyObject::_towel_tool),
    F::tool("dandruff_Remove.tool", F::toolOf(&M::dandruff_Remove),
            BoyObject::dandruff_Remove_tool),
    F::tool("_antilice_Shampoo.tool", F::toolOf(&M::_antilice_Shampoo),
            BoyObject::_antilice_Shampoo_tool),
    F::tool("_hair_Dry.tool", F::toolOf(&M::_hair_Dry), BoyObject::_hair_Dry_tool),
    F::tool("_pimple_Remover.tool", F::toolOf(&M::_pimple_Remover),
            BoyObject::_pimple_Remover_tool),
    F::tool("_cream.tool", F::toolOf(&M::_cream), BoyObject::_cream_tool),
    F::tool("_spray.tool", F::toolOf(&M::_spray), BoyObject::_spray_tool),
    F::tool("comb_Tool", &M::comb_Tool, BoyObject::comb_Tool),
    F::tool("laser_Tool", &M::laser_Tool, BoyObject::laser_Tool),
    F::tool("trimmer", &M::trimmer, BoyObject::trimmer),
    F::tool("shaving_Cream_Bottel", &M::shaving_Cream_Bottel, BoyObject::shaving_Cream_Bottel),
    F::tool("razor", &M::razor, BoyObject::razor),
    F::tool("rash_Cream", &M::rash_Cream, BoyObject::rash_Cream),
    F::tool("cotton", &M::cotton),
};
// Stops the build when the table fails to name the objects and records once each, so a forgotten
// or doubled row is noticed before the game runs.
static_assert(F::namesEachOnce(kFields, BoyObject::itemScroller, BoyRecord::_spray));

}  // namespace

// Gives a pointer into this manager, so changes made through it reach the real record. A step need
// not name a record, so callers have to test for nullptr.
tool_Items* Customer_Manager::record(BoyRecord r) {
    return F::recordIn(*this, kFields, r);
}

std::string_view Customer_Manager::recordName(BoyRecord r) const {
    return F::nameOf(kFields, r);
}

eng::GameObject* Customer_Manager::object(BoyObject o) {
    return F::objectIn(*this, kFields, o, false);
}

void Customer_Manager::activateTool(BoyObject tool) {
    // None stands for a transition without a next tool and returns before the lookup, so only a
    // tool that is named but not set gets reported.
    if (tool == BoyObject::None) return;
    auto* obj = object(tool);
    if (!obj) ts::missing(*this, "the next tool");
    ts::activateTool(*this, obj, "the next tool");
}

void Customer_Manager::perform(const TransitionStep& step) {
    // Shared steps are tried first, and the switch sees only those that performSharedStep
    // declined. The record is then looked up whatever the step is, although only
    // DisableItemAnimators uses it.
    if (performSharedStep(step)) return;
    auto* rec = record(step.record);
    switch (step.op) {
        case StepOp::DisableItemAnimators:
            // Empty entries and items without an Animator are passed over without a message, so
            // the list may have gaps.
            if (rec)
                for (const auto& item : rec->removeable_Items)
                    if (auto* anim = item ? item->get<eng::Animator>() : nullptr)
                        anim->setEnabled(false);
            break;
        case StepOp::EnablePolygon:
            if (auto* obj = stepObject(step.object)) ts::setPolygon(*this, obj, true, obj->path());
            break;
        case StepOp::ActivateChild:
            // step.number is a child's position counted from 0 and must not be negative: the cast
            // would turn -1 into the largest std::size_t.
            if (auto* obj = stepObject(step.object))
                ts::setActive(obj->child(static_cast<std::size_t>(step.number)), true);
            break;
        case StepOp::SendAway:
            if (auto* obj = stepObject(step.object)) ts::sendAway(*this, obj, obj->name());
            break;
        case StepOp::StartC4MDelay:
            // Starting the routine does not hold up perform(), so steps that follow this one do
            // not wait for the panels to move a second later.
            StartCoroutine(C4M_Delay(), "C4M_Delay");
            break;
        default:  // the steps both tables have
            break;
    }
}

// --- small helpers, each checking what it uses

int Customer_Manager::itemIndex(const TransitionStep& step, const tool_Items& rec) const {
    // The row decides where the index comes from. ShampooIndex reads the shampoo's record
    // whichever record is passed in: with rec.Index 0 and _shampoo.Index 3, OwnIndex gives 0 and
    // ShampooIndex gives 3. A value without a case falls through to 0.
    switch (step.index) {
        case ItemIndex::Zero:
            return 0;
        case ItemIndex::OwnIndex:
            return rec.Index;
        case ItemIndex::ShampooIndex:
            return _shampoo.Index;
    }
    return 0;
}

eng::GameObject* Customer_Manager::item(tool_Items& rec, int index, std::string_view field) {
    // The index is used unchecked, so the caller must keep it between 0 and the list's size minus
    // 1; only an empty entry is left to ts::need.
    return ts::need(*this, rec.removeable_Items[static_cast<std::size_t>(index)], field);
}

eng::GameObject* Customer_Manager::stepObject(BoyObject o) {
    // An object that is not set costs only its own step: the callers in perform() test for nullptr
    // and return normally.
    eng::GameObject* obj = object(o);
    if (!obj) log().write("Customer_Manager: an object of the transition is not set, step skipped");
    return obj;
}

std::string Customer_Manager::stepField(BoyObject, const eng::GameObject& obj) const {
    // The enum value is not needed, because messages name the object by its path in the scene.
    return obj.path();
}

eng::GameObject* Customer_Manager::panel(int n) {
    // The sign is tested before the cast, since a negative number would become a huge position. A
    // table that is too short and an empty slot both give the same message and nullptr.
    if (n < 0 || static_cast<std::size_t>(n) >= tool_Table.size() || !tool_Table[n]) {
        log().write("Customer_Manager: " + at("tool_Table", n) + " is missing, step skipped");
        return nullptr;
    }
    return tool_Table[static_cast<std::size_t>(n)].get();
}

void Customer_Manager::openItem(tool_Items& rec, int index, std::string_view field) {
    // With seven entries 6 is the last index accepted, while 7 and -1 are logged and change
    // nothing. A handler may therefore pass an Index that has run past the last item.
    if (index < 0 || static_cast<std::size_t>(index) >= rec.removeable_Items.size()) {
        log().write("Customer_Manager: " + at(std::string(field) + ".removeable_Items", index) +
                    " is past the list's end, step skipped");
        return;
    }
    const std::string item = at(std::string(field) + ".removeable_Items", index);
    ts::setBox(*this, ts::need(*this, rec.removeable_Items[static_cast<std::size_t>(index)], item),
               true, item);
}

void Customer_Manager::showIndicator(tool_Items& rec, int index, std::string_view field) {
    // Tested against the hint list's own length, which can differ from that of the items: the
    // scene check asks for eight pimple items but only one pimple hint.
    if (index < 0 || static_cast<std::size_t>(index) >= rec.indicator.size()) {
        log().write("Customer_Manager: " + at(std::string(field) + ".indicator", index) +
                    " is past the list's end, step skipped");
        return;
    }
    ts::setActive(ts::need(*this, rec.indicator[static_cast<std::size_t>(index)],
                           at(std::string(field) + ".indicator", index)),
                  true);
}

// --- task handlers

// The boy's pick keeps its own lookups: a picture past the list's end and a missing bin are
// reported in his words ("... is past the list's end, step skipped").
eng::Routine Customer_Manager::Twing_Leaf_Active(eng::Ref<eng::GameObject>) {
    // Read before the wait, so the record, the picture and the bin all belong to the task in which
    // the pick was made, even if select_Task changes meanwhile.
    const bool dandruff = select_Task == CleaningTask::Dandruff_Removing;
    co_await eng::WaitForSeconds{ts::pickWait(dandruff)};
    tool_Items& rec = dandruff ? dandruff_Remove : twizzer;
    auto& pictures = dandruff ? dandruff_Twizzer_For_Bustbin : twizzer_For_Bustbin;
    const std::string_view field =
        dandruff ? "dandruff_Twizzer_For_Bustbin" : "twizzer_For_Bustbin";
    const int picked = rec.Index;
    if (picked >= 0 && static_cast<std::size_t>(picked) < pictures.size())
        ts::setActive(
            ts::need(*this, pictures[static_cast<std::size_t>(picked)], at(field, picked)), true);
    else
        log().write("Customer_Manager: " + at(field, picked) +
                    " is past the list's end, step skipped");
    // Raised even when the picture is missing, so a gap in the list does not stop the count. From
    // here on Index is the number of items picked: the first pick shows picture 0 and leaves 1,
    // which the bin reads when the item lands.
    rec.Index = picked + 1;
    auto* bin = (dandruff ? dustBin2 : dustBin).get();
    if (!bin) {
        log().write(std::string("Customer_Manager: ") + (dandruff ? "dustBin2" : "dustBin") +
                    " is not set");
        co_return;
    }
    // Only the first pick brings the bin in. Its drop area is opened at every pick, because each
    // landing closes it.
    if (picked == 0) eng::restartPreset(*bin, "In");
    if (eng::GameObject* area = bin->child(0))
        ts::setBox(*this, area, true, "drop area of the dustbin");
    else
        ts::missing(*this, "drop area of the dustbin");
}

// Like the shared webRemoved, but the next web and its hint are opened through the boy's
// openItem and showIndicator, which report an index past the end in his words.
void Customer_Manager::WebRemove(eng::GameObject& obj) {
    // Started before the test for the last web, which returns early; placed after it, the last web
    // would not get its OffObject.
    StartCoroutine(OffObject(eng::Ref<eng::GameObject>(obj)), "OffObject");
    // Index is not raised here, so on entry it must already name the next web. Once it has reached
    // kWebs no web is left, and the cleaner is sent away before the task changes.
    if (web_Cleaner.Index > kWebs - 1) {
        ts::sendAway(*this, ts::need(*this, web_Cleaner.tool, "web_Cleaner.tool"),
                     "web_Cleaner.tool");
        Next_Tool_Active();
        return;
    }
    openItem(web_Cleaner, web_Cleaner.Index, "web_Cleaner");
    showIndicator(web_Cleaner, web_Cleaner.Index, "web_Cleaner");
}

void Customer_Manager::FoamRemove(eng::GameObject& obj) {
    // His: 35 layers finish a shower, and the first waits for all three dust stages.
    ts::layerWashed(
        *this, obj, kWashedLayers, checkProgress[0] && checkProgress[1] && checkProgress[2],
        [this](eng::GameObject& dust) { ts::setBox(*this, &dust, false, dust.name()); });
}

void Customer_Manager::ShowerFunction() {
    // The boy's shower water is stopped before the shower leaves.
    if (auto* water = _shower.tool_P.get())
        water->Stop();
    else
        log().write("Customer_Manager: _shower.tool_P is not set");
    // Reached with or without the water particles, so an unset particle system costs a log line
    // and not the end of the shower.
    ts::finishShower(*this);
}

void Customer_Manager::WaterClean(eng::GameObject& obj) {
    // The boy's face pass: five drops, the bar is left alone, the task finishes at once.
    ts::dropWiped(*this, obj, kFaceDrops, [this] { Next_Tool_Active(); });
}

void Customer_Manager::CreamDrop() {
    // Index has to equal the number of dabs exactly: with four dabs, calls at 1, 2 or 3 return
    // here and the call at 4 goes on.
    if (_cream.Index != static_cast<int>(_cream.removeable_Items.size())) return;
    creambool[0] = true;
    FaceMaskComplete();
}

void Customer_Manager::FaceMaskComplete() {
    // The two halves of the cream task can finish in either order: the first to arrive returns
    // here and the second goes on.
    if (!(creambool[0] && creambool[1])) return;
    // Cleared at once, so another call during the one-second delay fails the test above and does
    // not schedule a second Next_Tool_Active, which would end the following task as well.
    creambool[0] = false;
    log().write("FaceMaskComplete");
    // The cream brush leaves the player's hand only now, when every dab is worked in and the
    // cream is spread: sent away earlier, an untouched dab could never be finished.
    ts::sendAway(*this, ts::need(*this, brush_For_Cream, "brush_For_Cream"), "brush_For_Cream");
    Invoke("Next_Tool_Active", kFaceMaskDelay, [this] { Next_Tool_Active(); });
}

void Customer_Manager::RashRemove() {
    // Both flags are set outside this method, so it may be called after either half and acts only
    // when the two are done.
    if (!(rashRemove[0] && rashRemove[1])) return;
    // Index 2 needs at least three sprites. A missing picture is only logged: the cotton still
    // leaves and the task still ends.
    if (auto* l = lips.get(); l && lips_SP.size() > 2)
        l->sprite = lips_SP[2];
    else
        log().write("Customer_Manager: lips or lips_SP[2] is missing, sprite kept");
    ts::sendAway(*this, ts::need(*this, cotton, "cotton"), "cotton");
    Next_Tool_Active();
}

// --- the scene check

void Customer_Manager::check(eng::SceneCheck& check) const {
    // Reads the same rows that record() and object() search, so a row added for a transition is
    // also covered by the scene check.
    F::check(check, *this, kFields);
}

}  // namespace game

// Instantiates the shared handlers for the boy's manager in this source file, which includes the
// header with their implementation. It stands outside the namespace, so the names are written in
// full.
template class game::treatment::ManagerHandlers<game::Customer_Manager>;
