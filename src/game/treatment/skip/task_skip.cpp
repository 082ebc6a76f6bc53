/*
 * Turns an earned reward into the end of the task in progress. SkipCurrentTool asks for the ad and
 * remembers the current task; when the reward comes, the callback compares that task with
 * select_Task and only on a match goes on through OnSkipRewarded to the routine for the task. The
 * twig, squeezing and lasering routines clear the scene and then call Next_Tool_Active themselves,
 * while the dandruff routine leaves the completion to the bin script's coroutine. Templates serve
 * both managers, and the public overloads only forward to them.
 */
#include "game/treatment/skip/task_skip.h"

#include "engine/core/world.h"
#include "engine/tween/tween_preset.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"
#include "game/ads/ads_manager.h"
#include "game/tools/fade/served_manager.h"
#include "game/tools/fade/tool_contact.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/pimple/pimple_remove.h"
#include "game/tools/tweezers/dust_bin.h"
#include "game/tools/tweezers/tweezers_side.h"
#include "game/tools/tweezers/twing_leaf_remove.h"

namespace game {

using namespace tools;

namespace {

constexpr float kCleanedLook = 0.1f;
constexpr float kPanelCloseDelay = 1.0f;

// The two managers spell this member differently. The branch not taken is discarded at compile
// time, so neither manager needs the other's spelling, and the return type comes from the
// remaining branch.
template <class M>
auto* dustBinScriptOf(M& m) {
    if constexpr (isBoy<M>)
        return m.dbs.get();
    else
        return m.DBS.get();
}

template <class M>
void hideAll(M& m, const std::vector<eng::Ref<eng::GameObject>>& list) {
    (void)m;
    for (const auto& o : list)
        if (auto* obj = o.get()) obj->SetActive(false);
}

template <class M>
void skipTwigs(M& m) {
    auto& twig = twigRecord(m);
    hideAll(m, m.twizzer_Objects);
    hideAll(m, twig.removeable_Items);
    // No loaded copy is left to carry to the bin.
    hideAll(m, m.twizzer_For_Bustbin);
    if (auto* tweezers = twig.tool.get()) {
        if (auto* drag = dragOf(*tweezers, m.typeName())) drag->Drag_off(false);
        tweezers->SetActive(false);
    } else {
        report(m.gameObject(), m.typeName(), "the tweezers are not set, step skipped");
    }
    restart(m.dustBin.get(), "Out");
    m.Next_Tool_Active();
}

template <class M>
void skipDandruff(M& m) {
    // A flake picked just before the reward would show its loaded copy after the panel has
    // closed: the picks' routines (run by the flakes' scripts) end here.
    for (const auto& flake : m.dandruff_Remove.removeable_Items)
        if (auto* obj = flake.get())
            if (auto* pick = obj->template get<Twing_Leaf_Remove>()) pick->StopAllCoroutines();
    restart(m.dustBin2.get(), "Out");
    // select_Task does not move here: the task stays in progress until the coroutine, run on the
    // manager, finishes it. Without the script no completion is started.
    if (auto* bin = dustBinScriptOf(m))
        m.StartCoroutine(bin->Dandruff_Panel_Off(kPanelCloseDelay), "Dandruff_Panel_Off");
    else
        report(m.gameObject(), m.typeName(), "the dustbin script is not set, the panel stays");
}

template <class M>
void skipSqueezing(M& m) {
    auto& rec = m._pimple_Remover;
    auto& tw = eng::tweens(m.world());
    for (const auto& p : rec.removeable_Items) {
        auto* pimple = p.get();
        if (!pimple) continue;
        // A squeeze or wipe still under way belongs to the skipped task.
        if (auto* script = pimple->template get<PimpleRemove>()) script->StopAllCoroutines();
        for (std::size_t i : {0u, 1u, 3u, 4u})
            if (auto* c = childOf(pimple, i, m.typeName())) c->SetActive(false);
        if (auto* cleaned = pictureOn(childOf(pimple, 2, m.typeName()), m.typeName()))
            tw.fade(*cleaned, 1.0f, kCleanedLook).setEase(eng::Ease::Linear);
        setBox(pimple, false, m.typeName());
    }
    hideAll(m, rec.indicator);
    if (auto* squeezer = rec.tool.get()) squeezer->SetActive(false);
    // The same record serves the lasering that follows, so the count of squeezed pimples must not
    // carry over.
    rec.Index = 0;
    // Comes last because the next task uses the same pimples: the boy's table opens item 0 again
    // and shows its hint, which the hiding and disabling above would undo if they ran later.
    m.Next_Tool_Active();
}

template <class M>
void skipLasering(M& m) {
    hideAll(m, m._pimple_Remover.removeable_Items);
    if (auto* laser = m.laser_Tool.get()) laser->SetActive(false);
    m.log().write("Pimple Remove Successfully");
    m.Next_Tool_Active();
}

template <class M>
void rewarded(M& m) {
    using Task = decltype(m.select_Task);
    // Set before the switch, since three of the routines complete the task inside it and the flag
    // has to be in place by then.
    m.isSkip = true;
    switch (m.select_Task) {
        case Task::Twing_Leaf_Clean:
            skipTwigs(m);
            break;
        case Task::Dandruff_Removing:
            skipDandruff(m);
            break;
        case Task::Pimple_Exit:
            skipSqueezing(m);
            break;
        case Task::Pimple_Removing:
            skipLasering(m);
            break;
        default:
            break;
    }
}

template <class M>
void askForReward(M& m) {
    auto* ads = AdsManager::Instance(m.world());
    if (!ads) {
        report(m.gameObject(), m.typeName(), "no AdsManager in this run, no skip");
        return;
    }
    M* self = &m;
    // A reward that comes once the task it was asked for is over finishes nothing: it only
    // spares the next completion its ad break.
    ads->Show_Ad_Reward(m.bind([self, asked = m.select_Task] {
        // The task is copied when the ad is requested. If that was during Twing_Leaf_Clean and the
        // reward arrives in Web_Clean, the two differ and the web task is left alone.
        if (self->select_Task != asked) {
            self->isSkip = true;
            self->log().write("The reward came after its task was over: no skip");
            return;
        }
        OnSkipRewarded(*self);
    }));
}

}  // namespace

void SkipCurrentTool(Customer_Manager& manager) {
    askForReward(manager);
}
void SkipCurrentTool(Girl_Customer_Manager& manager) {
    askForReward(manager);
}
void OnSkipRewarded(Customer_Manager& manager) {
    rewarded(manager);
}
void OnSkipRewarded(Girl_Customer_Manager& manager) {
    rewarded(manager);
}

}  // namespace game
