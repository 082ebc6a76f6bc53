#include "game/treatment/girl/girl_customer_manager.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_system.h"
#include "game/makeover/girl_item_selection.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/girl/customer3_manager.h"
#include "game/treatment/shared/handlers.h"
#include "game/treatment/shared/manager_handlers_impl.h"
#include "game/treatment/shared/scene_steps.h"

namespace game {

namespace ts = treatment;

Girl_Customer_Manager::Girl_Customer_Manager() {
    // Bound to the scene's animation events and buttons, and scheduled by name.
    expose("Next_Tool_Active", [this] { Next_Tool_Active(); });
    expose("HandAnim", [this] { HandAnim(); });
    expose("OnClickDandruff", [this] { OnClickDandruff(); });
}

bool Girl_Customer_Manager::hasMarker() const {
    return C3M.get() != nullptr;
}

void Girl_Customer_Manager::Start() {
    if (hasMarker()) ts::zoom(*this, zoom_Anim, "ZoomIn");
}

// --- the sequencer ----------------------------------------------------------------------

void Girl_Customer_Manager::Next_Tool_Active() {
    const Girl_Cleaning_Task finished = select_Task;
    ts::celebrateCompletion(*this, girlCleaningTaskName(finished));
    // Hair_Coloring and Hair_Selection have no row: the makeover drives them.
    if (const GirlTransition* row = findGirlTransition(finished, hasMarker(), cleaning[0]))
        ts::performRow(
            *this, *row, [this](const GirlStep& step) { perform(step); },
            [this](GirlObject tool) {
                if (tool != GirlObject::None)
                    ts::activateTool(*this, object(tool), girlObjectName(tool));
            });
    isSkip = false;
}

void Girl_Customer_Manager::perform(const GirlStep& step) {
    using enum GirlStepOp;
    const std::string recName(girlRecordName(step.record));
    const std::string items = recName + ".removeable_Items";
    const std::string indicators = recName + ".indicator";
    auto itemIndex = [&](const Girl_Tool_Items& rec) -> long long {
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
        return 0;
    };
    auto eachItem = [&](auto&& fn) {
        if (Girl_Tool_Items* rec = record(step.record))
            for (std::size_t i = 0; i < rec->removeable_Items.size(); ++i)
                fn(*rec, ts::entry(*this, rec->removeable_Items, static_cast<long long>(i), items));
    };
    auto eachPicture = [&](const std::vector<eng::Ref<eng::Picture>>& list, std::string_view name,
                           bool on) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            eng::Picture* p = ts::entry(*this, list, static_cast<long long>(i), name);
            ts::setBox(*this, p ? &p->gameObject() : nullptr, on, name);
        }
    };

    switch (step.op) {
        case OpenItem:
            if (Girl_Tool_Items* rec = record(step.record))
                ts::setBox(*this, ts::entry(*this, rec->removeable_Items, itemIndex(*rec), items),
                           true, items);
            break;
        case OpenItemPolygon:
            if (Girl_Tool_Items* rec = record(step.record))
                ts::setPolygon(*this,
                               ts::entry(*this, rec->removeable_Items, itemIndex(*rec), items),
                               true, items);
            break;
        case ShowIndicator:
            if (Girl_Tool_Items* rec = record(step.record))
                ts::setActive(ts::entry(*this, rec->indicator, itemIndex(*rec), indicators), true);
            break;
        case OpenAllItems:
            eachItem(
                [&](Girl_Tool_Items&, eng::GameObject* o) { ts::setBox(*this, o, true, items); });
            break;
        case ActivateAllItems:
            eachItem([&](Girl_Tool_Items&, eng::GameObject* o) { ts::setActive(o, true); });
            break;
        case ActivateEachOpenFirst:
            eachItem([&](Girl_Tool_Items& rec, eng::GameObject* o) {
                ts::setActive(o, true);
                ts::setBox(*this, ts::entry(*this, rec.removeable_Items, 0, items), true, items);
            });
            break;
        case DisableItemAnimators:
            eachItem([&](Girl_Tool_Items&, eng::GameObject* o) {
                ts::setAnimator(*this, o, false, items);
            });
            break;
        case EnableDustArea:
            setDustArea(ts::need(*this, dust_layer, "dust_layer"), true);
            break;
        case DisableDustArea:
            setDustArea(ts::need(*this, dust_layer, "dust_layer"), false);
            break;
        case EnableBox:
            ts::setBox(*this, object(step.object), true, girlObjectName(step.object));
            break;
        case EnableLiceBoxes:
            ts::setBoxes(*this, lices, true, "lices");
            break;
        case EnableHairBoxes:
            eachPicture(hair, "hair", true);
            break;
        case DisableHairBoxes:
            eachPicture(hair, "hair", false);
            break;
        case OpenWaterDrops:
            ts::openEach(*this, water_Drop, "water_Drop");
            break;
        case Activate:
            ts::setActive(object(step.object), true);
            break;
        case Deactivate:
            ts::setActive(object(step.object), false);
            break;
        case RestartPreset:
            ts::restartPreset(object(step.object), step.preset);
            break;
        case PlayPreset:
            ts::playPreset(object(step.object), step.preset);
            break;
        case ActivatePanel:
            ts::setActive(panel(step.number), true);
            break;
        case PanelPreset:
            ts::restartPreset(panel(step.number), step.preset);
            break;
        case FillZero:
            ts::setFill(*this, fillbar, 0);
            break;
        case DisableShampooAnim:
            if (auto* a = ts::need(*this, shampooAnim, "shampooAnim")) a->setEnabled(false);
            break;
        case SetAnimbool:
            ts::setAnimbool(*this, object(step.object), girlObjectName(step.object));
            break;
        case ClearCleaning0:
            cleaning[0] = false;
            break;
        case StartC3MDelay:
            StartCoroutine(C3M_Delay(), "C3M_Delay");
            break;
        case StartWaitForZoomOut:
            StartCoroutine(WaitForZoomOut(), "WaitForZoomOut");
            break;
        case ActivateMakeoverPanel0:
            if (auto* gis = ts::need(*this, GIS, "GIS"))
                ts::setActive(ts::entry(*this, gis->content, 0, "GIS.content"), true);
            break;
        case ScrollToMakeoverPanel0:
            if (auto* gis = ts::need(*this, GIS, "GIS"))
                if (auto* scroller = ts::need(*this, gis->itemScroller, "GIS.itemScroller"))
                    if (auto* first = ts::entry(*this, gis->content, 0, "GIS.content"))
                        scroller->content = first;
            break;
    }
}

