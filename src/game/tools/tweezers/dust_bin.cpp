/*
 * Carries a dropped tweezers copy through a chain of callbacks: contact, move and turn over the
 * bin, jump of the item, landing, then either the way back for the next pick or the closing of the
 * task. Progress lives in the manager's record for the task; its Index is read here but not
 * changed, so it must already count the item being dropped. The copy and the dandruff flag are
 * handed from step to step, because the task can change while a tween or a wait runs. For the same
 * reason the later steps look up the manager and the objects again before using them.
 */
#include "game/tools/tweezers/dust_bin.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/tween/tween_system.h"
#include "game/shell/sound_index.h"
#include "game/tools/fade/served_manager.h"
#include "game/tools/fade/tool_contact.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/tweezers/tweezers_side.h"
#include "game/treatment/skip/pending_completion.h"
#include "game/treatment/skip/skip_button.h"

namespace game {

using namespace tools;

namespace {

constexpr float kTake = 0.3f;   // to twizzer_Pos2, then the turn, then the jaw
constexpr float kThrow = 0.5f;  // the item's jump into the bin
constexpr float kThrowHeight = 1.5f;
constexpr float kReturn = 0.1f;  // the real tweezers back to twizzer_Pos1, then the turn
constexpr double kReturnWait = 0.5;
constexpr double kCopyLeaves = 1.0;
constexpr double kNextTaskAfterCopy = 1.2;
constexpr double kPanelOffDelay = 1.7;
constexpr double kPanelStep = 0.03;
constexpr int kItems = 7;
constexpr int kSkipAtItem = 3;
constexpr int kLandingSound = sound::kBinDrop;

}  // namespace

// Where the two bins differ.
template <class M>
struct BinSide;

template <>
struct BinSide<Customer_Manager> {
    static constexpr const char* name = "DustBinScript";
    static constexpr bool copyLeavesWithTweezers = true;
};

template <>
struct BinSide<Girl_Customer_Manager> {
    static constexpr const char* name = "C3_DustBin";
    static constexpr bool copyLeavesWithTweezers = false;
};

namespace {

// The return type follows twigRecord, so both records come back by reference and callers read the
// manager's own Index, not a copy of it.
template <class M>
auto currentRecord(M& m, bool dandruff) -> decltype(twigRecord(m)) {
    return dandruff ? m.dandruff_Remove : twigRecord(m);
}

template <class M>
eng::GameObject* binOf(M& m, bool dandruff) {
    return (dandruff ? m.dustBin2 : m.dustBin).get();
}

// Accepts nullptr and does nothing then, so a caller may pass what an expired reference gives.
void sendAway(eng::GameObject* obj, std::string_view who) {
    if (!obj) return;
    if (auto* drag = dragOf(*obj, who)) drag->Drag_off(false);
}

}  // namespace

// The report says what is lost without a manager, so a caller that gets nullptr has only to
// return.
template <class M>
M* DustBin<M>::servedManager(std::string_view what) const {
    M* m = manager();
    if (!m)
        report(gameObject(), BinSide<M>::name,
               std::string("no manager is set, ") + std::string(what));
    return m;
}

template <class M>
void DustBin<M>::OnTriggerEnter2D(const eng::Contact& c) {
    if (!c.compareTag("Twizzer")) return;
    M* m = servedManager("the copy is not taken");
    if (!m) return;
    // Both positions are tested before the copy is touched, so a bin that is not set up leaves the
    // copy's drag and box as they were.
    auto* hold = twizzer_Pos2.get();
    if (!hold || !dust_Pos) {
        report(gameObject(), BinSide<M>::name,
               "twizzer_Pos2 or dust_Pos is not set, the copy is not taken");
        return;
    }
    eng::GameObject& copy = c.gameObject;
    // Drag and box go off before the tween starts, so the player no longer moves the copy against
    // it and the box cannot set off a second drop.
    if (auto* drag = dragOf(copy, BinSide<M>::name)) drag->setEnabled(false);
    setBox(&copy, false, BinSide<M>::name);
    // Read once at the contact: if the task moves on during the tweens, the later steps still use
    // the record this copy came from.
    const bool dandruff = inDandruffTask(*m);
    eng::Ref<eng::GameObject> copyRef(copy);
    const float turn = hold->transform().rotationZ();
    // The turn starts when the move has ended, so counted from the contact taken() runs at 0.6 s,
    // the item lands at 1.1 s, the tweezers set off at 1.6 s and returned() runs at 1.8 s.
    eng::tweens(world())
        .move(copy, hold->transform().position(), kTake)
        .setEase(eng::Ease::Linear)
        .setOnComplete(bind([this, copyRef, turn, dandruff] {
            auto* cp = copyRef.get();
            if (!cp) return;
            eng::tweens(world())
                .rotate(*cp, turn, kTake)
                .setEase(eng::Ease::Linear)
                .setOnComplete(bind([this, copyRef, dandruff] { taken(copyRef, dandruff); }));
        }));
}

// Over the bin: the jaw opens and the item is thrown in.
template <class M>
void DustBin<M>::taken(eng::Ref<eng::GameObject> copyRef, bool dandruff) {
    M* m = servedManager("the item is not thrown");
    auto* copy = copyRef.get();
    if (!m || !copy) return;
    auto& rec = currentRecord(*m, dandruff);
    auto& jaws = dandruff ? m->dandruff_Twizzer_Upper_Part : m->twizzer_Upper_Part;
    const char* jawField = dandruff ? "dandruff_Twizzer_Upper_Part" : "twizzer_Upper_Part";
    auto& tw = eng::tweens(world());
    // Index was raised when the loaded copy was shown, so this copy's jaw is one below it: after
    // the first pick Index is 1 and jaw 0 turns.
    if (auto* jaw = entry(jaws, rec.Index - 1, jawField, gameObject(), BinSide<M>::name))
        tw.rotateLocal(*jaw, 0.0f, kTake).setEase(eng::Ease::Linear);
    auto* item = childOf(copy, 1, BinSide<M>::name);
    auto* target = dust_Pos.get();
    if (!item || !target) {
        landed(copyRef, dandruff);  // nothing to throw: the bin goes on as if it had landed
        return;
    }
    // Only the jump leads on to landed(); the jaw turns alongside it and is done after 0.3 s of
    // the 0.5 s.
    tw.jump(*item, target->transform().position(), kThrowHeight, 1, kThrow)
        .setEase(eng::Ease::Linear)
        .setOnComplete(bind([this, copyRef, dandruff] { landed(copyRef, dandruff); }));
}

// Chooses how the drop ends by the number of items picked so far: 1 to 6 start the tweezers'
// return, 7 closes the task. The sound, the hiding of the item and the burst belong to both cases.
template <class M>
void DustBin<M>::landed(eng::Ref<eng::GameObject> copyRef, bool dandruff) {
    M* m = servedManager("the landing is not counted");
    if (!m) return;
    using Task = decltype(m->select_Task);
    // Built from the flag and not from select_Task, so the test below concerns the task the copy
    // was dropped in.
    const Task task = dandruff ? Task::Dandruff_Removing : Task::Twing_Leaf_Clean;
    // The task was skipped while the item flew: nothing more comes of this drop.
    if (!PendingCompletion<M>(task).stillDue(*m, BinSide<M>::name)) return;
    oneShot(world(), kLandingSound);
    auto& rec = currentRecord(*m, dandruff);
    const int picked = rec.Index;
    auto* copy = copyRef.get();
    if (picked > kItems - 1) {
        sendAway(rec.tool.get(), BinSide<M>::name);
        if (BinSide<M>::copyLeavesWithTweezers) sendAway(copy, BinSide<M>::name);
        if (dandruff)
            m->StartCoroutine(Dandruff_Panel_Off(static_cast<float>(kPanelOffDelay)),
                              "Dandruff_Panel_Off");
    } else {
        if (picked == kSkipAtItem) {
            if (auto* btn = m->_skip_Btn.get())
                showSkipButton(*btn);
            else
                report(gameObject(), BinSide<M>::name, "_skip_Btn is not set, step skipped");
        }
        StartCoroutine(DelayTime(copyRef), "DelayTime");
    }
    if (auto* item = childOf(copy, 1, BinSide<M>::name)) item->SetActive(false);
    if (auto* burst = (dandruff ? m->dustBin2_P : m->dustBin_P).get()) burst->Play();
    auto* bin = binOf(*m, dandruff);
    // The drop area is closed after each landing and opened again by the manager's
    // Twing_Leaf_Active when the next loaded copy appears.
    if (bin) setBox(childOf(bin, 0, BinSide<M>::name), false, BinSide<M>::name);
    // Both tasks come through here at the seventh item. For dandruff the routine only sends off
    // and hides the copy, since Dandruff_Panel_Off ends that task.
    if (rec.Index == kItems) {
        if (bin) restart(bin, "Out");
        StartCoroutine(Dustbin_Out_Delay(copyRef), "Dustbin_Out_Delay");
    }
}

template <class M>
eng::Routine DustBin<M>::DelayTime(eng::Ref<eng::GameObject> copy) {
    M* m = servedManager("the tweezers do not come back");
    if (!m) co_return;
    // The task and the flag are taken before the wait; afterwards select_Task may already name
    // another task.
    const PendingCompletion<M> task(*m);
    const bool dandruff = inDandruffTask(*m);
    co_await eng::WaitForSeconds{kReturnWait};
    m = manager();
    if (!m || !task.stillDue(*m, BinSide<M>::name)) co_return;
    auto* tool = currentRecord(*m, dandruff).tool.get();
    auto* rest = twizzer_Pos1.get();
    if (!tool || !rest) {
        report(gameObject(), BinSide<M>::name,
               "the tweezers or twizzer_Pos1 is not set, step skipped");
        co_return;
    }
    eng::Ref<eng::GameObject> toolRef(tool);
    const float turn = rest->transform().rotationZ();
    // The tool's drag and box stay off until both tweens are over, so the tweezers cannot be used
    // before they lie at rest.
    eng::tweens(world())
        .move(*tool, rest->transform().position(), kReturn)
        .setEase(eng::Ease::Linear)
        .setOnComplete(bind([this, toolRef, turn, copy, dandruff] {
            auto* t = toolRef.get();
            if (!t) return;
            eng::tweens(world())
                .rotate(*t, turn, kReturn)
                .setEase(eng::Ease::Linear)
                .setOnComplete(bind([this, copy, dandruff] { returned(copy, dandruff); }));
        }));
}

template <class M>
void DustBin<M>::returned(eng::Ref<eng::GameObject> copy, bool dandruff) {
    M* m = servedManager("the next item is not offered");
    if (!m) return;
    using Task = decltype(m->select_Task);
    // The two tweens took another 0.2 s in which the task may have been skipped, so it is tested
    // again before the tool and the next item are opened.
    if (!PendingCompletion<M>(dandruff ? Task::Dandruff_Removing : Task::Twing_Leaf_Clean)
             .stillDue(*m, BinSide<M>::name))
        return;
    auto& rec = currentRecord(*m, dandruff);
    if (auto* tool = rec.tool.get()) {
        if (auto* drag = dragOf(*tool, BinSide<M>::name)) drag->setEnabled(true);
        setBox(tool, true, BinSide<M>::name);
        // The twig tweezers' first child stays hidden; the dandruff tweezers show them all.
        const std::size_t first = dandruff ? 0 : 1;
        // Undoes the hiding done in Twing_Leaf_Remove::gripped, which switches off all the
        // children.
        for (std::size_t i = first; i < tool->childCount(); ++i) tool->child(i)->SetActive(true);
    }
    if (auto* cp = copy.get()) cp->SetActive(false);
    const std::string name = dandruff ? "dandruff_Remove" : twigRecordName(*m);
    // Index already names the next item: after the first drop it is 1, so item 1 and its hint are
    // opened. DelayTime is not started at 7, so the highest entry asked for is 6.
    setBox(entry(rec.removeable_Items, rec.Index, name + ".removeable_Items", gameObject(),
                 BinSide<M>::name),
           true, BinSide<M>::name);
    setEntryActive(rec.indicator, rec.Index, true, name + ".indicator", gameObject(),
                   BinSide<M>::name);
}

template <class M>
eng::Routine DustBin<M>::Dustbin_Out_Delay(eng::Ref<eng::GameObject> copy) {
    co_await eng::WaitForSeconds{kCopyLeaves};
    sendAway(copy.get(), BinSide<M>::name);
    co_await eng::WaitForSeconds{kNextTaskAfterCopy};
    // A manager that is gone only costs the change of task; the copy is hidden in either case.
    if (M* m = manager()) {
        using Task = decltype(m->select_Task);
        // Only the twig task ends here; a skip that ended it already has moved the task on.
        if (m->select_Task == Task::Twing_Leaf_Clean) m->Next_Tool_Active();
    }
    if (auto* cp = copy.get()) cp->SetActive(false);
}

template <class M>
eng::Routine DustBin<M>::Dandruff_Panel_Off(float delay) {
    M* m = servedManager("the dandruff panel stays");
    if (!m) co_return;
    // Fixes the task that this routine closes. It is tested after the first two waits, so a skip
    // in between leaves the remaining panel steps undone.
    const PendingCompletion<M> task(*m);
    co_await eng::WaitForSeconds{delay};
    m = manager();
    if (!m || !task.stillDue(*m, BinSide<M>::name)) co_return;
    setActive(m->dandruff_Panel, false, "dandruff_Panel", gameObject(), BinSide<M>::name);
    co_await eng::WaitForSeconds{kPanelStep};
    m = manager();
    if (!m || !task.stillDue(*m, BinSide<M>::name)) co_return;
    setEntryActive(m->tool_Table, 1, true, "tool_Table", gameObject(), BinSide<M>::name);
    co_await eng::WaitForSeconds{kPanelStep};
    m = manager();
    if (m) task.finish(*m, BinSide<M>::name);
}

template <class M>
void DustBin<M>::check(eng::SceneCheck& check) const {
    // The base class sees its manager only through manager(), so the field's name for the message
    // is chosen by the manager type.
    if (!manager()) check.fail(isBoy<M> ? "cm" : "gcm", "is not set");
    check.require("twizzer_Pos1", twizzer_Pos1);
    check.require("twizzer_Pos2", twizzer_Pos2);
    check.require("dust_Pos", dust_Pos);
}

// The member bodies are in this source file, so each manager type needs its instantiation here,
// and a BinSide of its own.
template class DustBin<Customer_Manager>;
template class DustBin<Girl_Customer_Manager>;

}  // namespace game
