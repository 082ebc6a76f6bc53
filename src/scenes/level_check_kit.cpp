/*
 * Tests a built level's objects against what its manager's scripts count on: list lengths, tags,
 * scripts on objects, child counts and where a few objects stand. The functions share no state and
 * can be called in any order; each reports to the eng::SceneCheck it is given, naming the
 * manager's field at fault. Most are templates over the manager or its record type, since the
 * boy's and the girl's managers name these fields alike. Their bodies are here, so the explicit
 * instantiations near the end decide which types other files can link against, and a new manager
 * or record type needs its own lines there.
 */
#include "scenes/level_check_kit.h"

#include <algorithm>
#include <utility>

#include "engine/tween/tween_preset.h"
#include "game/tools/dispense/dispenser.h"
#include "game/tools/fade/fade_layers.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/pimple/pimple_remove.h"
#include "game/tools/tweezers/dust_bin.h"
#include "game/tools/tweezers/twing_leaf_remove.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "game/treatment/shared/handlers.h"

namespace scenes::checks {

// For an object at Canvas/ToolTable and the text "has no DustClean" this gives "'Canvas/ToolTable'
// has no DustClean".
std::string about(const eng::GameObject& object, std::string_view what) {
    std::string message = "'";
    message += object.path();
    message += "' ";
    message += what;
    return message;
}

// The walk starts at `o` itself, so an object counts as inside itself. A null `o` or a null
// ancestor gives false, even when both are null.
bool inside(const eng::GameObject* o, const eng::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Speaks up only for a tool that can be dragged but has an empty _Scratch; a missing tool or one
// without MyDragScript passes here.
void scratchTool(eng::SceneCheck& check, const char* field, const eng::Ref<eng::GameObject>& tool) {
    const auto* t = tool.get();
    if (!t) return;
    const auto* d = t->get<game::MyDragScript>();
    if (d && !d->_Scratch) check.fail(field, about(*t, "has no scratch watcher in _Scratch"));
}

void dustLayer(eng::SceneCheck& check, const eng::GameObject* dust) {
    if (!dust) return;
    if (dust->tag() != "Dust") check.fail("dust_layer", about(*dust, "is not tagged \"Dust\""));
    if (!dust->get<game::DustClean>()) check.fail("dust_layer", about(*dust, "has no DustClean"));
}

// One `n` serves eight lists, because item i, its hint, its loaded copy and that copy's upper part
// belong together, for the twigs and again for the flakes. The twig record comes as an argument
// with its field name, which is put in front of the messages; the dandruff record is read from the
// manager directly.
template <class M, class Rec>
void tweezerCounts(eng::SceneCheck& check, const M& m, const std::string& field, const Rec& twigs,
                   std::size_t n) {
    check.requireExactly(field + ".removeable_Items", twigs.removeable_Items, n);
    check.requireExactly(field + ".indicator", twigs.indicator, n);
    check.requireExactly("twizzer_For_Bustbin", m.twizzer_For_Bustbin, n);
    check.requireExactly("twizzer_Upper_Part", m.twizzer_Upper_Part, n);
    check.requireExactly("dandruff_Remove.removeable_Items", m.dandruff_Remove.removeable_Items, n);
    check.requireExactly("dandruff_Remove.indicator", m.dandruff_Remove.indicator, n);
    check.requireExactly("dandruff_Twizzer_For_Bustbin", m.dandruff_Twizzer_For_Bustbin, n);
    check.requireExactly("dandruff_Twizzer_Upper_Part", m.dandruff_Twizzer_Upper_Part, n);
    everyOne<game::Twing_Leaf_Remove>(check, field + ".removeable_Items", twigs.removeable_Items,
                                      "", "Twing_Leaf_Remove");
    everyOne<game::Twing_Leaf_Remove>(check, "dandruff_Remove.removeable_Items",
                                      m.dandruff_Remove.removeable_Items, "", "Twing_Leaf_Remove");
}

// Looks at the children of the copies that are there. An empty list passes, so the number of
// copies is left to tweezerCounts.
template <class M>
void loadedCopies(eng::SceneCheck& check, const M& m) {
    for (std::size_t i = 0; i < m.twizzer_For_Bustbin.size(); ++i)
        check.requireChildren("twizzer_For_Bustbin[" + std::to_string(i) + "]",
                              m.twizzer_For_Bustbin[i], 2);
    for (std::size_t i = 0; i < m.dandruff_Twizzer_For_Bustbin.size(); ++i)
        check.requireChildren("dandruff_Twizzer_For_Bustbin[" + std::to_string(i) + "]",
                              m.dandruff_Twizzer_For_Bustbin[i], 2);
}

template <class Rec>
void webs(eng::SceneCheck& check, const Rec& webs, std::size_t n) {
    check.requireExactly("web_Cleaner.removeable_Items", webs.removeable_Items, n);
    everyOne<game::WebClean>(check, "web_Cleaner.removeable_Items", webs.removeable_Items, "Web",
                             "WebClean");
}

// Holds both bottles to the same rules. The two records must be of one type, since the loop keeps
// a const Rec* to each, which also spares copying their lists.
template <class M>
void dispensers(eng::SceneCheck& check, const M& m, std::size_t n) {
    using Rec = std::remove_cvref_t<decltype(m._shampoo)>;
    for (const auto& [field, rec] : {std::pair<std::string, const Rec*>{"_shampoo", &m._shampoo},
                                     {"_antilice_Shampoo", &m._antilice_Shampoo}}) {
        check.requireExactly(field + ".removeable_Items", rec->removeable_Items, n);
        check.requireExactly(field + ".indicator", rec->indicator, n);
        everyOne<game::Shampoo_Bottel_Pos>(check, field + ".removeable_Items",
                                           rec->removeable_Items, "ShampooDrop",
                                           "Shampoo_Bottel_Pos");
    }
    // A null tool passes this test; only a tool that is set but lacks its script is reported. The
    // same goes for the anti-lice bottle below.
    if (const auto* t = m._shampoo.tool.get(); t && !t->template get<game::ShampooCleaning>())
        check.fail("_shampoo.tool", about(*t, "has no ShampooCleaning"));
    if (const auto* t = m._antilice_Shampoo.tool.get();
        t && !t->template get<game::AntiliceCleaning>())
        check.fail("_antilice_Shampoo.tool", about(*t, "has no AntiliceCleaning"));
}

// The drops are split over two fields: `hairDrops` is the length of the towel record's list and
// `faceDrops` that of water_Drop, though both kinds need the same tag and script.
template <class M>
void masksDropsAndLice(eng::SceneCheck& check, const M& m, std::size_t masks, std::size_t hairDrops,
                       std::size_t faceDrops) {
    check.requireExactly("_spray.removeable_Items", m._spray.removeable_Items, masks);
    everyOne<game::RemoveMaskScript>(check, "_spray.removeable_Items", m._spray.removeable_Items,
                                     "FaceMask", "RemoveMaskScript");
    check.requireExactly("_towel.removeable_Items", m._towel.removeable_Items, hairDrops);
    everyOne<game::WaterClean>(check, "_towel.removeable_Items", m._towel.removeable_Items,
                               "WaterDrop", "WaterClean");
    check.requireExactly("water_Drop", m.water_Drop, faceDrops);
    everyOne<game::WaterClean>(check, "water_Drop", m.water_Drop, "WaterDrop", "WaterClean");
    check.requireList("lices", m.lices, 1);
    everyOne<game::LiceScript>(check, "lices", m.lices, "Lice", "LiceScript");
}

// `hints` counts the indicators, not the pimples: the loop takes as many pimples as the list has,
// and an empty list passes it.
template <class Rec>
void pimples(eng::SceneCheck& check, const Rec& pimples, std::size_t hints) {
    for (std::size_t i = 0; i < pimples.removeable_Items.size(); ++i) {
        const std::string field = "_pimple_Remover.removeable_Items[" + std::to_string(i) + "]";
        check.requireChildren(field, pimples.removeable_Items[i], 5);
        if (const auto* p = pimples.removeable_Items[i].get();
            p && !p->template get<game::PimpleRemove>())
            check.fail(field, about(*p, "has no PimpleRemove"));
    }
    check.requireExactly("_pimple_Remover.indicator", pimples.indicator, hints);
}

// Script appears in no parameter, so the caller has to name it; `script` is the same name as text
// for the message.
template <class Script, class M>
void bins(eng::SceneCheck& check, const M& m, const char* script) {
    for (const auto& [field, bin] :
         {std::pair<const char*, const eng::Ref<eng::GameObject>*>{"dustBin", &m.dustBin},
          {"dustBin2", &m.dustBin2}}) {
        const auto* b = bin->get();
        // Keeps child(0) from being read on a bin that is missing or has no children; such a bin
        // is not reported here.
        if (!b || b->childCount() < 1) continue;
        if (!b->child(0)->template get<Script>())
            check.fail(field, "child 0 of '" + b->path() + "' has no " + script);
    }
    // A child goes dark with its parent, so a second bin under the panel would vanish when the
    // panel is switched off. If either is null, inside() gives false and nothing is reported.
    if (inside(m.dustBin2.get(), m.dandruff_Panel.get()))
        check.fail("dustBin2", "lies inside dandruff_Panel, which its script switches off");
}

// The two levels' managers and records.
template void tweezerCounts(eng::SceneCheck&, const game::Customer_Manager&, const std::string&,
                            const game::tool_Items&, std::size_t);
template void tweezerCounts(eng::SceneCheck&, const game::Girl_Customer_Manager&,
                            const std::string&, const game::Girl_Tool_Items&, std::size_t);
template void loadedCopies(eng::SceneCheck&, const game::Customer_Manager&);
template void loadedCopies(eng::SceneCheck&, const game::Girl_Customer_Manager&);
template void webs(eng::SceneCheck&, const game::tool_Items&, std::size_t);
template void webs(eng::SceneCheck&, const game::Girl_Tool_Items&, std::size_t);
template void dispensers(eng::SceneCheck&, const game::Customer_Manager&, std::size_t);
template void dispensers(eng::SceneCheck&, const game::Girl_Customer_Manager&, std::size_t);
template void masksDropsAndLice(eng::SceneCheck&, const game::Customer_Manager&, std::size_t,
                                std::size_t, std::size_t);
template void masksDropsAndLice(eng::SceneCheck&, const game::Girl_Customer_Manager&, std::size_t,
                                std::size_t, std::size_t);
template void pimples(eng::SceneCheck&, const game::tool_Items&, std::size_t);
template void pimples(eng::SceneCheck&, const game::Girl_Tool_Items&, std::size_t);
template void bins<game::DustBinScript>(eng::SceneCheck&, const game::Customer_Manager&,
                                        const char*);
template void bins<game::C3_DustBin>(eng::SceneCheck&, const game::Girl_Customer_Manager&,
                                     const char*);

// Works out where the squeezer lands on the canvas when sent to local x kSqueezerOutX, through its
// holder and the panel above it. Say that x were -1400, the holder stood at 100 with scale 0.5 and
// the panel had scale 2: the squeezer lands at 2 * (100 - 700) = -1200 from the panel. If it is
// 200 wide, 120 high and of scale 1, its reach is 200 * 0.5 * 2 = 200. With the panel at 0 the far
// end is at -1000, off the screen; with the panel at 100 it is at -900 and is reported.
void squeezerSentOffScreen(eng::SceneCheck& check, const eng::GameObject* squeezer) {
    constexpr float kLeftEdge = -960.0f;  // the reference canvas's left edge, from its middle
    const eng::GameObject* holder = squeezer ? squeezer->parent() : nullptr;
    const eng::GameObject* panel = holder ? holder->parent() : nullptr;
    // A panel implies a holder and a squeezer, so this one test covers all three pointers used
    // below.
    if (!panel) return;
    // The panel can stand where it was built or where one of its position tweens ends, and the
    // squeezer has to be out of sight from each of these places.
    std::vector<float> panelAt{panel->transform().anchoredPosition().x};
    for (const auto* p : panel->getAll<eng::TweenPreset>())
        if (p->property == eng::TweenProperty::LocalPosition) panelAt.push_back(p->end.x);
    const float panelScale = panel->transform().localScale().x;
    const float holderScale = holder->transform().localScale().x;
    const float holderAt = holder->transform().anchoredPosition().x;
    const eng::Vec2 size = squeezer->transform().rectSize();
    // As far as any part of its picture may reach from its tip.
    const float reach =
        std::max(size.x, size.y) * squeezer->transform().localScale().x * holderScale * panelScale;
    for (const float at : panelAt) {
        const float x = at + panelScale * (holderAt + holderScale * game::treatment::kSqueezerOutX);
        // The comparison is strict, so a picture that just touches the edge at -960 is still
        // reported. The message cuts both positions to whole numbers.
        if (x + reach < kLeftEdge) continue;
        check.fail("_pimple_Remover.tool",
                   about(*squeezer, "is sent to x " + std::to_string(static_cast<int>(x)) +
                                        " when its panel stands at x " +
                                        std::to_string(static_cast<int>(at)) +
                                        ": still on the screen (its left edge is at x -960)"));
    }
}

}  // namespace scenes::checks