eng::Routine Girl_Customer_Manager::C3M_Delay() {
    co_await eng::WaitForSeconds{kPanelDelay};
    // Tested again after the wait.
    if (!hasMarker()) co_return;
    ts::setActive(panel(1), true);
    ts::restartPreset(panel(0), "2ndMove");
    ts::restartPreset(panel(1), "1stMove");
}

eng::Routine Girl_Customer_Manager::WaitForZoomOut() {
    co_await eng::WaitForSeconds{kStylingDelay};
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
    ts::setFill(*this, fillbar, 0);
}

// --- task handlers ------------------------------------------------------------------------

eng::Routine Girl_Customer_Manager::Twing_Leaf_Active(eng::Ref<eng::GameObject> obj) {
    // Runs on the tweezers script: the manager may be gone when the wait is over.
    const eng::Ref<Girl_Customer_Manager> self(this);
    const bool dandruff = select_Task == Girl_Cleaning_Task::Dandruff_Removing;
    co_await eng::WaitForSeconds{ts::pickWait(dandruff)};
    if (!self) co_return;
    Girl_Tool_Items& rec = dandruff ? dandruff_Remove : _twizzer;
    ts::showPickedItem(*this, dandruff, rec);

    // Hers only: the tweezers that picked glide back to their record's rest placement.
    eng::GameObject* tweezers = ts::need(*this, obj, "the tweezers of Twing_Leaf_Active");
    eng::GameObject* rest =
        ts::need(*this, rec.tool_Pos, dandruff ? "dandruff_Remove.tool_Pos" : "_twizzer.tool_Pos");
    if (!tweezers || !rest) co_return;
    auto& tweens = eng::tweens(world());
    tweens.move(*tweezers, rest->transform().position(), kTweezersGlideTime)
        .setEase(eng::Ease::Linear);
    tweens.rotate(*tweezers, rest->transform().rotationZ(), kTweezersGlideTime)
        .setEase(eng::Ease::Linear);
}

void Girl_Customer_Manager::WebRemove(eng::GameObject& obj) {
    // Hers: two webs finish the task.
    ts::webRemoved(*this, obj, kWebs);
}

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
    mask_bool = false;
    Invoke("Next_Tool_Active", kMaskDoneDelay, [this] { Next_Tool_Active(); });
}

// --- lookups ----------------------------------------------------------------------------

void Girl_Customer_Manager::setDustArea(eng::GameObject* dust, bool on) {
    if (hasMarker())
        ts::setPolygon(*this, dust, on, "dust_layer");
    else
        ts::setBox(*this, dust, on, "dust_layer");
}

eng::GameObject* Girl_Customer_Manager::panel(int n) {
    return ts::entry(*this, tool_Table, n, "tool_Table");
}

