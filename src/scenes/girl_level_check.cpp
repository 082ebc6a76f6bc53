#include "scenes/girl_level_check.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/trigger_area.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/tools/dispense/dispenser.h"
#include "game/tools/fade/fade_layers.h"
#include "game/tools/hair/hair_particle.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/pimple/pimple_remove.h"
#include "game/tools/tweezers/dust_bin.h"
#include "game/tools/tweezers/twing_leaf_remove.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "game/treatment/shared/handlers.h"

namespace scenes {

namespace {

using Objects = std::vector<eng::Ref<eng::GameObject>>;

// Every entry carries tag `tag` (unless empty) and component T.
template <class T>
void everyOne(eng::SceneCheck& check, const std::string& field, const Objects& list,
              const std::string& tag, const char* component) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* o = list[i].get();
        if (!o) continue;
        const std::string at = field + "[" + std::to_string(i) + "]";
        if (!tag.empty() && o->tag() != tag)
            check.fail(at,
                       "'" + o->path() + "' is tagged \"" + o->tag() + "\", needs \"" + tag + "\"");
        if (!o->get<T>()) check.fail(at, "'" + o->path() + "' has no " + component);
    }
}

bool inside(const eng::GameObject* o, const eng::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

void scratchTool(eng::SceneCheck& check, const char* field, const eng::Ref<eng::GameObject>& tool) {
    const auto* t = tool.get();
    if (!t) return;
    const auto* d = t->get<game::MyDragScript>();
    if (d && !d->_Scratch)
        check.fail(field, "'" + t->path() + "' has no scratch watcher in _Scratch");
}

}  // namespace

