/*
 * Inspects a built boy's scene and reports each broken count or layout rule to the SceneCheck it
 * is given. Everything is read through the Customer_Manager in `cm`, so a missing manager is
 * reported alone and ends the check. The rules shared with other levels come from the checks kit,
 * while the local helpers look into the clips of the items' pick animations, which a count cannot
 * judge. Apart from that early exit, the calls don't depend on one another's results.
 */
#include "scenes/boy_level_check.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween_preset.h"
#include "game/tools/dispense/dispenser.h"
#include "game/tools/fade/fade_layers.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/pimple/pimple_remove.h"
#include "game/tools/tweezers/dust_bin.h"
#include "game/tools/tweezers/twing_leaf_remove.h"
#include "game/treatment/customer_manager.h"
#include "scenes/level_check_kit.h"

namespace scenes {

// --- BoyLevelCheck

namespace {

using checks::everyOne;
using checks::inside;
using Objects = checks::Objects;

// Whether an animator's clips switch its own object off (a routine it runs would stop).
bool switchesItselfOff(const eng::Animator& anim) {
    // An empty track path means the object that carries the animator. One Active key of 0 in any
    // state is enough, since the clips are read as data and nothing is played.
    for (const auto& state : anim.controller().states())
        for (const auto& track : state.clip.tracks)
            if (track.property == eng::AnimatedProperty::Active && track.path.empty())
                for (const auto& k : track.keys)
                    if (k.value.x == 0) return true;
    return false;
}

// Goes through the items that carry a Twing_Leaf_Remove; an empty slot, an item without the script
// or a script without an animator is passed over here without a failure. The twigs of
// CustomerPieces pass: their clip's Active track has the path "Grip", not "", and their own object
// is merely faded by alpha.
void picks(eng::SceneCheck& check, const std::string& field, const Objects& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto* o = items[i].get();
        if (!o) continue;
        const auto* pick = o->get<game::Twing_Leaf_Remove>();
        if (!pick) continue;
        const auto* anim = pick->_Anim.get();
        if (anim && (&anim->gameObject() == o) && switchesItselfOff(*anim))
            check.fail(field + "[" + std::to_string(i) + "]",
                       "pick animation switches '" + o->path() +
                           "' off, which stops its Twing_Leaf_Active");
        // The animator may also sit on an object above the item. Its track paths start from that
        // object, so each Active track is resolved from there and compared with the item. The cast
        // is needed because the resolver is handed a non-const object while the check holds a
        // const one.
        if (anim && inside(o, &anim->gameObject()) && &anim->gameObject() != o)
            for (const auto& state : anim->controller().states())
                for (const auto& track : state.clip.tracks)
                    if (track.property == eng::AnimatedProperty::Active &&
                        eng::resolveTrackPath(const_cast<eng::GameObject&>(anim->gameObject()),
                                              track.path) == o)
                        check.fail(field + "[" + std::to_string(i) + "]",
                                   "pick animation switches '" + o->path() + "' off");
    }
}

}  // namespace

void BoyLevelCheck::check(eng::SceneCheck& check) const {
    const auto* m = cm.get();
    // All later lines read through `m`, so the check has to stop here once the missing reference
    // is reported.
    if (!m) {
        check.require("cm", cm);
        return;
    }
    constexpr std::size_t kItems = 7;
    checks::tweezerCounts(check, *m, "twizzer", m->twizzer, kItems);
    picks(check, "twizzer.removeable_Items", m->twizzer.removeable_Items);
    picks(check, "dandruff_Remove.removeable_Items", m->dandruff_Remove.removeable_Items);
    checks::loadedCopies(check, *m);

    checks::webs(check, m->web_Cleaner, 3);
    // The expected count is the manager's own constant, so a change there moves this check along
    // with it. The component check that follows covers what a count cannot: a layer without its
    // WashHair.
    check.requireExactly("_shower.removeable_Items", m->_shower.removeable_Items,
                         game::Customer_Manager::kWashedLayers);
    everyOne<game::WashHair>(check, "_shower.removeable_Items", m->_shower.removeable_Items, "Foam",
                             "WashHair");
    checks::dustLayer(check, m->dust_layer.get());
    check.requireExactly("hair", m->hair, 2);

    checks::dispensers(check, *m, kItems);
    check.requireExactly("_cream.removeable_Items", m->_cream.removeable_Items, 5);
    check.requireExactly("_cream.indicator", m->_cream.indicator, 5);
    everyOne<game::Shampoo_Bottel_Pos>(check, "_cream.removeable_Items", m->_cream.removeable_Items,
                                       "Cream", "Shampoo_Bottel_Pos");
    // An empty tool reference passes this line; it fails just for a tool that is present without
    // its CreamScript.
    if (const auto* t = m->_cream.tool.get(); t && !t->get<game::CreamScript>())
        check.fail("_cream.tool", checks::about(*t, "has no CreamScript"));
    checks::masksDropsAndLice(check, *m, game::Customer_Manager::kMaskPatches,
                              game::Customer_Manager::kHairDrops,
                              game::Customer_Manager::kFaceDrops);

    checks::pimples(check, m->_pimple_Remover, game::Customer_Manager::kCleanedPimples);
    checks::squeezerSentOffScreen(check, m->_pimple_Remover.tool.get());
    check.requireChildren("_pimple_Remover.tool", m->_pimple_Remover.tool, 2);
    check.requireChildren("laser_Tool", m->laser_Tool, 3);

    checks::scratchTool(check, "trimmer", m->trimmer);
    checks::scratchTool(check, "shaving_Cream_Bottel", m->shaving_Cream_Bottel);
    checks::scratchTool(check, "razor", m->razor);
    checks::scratchTool(check, "brush_For_Cream", m->brush_For_Cream);

    checks::bins<game::DustBinScript>(check, *m, "DustBinScript");
}

}  // namespace scenes
