/*
 * Compares what the level builder wired into the girl customers' manager with what her tasks count
 * on: tags, scripts, trigger areas, object names and list sizes. It starts from the manager
 * reference alone and reaches the objects through that manager's fields. The shared helpers in
 * `checks` take the parts they are handed, and the tests written out here cover her scissors,
 * mask, styling tools and hair. Problems are reported to the scene check under the name of the
 * manager's field.
 */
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
#include "scenes/level_check_kit.h"

namespace scenes {

using checks::everyOne;

void GirlLevelCheck::check(eng::SceneCheck& check) const {
    const auto* m = gcm.get();
    // Everything below reads through `m`, so a null manager is reported and ends the check here.
    if (!m) {
        check.require("gcm", gcm);
        return;
    }
    constexpr std::size_t kItems = 7;
    // The level builder has its own `kDrops`, also 8, for the shampoo and anti-lice targets;
    // change the two together.
    constexpr std::size_t kDrops = 8;
    checks::tweezerCounts(check, *m, "_twizzer", m->_twizzer, kItems);
    checks::loadedCopies(check, *m);

    checks::webs(check, m->web_Cleaner, game::Girl_Customer_Manager::kWebs);
    // Her shower counts every layer it holds: the dust layer must not be one of them.
    everyOne<game::WashHair>(check, "_shower.removeable_Items", m->_shower.removeable_Items, "Foam",
                             "WashHair");
    checks::dustLayer(check, m->dust_layer.get());
    // Both areas must be on the same object: a layer with a box but no polygon fails. A null layer
    // skips this test.
    if (const auto* dust = m->dust_layer.get();
        dust && (!dust->get<eng::BoxArea>() || !dust->get<eng::PolygonArea>()))
        check.fail("dust_layer", checks::about(*dust, "needs a box and a polygon area"));

    checks::dispensers(check, *m, kDrops);
    checks::masksDropsAndLice(check, *m, game::treatment::kMaskPatches, game::treatment::kHairDrops,
                              game::Girl_Customer_Manager::kFaceDrops);
    everyOne<game::HairDryScript>(check, "_hair_Dry.removeable_Items",
                                  m->_hair_Dry.removeable_Items, "Hair", "HairDryScript");
    check.requireList("_hair_Dry.removeable_Items", m->_hair_Dry.removeable_Items, 1);

    checks::pimples(check, m->_pimple_Remover, game::treatment::kLastPimpleCleaned + 1);
    checks::squeezerSentOffScreen(check, m->_pimple_Remover.tool.get());

    // The scissors cut "Rough_Hair" away; the brush paints the green mask.
    checks::scratchTool(check, "_scissor.tool", m->_scissor.tool);
    checks::scratchTool(check, "brush_For_Mask", m->brush_For_Mask);
    if (const auto* t = m->_scissor.tool.get(); t && t->name() != "Scissor")
        check.fail("_scissor.tool", checks::about(*t, "must be named \"Scissor\""));
    // Only entry 0 is examined, the one whose HairParticle the builder links to the scissors'
    // animator. An empty list or a null first entry passes this block without a report.
    if (!m->_scissor.removeable_Items.empty())
        if (const auto* rough = m->_scissor.removeable_Items[0].get()) {
            if (rough->name() != "Rough_Hair")
                check.fail("_scissor.removeable_Items[0]",
                           checks::about(*rough, "must be named \"Rough_Hair\""));
            if (!rough->get<game::ScratchDemoUI>() || !rough->get<eng::PolygonArea>())
                check.fail("_scissor.removeable_Items[0]",
                           checks::about(*rough, "needs a scratch surface and a polygon area"));
        }
    if (const auto* s = m->green_ScratchCard.get(); s && !s->get<game::ScratchDemoUI>())
        check.fail("green_ScratchCard", checks::about(*s, "has no scratch surface"));
    // One loop serves both styling tools, pairing each field with its required object name. An
    // unset tool skips the name test.
    for (const auto& [field, ref, name] :
         {std::tuple<const char*, const eng::Ref<eng::GameObject>*, const char*>{
              "_straightner", &m->_straightner, "Straightner"},
          {"_curler", &m->_curler, "Curler"}})
        if (const auto* t = ref->get(); t && t->name() != name)
            check.fail(field, checks::about(*t, "must be named \"") + name + "\"");
    // Two pictures, straight and then curly in the builder; a third would need this number raised.
    check.requireExactly("hair_Style", m->hair_Style, 2);
    // The styling script sits on the cut hair, not on the dried picture, so the test climbs from
    // "HairDried" to its parent, "HairCut" in the builder. Reparenting the picture changes which
    // object is tested.
    if (const auto* dried = m->after_Dry_Hair.get())
        if (const auto* styled = dried->gameObject().parent();
            styled && (!styled->get<game::Hair_Style>() || !styled->get<eng::BoxArea>()))
            check.fail("after_Dry_Hair", "the parent of '" + dried->gameObject().path() +
                                             "' needs Hair_Style and a box area");

    checks::bins<game::C3_DustBin>(check, *m, "C3_DustBin");
}

}  // namespace scenes
