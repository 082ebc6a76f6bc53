#include "game/treatment/customer_manager.h"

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
#include "game/treatment/shared/handlers.h"
#include "game/treatment/shared/manager_handlers_impl.h"

namespace game {

namespace ts = treatment;

namespace {
constexpr double kC4MPanelDelay = 1.0;
constexpr double kFaceMaskDelay = 1.0;

std::string at(std::string_view field, int i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}
}  // namespace

// --- lifecycle

void Customer_Manager::Awake() {
    showring = {true, true, true, true};
    cleaning = {true, true, true, true};
    combing = {false, false};
    creambool = {false, false};
    rashRemove = {false, false};
    checkProgress = {false, false, false, false};
    isDandruff = true;
}

void Customer_Manager::Start() {
    if (!C4M) return;
    ts::zoom(*this, zoom_Anim, "ZoomIn");
}

// --- the sequencer

void Customer_Manager::Next_Tool_Active() {
    ts::celebrateCompletion(*this, cleaningTaskName(select_Task));

    if (const Transition* row =
            findBoyTransition(select_Task, static_cast<bool>(C4M), cleaning[0])) {
        ts::performRow(
            *this, *row, [this](const TransitionStep& step) { perform(step); },
            [this](BoyObject tool) { activateTool(tool); });
    } else {
        log().write("Customer_Manager: no transition after " +
                    std::string(cleaningTaskName(select_Task)));
    }
    isSkip = false;
}

eng::Routine Customer_Manager::C4M_Delay() {
    co_await eng::WaitForSeconds{kC4MPanelDelay};
    ts::setActive(panel(1), true);
    ts::restartPreset(panel(0), "2ndMove");
    ts::restartPreset(panel(1), "1stMove");
}

// --- what rows name

tool_Items* Customer_Manager::record(BoyRecord r) {
    switch (r) {
        case BoyRecord::twizzer:
            return &twizzer;
        case BoyRecord::web_Cleaner:
            return &web_Cleaner;
        case BoyRecord::_shampoo:
            return &_shampoo;
        case BoyRecord::_shower:
            return &_shower;
        case BoyRecord::_towel:
            return &_towel;
        case BoyRecord::dandruff_Remove:
            return &dandruff_Remove;
        case BoyRecord::_antilice_Shampoo:
            return &_antilice_Shampoo;
        case BoyRecord::_hair_Dry:
            return &_hair_Dry;
        case BoyRecord::_pimple_Remover:
            return &_pimple_Remover;
        case BoyRecord::_cream:
            return &_cream;
        case BoyRecord::_spray:
            return &_spray;
        case BoyRecord::None:
            break;
    }
    return nullptr;
}

std::string_view Customer_Manager::recordName(BoyRecord r) const {
    switch (r) {
        case BoyRecord::twizzer:
            return "twizzer";
        case BoyRecord::web_Cleaner:
            return "web_Cleaner";
        case BoyRecord::_shampoo:
            return "_shampoo";
        case BoyRecord::_shower:
            return "_shower";
        case BoyRecord::_towel:
            return "_towel";
        case BoyRecord::dandruff_Remove:
            return "dandruff_Remove";
        case BoyRecord::_antilice_Shampoo:
            return "_antilice_Shampoo";
        case BoyRecord::_hair_Dry:
            return "_hair_Dry";
        case BoyRecord::_pimple_Remover:
            return "_pimple_Remover";
        case BoyRecord::_cream:
            return "_cream";
        case BoyRecord::_spray:
            return "_spray";
        case BoyRecord::None:
            break;
    }
    return "(none)";
}

eng::GameObject* Customer_Manager::object(BoyObject o) {
    using O = BoyObject;
    switch (o) {
        case O::None:
            return nullptr;
        case O::twizzer_tool:
            return twizzer.tool.get();
        case O::web_Cleaner_tool:
            return web_Cleaner.tool.get();
        case O::_shampoo_tool:
            return _shampoo.tool.get();
        case O::_shower_tool:
            return _shower.tool.get();
        case O::_towel_tool:
            return _towel.tool.get();
        case O::dandruff_Remove_tool:
            return dandruff_Remove.tool.get();
        case O::_antilice_Shampoo_tool:
            return _antilice_Shampoo.tool.get();
        case O::_hair_Dry_tool:
            return _hair_Dry.tool.get();
        case O::_pimple_Remover_tool:
            return _pimple_Remover.tool.get();
        case O::_cream_tool:
            return _cream.tool.get();
        case O::_spray_tool:
            return _spray.tool.get();
        case O::comb_Tool:
            return comb_Tool.get();
        case O::laser_Tool:
            return laser_Tool.get();
        case O::trimmer:
            return trimmer.get();
        case O::shaving_Cream_Bottel:
            return shaving_Cream_Bottel.get();
        case O::razor:
            return razor.get();
        case O::rash_Cream:
            return rash_Cream.get();
        case O::dust_layer:
            return dust_layer.get();
        case O::beard:
            return beard.get();
        case O::shaving_Cream:
            return shaving_Cream.get();
        case O::shaving_Cream1:
            return shaving_Cream1.get();
        case O::trimming_Layer:
            return trimming_Layer.get();
        case O::injury:
            return injury.get();
        case O::scratchCard:
            return scratchCard.get();
        case O::emptybar:
            return emptybar.get();
        case O::dandruff_Ind_parent:
            return dandruff_Ind ? dandruff_Ind->parent() : nullptr;
        case O::itemScroller: {
            auto* is = IS.get();
            auto* scroller = is ? is->itemScroller.get() : nullptr;
            return scroller ? &scroller->gameObject() : nullptr;
        }
    }
    return nullptr;
}

void Customer_Manager::activateTool(BoyObject tool) {
    if (tool == BoyObject::None) return;
    auto* obj = object(tool);
    if (!obj) ts::missing(*this, "the next tool");
    ts::activateTool(*this, obj, "the next tool");
}

void Customer_Manager::perform(const TransitionStep& step) {
    auto* rec = record(step.record);
    const std::string_view recName = recordName(step.record);
    auto index = [&]() {
        switch (step.index) {
            case ItemIndex::Zero:
                return 0;
            case ItemIndex::OwnIndex:
                return rec ? rec->Index : 0;
            case ItemIndex::ShampooIndex:
                return _shampoo.Index;
        }
        return 0;
    };
    auto* obj = object(step.object);
    auto needObject = [&]() {
        if (!obj)
            log().write("Customer_Manager: an object of the transition is not set, step skipped");
        return obj != nullptr;
    };
    switch (step.op) {
        case StepOp::OpenItem:
            if (rec) openItem(*rec, index(), recName);
            break;
        case StepOp::ShowIndicator:
            if (rec) showIndicator(*rec, index(), recName);
            break;
        case StepOp::OpenAllItems:
            if (rec)
                for (int i = 0; i < static_cast<int>(rec->removeable_Items.size()); ++i)
                    openItem(*rec, i, recName);
            break;
        case StepOp::ActivateAllItems:
            if (rec)
                for (std::size_t i = 0; i < rec->removeable_Items.size(); ++i)
                    ts::setActive(ts::need(*this, rec->removeable_Items[i], recName), true);
            break;
        case StepOp::ActivateEachOpenFirst:
            if (rec)
                for (std::size_t i = 0; i < rec->removeable_Items.size(); ++i) {
                    ts::setActive(ts::need(*this, rec->removeable_Items[i], recName), true);
                    openItem(*rec, 0, recName);
                }
            break;
        case StepOp::DisableItemAnimators:
            if (rec)
                for (const auto& item : rec->removeable_Items)
                    if (auto* anim = item ? item->get<eng::Animator>() : nullptr)
                        anim->setEnabled(false);
            break;
        case StepOp::EnableBox:
            if (needObject()) ts::setBox(*this, obj, true, obj->path());
            break;
        case StepOp::EnablePolygon:
            if (needObject()) ts::setPolygon(*this, obj, true, obj->path());
            break;
        case StepOp::EnableLiceBoxes:
            ts::setBoxes(*this, lices, true, "lices");
            break;
        case StepOp::OpenWaterDrops:
            ts::openEach(*this, water_Drop, "water_Drop");
            break;
        case StepOp::Activate:
            if (needObject()) obj->SetActive(true);
            break;
        case StepOp::Deactivate:
            if (needObject()) obj->SetActive(false);
            break;
        case StepOp::ActivateChild:
            if (needObject()) {
                if (auto* c = obj->child(static_cast<std::size_t>(step.number))) c->SetActive(true);
            }
            break;
        case StepOp::RestartPreset:
            if (needObject()) ts::restartPreset(obj, step.preset);
            break;
        case StepOp::ActivatePanel:
            if (auto* p = panel(step.number)) p->SetActive(true);
            break;
        case StepOp::PanelPreset:
            ts::restartPreset(panel(step.number), step.preset);
            break;
        case StepOp::FillZero:
            ts::setFill(*this, fillbar, 0);
            break;
        case StepOp::DisableShampooAnim:
            if (auto* anim = ts::need(*this, shampooAnim, "shampooAnim")) anim->setEnabled(false);
            break;
        case StepOp::SendAway:
            if (needObject()) ts::sendAway(*this, obj, obj->name());
            break;
        case StepOp::SetAnimbool:
            if (needObject()) ts::setAnimbool(*this, obj, obj->path());
            break;
        case StepOp::ClearCleaning0:
            cleaning[0] = false;
            break;
        case StepOp::StartC4MDelay:
            StartCoroutine(C4M_Delay(), "C4M_Delay");
            break;
    }
}

// --- small helpers, each checking what it uses

eng::GameObject* Customer_Manager::panel(int n) {
    if (n < 0 || static_cast<std::size_t>(n) >= tool_Table.size() || !tool_Table[n]) {
        log().write("Customer_Manager: " + at("tool_Table", n) + " is missing, step skipped");
        return nullptr;
    }
    return tool_Table[static_cast<std::size_t>(n)].get();
}

void Customer_Manager::openItem(tool_Items& rec, int index, std::string_view field) {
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
    rec.Index = picked + 1;
    auto* bin = (dandruff ? dustBin2 : dustBin).get();
    if (!bin) {
        log().write(std::string("Customer_Manager: ") + (dandruff ? "dustBin2" : "dustBin") +
                    " is not set");
        co_return;
    }
    if (picked == 0) eng::restartPreset(*bin, "In");
    if (eng::GameObject* area = bin->child(0))
        ts::setBox(*this, area, true, "drop area of the dustbin");
    else
        ts::missing(*this, "drop area of the dustbin");
}

// Like the shared webRemoved, but the next web and its hint are opened through the boy's
// openItem and showIndicator, which report an index past the end in his words.
void Customer_Manager::WebRemove(eng::GameObject& obj) {
    StartCoroutine(OffObject(eng::Ref<eng::GameObject>(obj)), "OffObject");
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
    ts::finishShower(*this);
}

void Customer_Manager::WaterClean(eng::GameObject& obj) {
    // The boy's face pass: five drops, the bar is left alone, the task finishes at once.
    ts::dropWiped(*this, obj, kFaceDrops, [this] { Next_Tool_Active(); });
}

void Customer_Manager::CreamDrop() {
    if (_cream.Index != static_cast<int>(_cream.removeable_Items.size())) return;
    creambool[0] = true;
    FaceMaskComplete();
}

void Customer_Manager::FaceMaskComplete() {
    if (!(creambool[0] && creambool[1])) return;
    creambool[0] = false;
    log().write("FaceMaskComplete");
    // The cream brush leaves the player's hand only now, when every dab is worked in and the
    // cream is spread: sent away earlier, an untouched dab could never be finished.
    ts::sendAway(*this, ts::need(*this, brush_For_Cream, "brush_For_Cream"), "brush_For_Cream");
    Invoke("Next_Tool_Active", kFaceMaskDelay, [this] { Next_Tool_Active(); });
}

void Customer_Manager::RashRemove() {
    if (!(rashRemove[0] && rashRemove[1])) return;
    if (auto* l = lips.get(); l && lips_SP.size() > 2)
        l->sprite = lips_SP[2];
    else
        log().write("Customer_Manager: lips or lips_SP[2] is missing, sprite kept");
    ts::sendAway(*this, ts::need(*this, cotton, "cotton"), "cotton");
    Next_Tool_Active();
}

// --- the scene check

void Customer_Manager::check(eng::SceneCheck& check) const {
    check.require("IS", IS);
    check.requireList("tool_Table", tool_Table, kToolTablePanels);
    check.requireList("task_P", task_P, 1);
    if (lips_SP.size() < 3) check.fail("lips_SP", "needs at least 3 sprites");
    if (hand_Sprite.size() < 2) check.fail("hand_Sprite", "needs at least 2 sprites");
    check.requireChildren("injury", injury, 2);
    check.requireList("web_Cleaner.removeable_Items", web_Cleaner.removeable_Items, kWebs);
    check.requireList("web_Cleaner.indicator", web_Cleaner.indicator, kWebs);
    check.requireList("_spray.removeable_Items", _spray.removeable_Items, kMaskPatches);
    // Eight cleanings finish the pimple task, one per pimple.
    check.requireExactly("_pimple_Remover.removeable_Items", _pimple_Remover.removeable_Items,
                         kCleanedPimples);
    check.requireList("_pimple_Remover.indicator", _pimple_Remover.indicator, 1);
    check.requireList("_cream.removeable_Items", _cream.removeable_Items, 1);
    check.requireList("_cream.indicator", _cream.indicator, 1);
    check.requireList("twizzer_For_Bustbin", twizzer_For_Bustbin, twizzer.removeable_Items.size());
    check.requireList("dandruff_Twizzer_For_Bustbin", dandruff_Twizzer_For_Bustbin,
                      dandruff_Remove.removeable_Items.size());
    check.require("fillbar", fillbar);
    check.require("emptybar", emptybar);
    check.require("zoom_Anim", zoom_Anim);
    check.require("_skip_Btn", _skip_Btn);
    check.require("shampooAnim", shampooAnim);
    check.require("_shower.tool_P", _shower.tool_P);
    check.require("dandruff_Panel", dandruff_Panel);
    check.require("dandruff_Ind", dandruff_Ind);
    if (dandruff_Ind && !dandruff_Ind->parent())
        check.fail("dandruff_Ind", "needs a parent button");
    check.require("lips", lips);
    check.require("scratchCard", scratchCard);
    check.requireChildren("dustBin", dustBin, 1);
    check.requireChildren("dustBin2", dustBin2, 1);
    ts::requireAll(check, {{"dust_layer", &dust_layer},
                           {"beard", &beard},
                           {"shaving_Cream", &shaving_Cream},
                           {"shaving_Cream1", &shaving_Cream1},
                           {"trimming_Layer", &trimming_Layer},
                           {"cotton_Ind", &cotton_Ind}});
    // Every tool the rows and handlers activate or send away carries a drag component.
    ts::requireTools(check, {{"twizzer.tool", &twizzer.tool},
                             {"web_Cleaner.tool", &web_Cleaner.tool},
                             {"_shampoo.tool", &_shampoo.tool},
                             {"_shower.tool", &_shower.tool},
                             {"_towel.tool", &_towel.tool},
                             {"dandruff_Remove.tool", &dandruff_Remove.tool},
                             {"_antilice_Shampoo.tool", &_antilice_Shampoo.tool},
                             {"_hair_Dry.tool", &_hair_Dry.tool},
                             {"_pimple_Remover.tool", &_pimple_Remover.tool},
                             {"_cream.tool", &_cream.tool},
                             {"_spray.tool", &_spray.tool},
                             {"comb_Tool", &comb_Tool},
                             {"laser_Tool", &laser_Tool},
                             {"trimmer", &trimmer},
                             {"shaving_Cream_Bottel", &shaving_Cream_Bottel},
                             {"razor", &razor},
                             {"rash_Cream", &rash_Cream},
                             {"cotton", &cotton}});
}

}  // namespace game

template class game::treatment::ManagerHandlers<game::Customer_Manager>;