Girl_Tool_Items* Girl_Customer_Manager::record(GirlRecord r) {
    using R = GirlRecord;
    switch (r) {
        case R::None:
            return nullptr;
        case R::_twizzer:
            return &_twizzer;
        case R::web_Cleaner:
            return &web_Cleaner;
        case R::_shampoo:
            return &_shampoo;
        case R::_shower:
            return &_shower;
        case R::_towel:
            return &_towel;
        case R::_scissor:
            return &_scissor;
        case R::dandruff_Remove:
            return &dandruff_Remove;
        case R::_antilice_Shampoo:
            return &_antilice_Shampoo;
        case R::_hair_Dry:
            return &_hair_Dry;
        case R::_pimple_Remover:
            return &_pimple_Remover;
        case R::_spray:
            return &_spray;
    }
    return nullptr;
}

eng::GameObject* Girl_Customer_Manager::object(GirlObject o) {
    using O = GirlObject;
    const std::string_view name = girlObjectName(o);
    switch (o) {
        case O::None:
            return nullptr;
        case O::_twizzer_tool:
            return ts::need(*this, _twizzer.tool, name);
        case O::web_Cleaner_tool:
            return ts::need(*this, web_Cleaner.tool, name);
        case O::_shampoo_tool:
            return ts::need(*this, _shampoo.tool, name);
        case O::_shower_tool:
            return ts::need(*this, _shower.tool, name);
        case O::_towel_tool:
            return ts::need(*this, _towel.tool, name);
        case O::_scissor_tool:
            return ts::need(*this, _scissor.tool, name);
        case O::dandruff_Remove_tool:
            return ts::need(*this, dandruff_Remove.tool, name);
        case O::_antilice_Shampoo_tool:
            return ts::need(*this, _antilice_Shampoo.tool, name);
        case O::_hair_Dry_tool:
            return ts::need(*this, _hair_Dry.tool, name);
        case O::_pimple_Remover_tool:
            return ts::need(*this, _pimple_Remover.tool, name);
        case O::_spray_tool:
            return ts::need(*this, _spray.tool, name);
        case O::comb_Tool:
            return ts::need(*this, comb_Tool, name);
        case O::laser_Tool:
            return ts::need(*this, laser_Tool, name);
        case O::brush_For_Mask:
            return ts::need(*this, brush_For_Mask, name);
        case O::green_Mask_Pot:
            return ts::need(*this, green_Mask_Pot, name);
        case O::green_ScratchCard:
            return ts::need(*this, green_ScratchCard, name);
        case O::dust_layer:
            return ts::need(*this, dust_layer, name);
        case O::emptybar:
            return ts::need(*this, emptybar, name);
        case O::dandruff_Ind_parent: {
            eng::GameObject* hint = ts::need(*this, dandruff_Ind, "dandruff_Ind");
            if (!hint) return nullptr;
            if (!hint->parent()) ts::missing(*this, name);
            return hint->parent();
        }
        case O::itemScroller: {
            auto* gis = ts::need(*this, GIS, "GIS");
            auto* scroller = gis ? ts::need(*this, gis->itemScroller, name) : nullptr;
            return scroller ? &scroller->gameObject() : nullptr;
        }
    }
    return nullptr;
}

std::string_view girlRecordName(GirlRecord r) {
    using R = GirlRecord;
    switch (r) {
        case R::None:
            return "(none)";
        case R::_twizzer:
            return "_twizzer";
        case R::web_Cleaner:
            return "web_Cleaner";
        case R::_shampoo:
            return "_shampoo";
        case R::_shower:
            return "_shower";
        case R::_towel:
            return "_towel";
        case R::_scissor:
            return "_scissor";
        case R::dandruff_Remove:
            return "dandruff_Remove";
        case R::_antilice_Shampoo:
            return "_antilice_Shampoo";
        case R::_hair_Dry:
            return "_hair_Dry";
        case R::_pimple_Remover:
            return "_pimple_Remover";
        case R::_spray:
            return "_spray";
    }
    return "(none)";
}

std::string_view girlObjectName(GirlObject o) {
    using O = GirlObject;
    switch (o) {
        case O::None:
            return "(none)";
        case O::_twizzer_tool:
            return "_twizzer.tool";
        case O::web_Cleaner_tool:
            return "web_Cleaner.tool";
        case O::_shampoo_tool:
            return "_shampoo.tool";
        case O::_shower_tool:
            return "_shower.tool";
        case O::_towel_tool:
            return "_towel.tool";
        case O::_scissor_tool:
            return "_scissor.tool";
        case O::dandruff_Remove_tool:
            return "dandruff_Remove.tool";
        case O::_antilice_Shampoo_tool:
            return "_antilice_Shampoo.tool";
        case O::_hair_Dry_tool:
            return "_hair_Dry.tool";
        case O::_pimple_Remover_tool:
            return "_pimple_Remover.tool";
        case O::_spray_tool:
            return "_spray.tool";
        case O::comb_Tool:
            return "comb_Tool";
        case O::laser_Tool:
            return "laser_Tool";
        case O::brush_For_Mask:
            return "brush_For_Mask";
        case O::green_Mask_Pot:
            return "green_Mask_Pot";
        case O::green_ScratchCard:
            return "green_ScratchCard";
        case O::dust_layer:
            return "dust_layer";
        case O::emptybar:
            return "emptybar";
        case O::dandruff_Ind_parent:
            return "the parent of dandruff_Ind";
        case O::itemScroller:
            return "GIS.itemScroller";
    }
    return "(none)";
}