void GirlLevelCheck::check(eng::SceneCheck& check) const {
    const auto* m = gcm.get();
    if (!m) {
        check.require("gcm", gcm);
        return;
    }
    constexpr std::size_t kItems = 7;
    constexpr std::size_t kDrops = 8;
    check.requireExactly("_twizzer.removeable_Items", m->_twizzer.removeable_Items, kItems);
    check.requireExactly("_twizzer.indicator", m->_twizzer.indicator, kItems);
    check.requireExactly("twizzer_For_Bustbin", m->twizzer_For_Bustbin, kItems);
    check.requireExactly("twizzer_Upper_Part", m->twizzer_Upper_Part, kItems);
    check.requireExactly("dandruff_Remove.removeable_Items", m->dandruff_Remove.removeable_Items,
                         kItems);
    check.requireExactly("dandruff_Remove.indicator", m->dandruff_Remove.indicator, kItems);
    check.requireExactly("dandruff_Twizzer_For_Bustbin", m->dandruff_Twizzer_For_Bustbin, kItems);
    check.requireExactly("dandruff_Twizzer_Upper_Part", m->dandruff_Twizzer_Upper_Part, kItems);
    everyOne<game::Twing_Leaf_Remove>(check, "_twizzer.removeable_Items",
                                      m->_twizzer.removeable_Items, "", "Twing_Leaf_Remove");
    everyOne<game::Twing_Leaf_Remove>(check, "dandruff_Remove.removeable_Items",
                                      m->dandruff_Remove.removeable_Items, "", "Twing_Leaf_Remove");
    for (std::size_t i = 0; i < m->twizzer_For_Bustbin.size(); ++i)
        check.requireChildren("twizzer_For_Bustbin[" + std::to_string(i) + "]",
                              m->twizzer_For_Bustbin[i], 2);
    for (std::size_t i = 0; i < m->dandruff_Twizzer_For_Bustbin.size(); ++i)
        check.requireChildren("dandruff_Twizzer_For_Bustbin[" + std::to_string(i) + "]",
                              m->dandruff_Twizzer_For_Bustbin[i], 2);

    check.requireExactly("web_Cleaner.removeable_Items", m->web_Cleaner.removeable_Items,
                         game::Girl_Customer_Manager::kWebs);
    everyOne<game::WebClean>(check, "web_Cleaner.removeable_Items", m->web_Cleaner.removeable_Items,
                             "Web", "WebClean");
    // Her shower counts every layer it holds: the dust layer must not be one of them.
    everyOne<game::WashHair>(check, "_shower.removeable_Items", m->_shower.removeable_Items, "Foam",
                             "WashHair");
    if (const auto* dust = m->dust_layer.get()) {
        if (dust->tag() != "Dust")
            check.fail("dust_layer", "'" + dust->path() + "' is not tagged \"Dust\"");
        if (!dust->get<game::DustClean>())
            check.fail("dust_layer", "'" + dust->path() + "' has no DustClean");
        if (!dust->get<eng::BoxArea>() || !dust->get<eng::PolygonArea>())
            check.fail("dust_layer", "'" + dust->path() + "' needs a box and a polygon area");
    }

    for (const auto& [field, rec] :
         {std::pair<std::string, const game::Girl_Tool_Items*>{"_shampoo", &m->_shampoo},
          {"_antilice_Shampoo", &m->_antilice_Shampoo}}) {
        check.requireExactly(field + ".removeable_Items", rec->removeable_Items, kDrops);
        check.requireExactly(field + ".indicator", rec->indicator, kDrops);
        everyOne<game::Shampoo_Bottel_Pos>(check, field + ".removeable_Items",
                                           rec->removeable_Items, "ShampooDrop",
                                           "Shampoo_Bottel_Pos");
    }
    if (const auto* t = m->_shampoo.tool.get(); t && !t->get<game::ShampooCleaning>())
        check.fail("_shampoo.tool", "'" + t->path() + "' has no ShampooCleaning");
    if (const auto* t = m->_antilice_Shampoo.tool.get(); t && !t->get<game::AntiliceCleaning>())
        check.fail("_antilice_Shampoo.tool", "'" + t->path() + "' has no AntiliceCleaning");

    check.requireExactly("_spray.removeable_Items", m->_spray.removeable_Items,
                         game::treatment::kMaskPatches);
    everyOne<game::RemoveMaskScript>(check, "_spray.removeable_Items", m->_spray.removeable_Items,
                                     "FaceMask", "RemoveMaskScript");
    check.requireExactly("_towel.removeable_Items", m->_towel.removeable_Items,
                         game::treatment::kHairDrops);
    everyOne<game::WaterClean>(check, "_towel.removeable_Items", m->_towel.removeable_Items,
                               "WaterDrop", "WaterClean");
    check.requireExactly("water_Drop", m->water_Drop, game::Girl_Customer_Manager::kFaceDrops);
    everyOne<game::WaterClean>(check, "water_Drop", m->water_Drop, "WaterDrop", "WaterClean");
    check.requireList("lices", m->lices, 1);
    everyOne<game::LiceScript>(check, "lices", m->lices, "Lice", "LiceScript");
    everyOne<game::HairDryScript>(check, "_hair_Dry.removeable_Items",
                                  m->_hair_Dry.removeable_Items, "Hair", "HairDryScript");
    check.requireList("_hair_Dry.removeable_Items", m->_hair_Dry.removeable_Items, 1);

    for (std::size_t i = 0; i < m->_pimple_Remover.removeable_Items.size(); ++i) {
        const std::string field = "_pimple_Remover.removeable_Items[" + std::to_string(i) + "]";
        check.requireChildren(field, m->_pimple_Remover.removeable_Items[i], 5);
        if (const auto* p = m->_pimple_Remover.removeable_Items[i].get();
            p && !p->get<game::PimpleRemove>())
            check.fail(field, "'" + p->path() + "' has no PimpleRemove");
    }
    check.requireExactly("_pimple_Remover.indicator", m->_pimple_Remover.indicator,
                         game::treatment::kLastPimpleCleaned + 1);

    // The scissors cut "Rough_Hair" away; the brush paints the green mask.
    scratchTool(check, "_scissor.tool", m->_scissor.tool);
    scratchTool(check, "brush_For_Mask", m->brush_For_Mask);
    if (const auto* t = m->_scissor.tool.get(); t && t->name() != "Scissor")
        check.fail("_scissor.tool", "'" + t->path() + "' must be named \"Scissor\"");
    if (!m->_scissor.removeable_Items.empty())
        if (const auto* rough = m->_scissor.removeable_Items[0].get()) {
            if (rough->name() != "Rough_Hair")
                check.fail("_scissor.removeable_Items[0]",
                           "'" + rough->path() + "' must be named \"Rough_Hair\"");
            if (!rough->get<game::ScratchDemoUI>() || !rough->get<eng::PolygonArea>())
                check.fail("_scissor.removeable_Items[0]",
                           "'" + rough->path() + "' needs a scratch surface and a polygon area");
        }
    if (const auto* s = m->green_ScratchCard.get(); s && !s->get<game::ScratchDemoUI>())
        check.fail("green_ScratchCard", "'" + s->path() + "' has no scratch surface");
    for (const auto& [field, ref, name] :
         {std::tuple<const char*, const eng::Ref<eng::GameObject>*, const char*>{
              "_straightner", &m->_straightner, "Straightner"},
          {"_curler", &m->_curler, "Curler"}})
        if (const auto* t = ref->get(); t && t->name() != name)
            check.fail(field, "'" + t->path() + "' must be named \"" + name + "\"");
    check.requireExactly("hair_Style", m->hair_Style, 2);
    if (const auto* dried = m->after_Dry_Hair.get())
        if (const auto* styled = dried->gameObject().parent();
            styled && (!styled->get<game::Hair_Style>() || !styled->get<eng::BoxArea>()))
            check.fail("after_Dry_Hair", "the parent of '" + dried->gameObject().path() +
                                             "' needs Hair_Style and a box area");

    for (const auto& [field, bin] :
         {std::pair<const char*, const eng::Ref<eng::GameObject>*>{"dustBin", &m->dustBin},
          {"dustBin2", &m->dustBin2}}) {
        const auto* b = bin->get();
        if (!b || b->childCount() < 1) continue;
        if (!b->child(0)->get<game::C3_DustBin>())
            check.fail(field, "child 0 of '" + b->path() + "' has no C3_DustBin");
    }
    if (inside(m->dustBin2.get(), m->dandruff_Panel.get()))
        check.fail("dustBin2", "lies inside dandruff_Panel, which its script switches off");
}

}  // namespace scenes