// --- the scene check ----------------------------------------------------------------------

void Girl_Customer_Manager::check(eng::SceneCheck& check) const {
    check.require("GIS", GIS);
    check.requireList("tool_Table", tool_Table, kToolTablePanels);
    check.requireList("task_P", task_P, 1);
    if (hand_Sprite.size() < 2) check.fail("hand_Sprite", "needs at least 2 sprites");
    check.requireList("web_Cleaner.removeable_Items", web_Cleaner.removeable_Items, kWebs);
    check.requireList("web_Cleaner.indicator", web_Cleaner.indicator, kWebs);
    check.requireList("_shower.removeable_Items", _shower.removeable_Items, 1);
    check.requireList("_towel.removeable_Items", _towel.removeable_Items, treatment::kHairDrops);
    check.requireList("water_Drop", water_Drop, kFaceDrops);
    check.requireList("_scissor.removeable_Items", _scissor.removeable_Items, 1);
    check.requireList("_spray.removeable_Items", _spray.removeable_Items, treatment::kMaskPatches);
    // Eight cleanings finish the pimple task, one per pimple.
    check.requireExactly("_pimple_Remover.removeable_Items", _pimple_Remover.removeable_Items,
                         treatment::kLastPimpleCleaned + 1);
    check.requireList("_pimple_Remover.indicator", _pimple_Remover.indicator, 1);
    check.requireList("twizzer_For_Bustbin", twizzer_For_Bustbin, _twizzer.removeable_Items.size());
    check.requireList("dandruff_Twizzer_For_Bustbin", dandruff_Twizzer_For_Bustbin,
                      dandruff_Remove.removeable_Items.size());
    check.requireList("hair", hair, 1);
    check.require("fillbar", fillbar);
    check.require("after_Dry_Hair", after_Dry_Hair);
    if (after_Dry_Hair && !after_Dry_Hair->gameObject().parent())
        check.fail("after_Dry_Hair", "needs a parent with the styling area");
    check.require("zoom_Anim", zoom_Anim);
    check.require("shampooAnim", shampooAnim);
    check.require("dandruff_Ind", dandruff_Ind);
    if (dandruff_Ind && !dandruff_Ind->parent())
        check.fail("dandruff_Ind", "needs a parent button");
    check.requireChildren("dustBin", dustBin, 1);
    check.requireChildren("dustBin2", dustBin2, 1);
    // Her tweezers glide back to these after each pick.
    check.require("_twizzer.tool_Pos", _twizzer.tool_Pos);
    check.require("dandruff_Remove.tool_Pos", dandruff_Remove.tool_Pos);
    ts::requireAll(check, {{"dust_layer", &dust_layer},
                           {"green_Mask_Pot", &green_Mask_Pot},
                           {"green_ScratchCard", &green_ScratchCard},
                           {"emptybar", &emptybar},
                           {"_skip_Btn", &_skip_Btn},
                           {"cotton_Ind", &cotton_Ind},
                           {"dandruff_Panel", &dandruff_Panel}});
    // Every tool the rows and handlers activate or send away carries a drag component.
    ts::requireTools(check, {{"_twizzer.tool", &_twizzer.tool},
                             {"web_Cleaner.tool", &web_Cleaner.tool},
                             {"_shampoo.tool", &_shampoo.tool},
                             {"_shower.tool", &_shower.tool},
                             {"_towel.tool", &_towel.tool},
                             {"_scissor.tool", &_scissor.tool},
                             {"dandruff_Remove.tool", &dandruff_Remove.tool},
                             {"_antilice_Shampoo.tool", &_antilice_Shampoo.tool},
                             {"_hair_Dry.tool", &_hair_Dry.tool},
                             {"_pimple_Remover.tool", &_pimple_Remover.tool},
                             {"_spray.tool", &_spray.tool},
                             {"comb_Tool", &comb_Tool},
                             {"laser_Tool", &laser_Tool},
                             {"brush_For_Mask", &brush_For_Mask},
                             {"_straightner", &_straightner},
                             {"_curler", &_curler},
                             {"cotton", &cotton}});
}

}  // namespace game

template class game::treatment::ManagerHandlers<game::Girl_Customer_Manager>;
