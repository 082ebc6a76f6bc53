/*
 * Runs the shared sequence of the three bottles and tubes that put drops on a customer. A contact
 * with the right target starts dispense, which takes the tool out of the player's hand and glides
 * it to the spot; arrived plays the push and fades the drop in; dropped then hands the tool back
 * and prepares the next target, or calls lastDrop. Each stage starts from the completion of the
 * tween before it, and dropIndex links them by choosing the current hint and item. The differences
 * between the tools sit in the DispenserKind tables, and the manager-dependent steps are templates
 * over the boy's and girl's managers.
 */
#include "game/tools/dispense/dispenser.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/tween/tween_preset.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"
#include "game/shell/sound_index.h"
#include "game/tools/dispense/tap_to_play.h"
#include "game/tools/fade/fade_layers.h"
#include "game/tools/fade/served_manager.h"
#include "game/tools/fade/tool_contact.h"
#include "game/tools/my_drag_script.h"

namespace game {

using namespace tools;

enum class DispensedRecord { Shampoo, Antilice, Cream };
enum class NextTarget { HintThenArea, ObjectAreaHint };
enum class AfterLast { TapAndHold, TapAndHoldAgain, Brush };

// One row of settings per tool; the shared code branches on these values and not on the class, so
// a change to a row alters that tool alone.
struct DispenserKind {
    const char* name;
    DispensedRecord record;
    const char* targetTag;
    float glide;   // seconds to the target's sb_Pos
    float fadeIn;  // seconds of the drop's fade-in
    // Compared with dropIndex before it is raised: counting from 0, a value of 6 means seven
    // drops.
    int lastBoy;   // dropIndex of the last drop
    int lastGirl;
    NextTarget next;
    AfterLast after;
};

namespace {

constexpr float kDropDelay = 0.05f;
constexpr int kDispenseSound = sound::kBottlePush;

// clang-format off
constexpr DispenserKind kShampoo {"ShampooCleaning",  DispensedRecord::Shampoo,  "ShampooDrop", 0.2f, 0.4f,  6, 7, NextTarget::HintThenArea,   AfterLast::TapAndHold};
constexpr DispenserKind kAntilice{"AntiliceCleaning", DispensedRecord::Antilice, "ShampooDrop", 0.2f, 0.4f,  6, 7, NextTarget::HintThenArea,   AfterLast::TapAndHoldAgain};
constexpr DispenserKind kCream   {"CreamScript",      DispensedRecord::Cream,    "Cream",       0.5f, 0.55f, 4, 4, NextTarget::ObjectAreaHint, AfterLast::Brush};
// clang-format on

template <class M>
auto* recordOf(M& m, DispensedRecord r) {
    // Has to be a compile-time branch, because the girl's manager has no _cream member to name.
    // All the returns must also deduce to one pointer type, which is why the nulls are cast to the
    // type of &_shampoo.
    if constexpr (isBoy<M>) {
        switch (r) {
            case DispensedRecord::Shampoo:
                return &m._shampoo;
            case DispensedRecord::Antilice:
                return &m._antilice_Shampoo;
            case DispensedRecord::Cream:
                return &m._cream;
        }
        return static_cast<decltype(&m._shampoo)>(nullptr);
    } else {
        // The girl has no cream tube.
        switch (r) {
            case DispensedRecord::Shampoo:
                return &m._shampoo;
            case DispensedRecord::Antilice:
                return &m._antilice_Shampoo;
            case DispensedRecord::Cream:
                break;
        }
        return static_cast<decltype(&m._shampoo)>(nullptr);
    }
}

// Supplies the list names used in messages; it must match the member picked by recordOf, or a
// report would point at the wrong list.
const char* recordName(DispensedRecord r) {
    switch (r) {
        case DispensedRecord::Shampoo:
            return "_shampoo";
        case DispensedRecord::Antilice:
            return "_antilice_Shampoo";
        case DispensedRecord::Cream:
            return "_cream";
    }
    return "?";
}

}  // namespace

const DispenserKind& ShampooCleaning::kind() const {
    return kShampoo;
}
const DispenserKind& AntiliceCleaning::kind() const {
    return kAntilice;
}
const DispenserKind& CreamScript::kind() const {
    return kCream;
}

const eng::Ref<Girl_Customer_Manager>& Dispenser::girl() const {
    // Static because the function returns a reference, which must outlive the call.
    static const eng::Ref<Girl_Customer_Manager> none;
    return none;
}

void Dispenser::Start() {
    _drag = gameObject().get<MyDragScript>();
}

void Dispenser::OnTriggerEnter2D(const eng::Contact& c) {
    if (done_ || !c.compareTag(kind().targetTag)) return;
    // The lambda is generic, so dispense is built for each manager type and recordOf can settle
    // the member names at compile time.
    serve(cm, girl(), [&](auto& m) { dispense(m, c.gameObject); });
}

template <class M>
void Dispenser::dispense(M& m, eng::GameObject& target) {
    const DispenserKind& k = kind();
    auto* rec = recordOf(m, k.record);
    if (!rec) {
        report(gameObject(), k.name, "this manager has no record for it, contact ignored");
        return;
    }
    auto* spot = target.get<Shampoo_Bottel_Pos>();
    auto* at = spot ? spot->sb_Pos.get() : nullptr;
    // Everything that can reject the contact is tested before the first change, so an ignored
    // contact leaves the hint, the target's box and the drag as they were.
    if (!at || !target.get<eng::Picture>()) {
        report(gameObject(), k.name,
               "target '" + target.path() + "' has no sb_Pos or no picture, contact ignored");
        return;
    }
    const std::string hints = std::string(recordName(k.record)) + ".indicator";
    setEntryActive(rec->indicator, dropIndex, false, hints, gameObject(), k.name);
    // With its box off, the target cannot set off a second glide while this one runs.
    setBox(&target, false, k.name);
    if (auto* drag = _drag.get()) {
        drag->isShadow = false;
        drag->Position = OnUpPosition::CurrentPosition;
        drag->setEnabled(false);  // the player loses hold of the dispenser
    } else {
        report(gameObject(), k.name, "_drag is not set, the dispenser stays in the player's hand");
    }
    // Held as a Ref and looked up again on completion, because the target may be gone by the time
    // the glide ends; the sequence then stops without calling arrived.
    eng::Ref<eng::GameObject> targetRef(target);
    eng::tweens(world())
        .move(gameObject(), at->transform().position(), k.glide)
        .setEase(eng::Ease::Linear)
        .setOnComplete(bind([this, targetRef] {
            if (auto* t = targetRef.get()) arrived(*t);
        }));
}

void Dispenser::arrived(eng::GameObject& target) {
    const DispenserKind& k = kind();
    oneShot(world(), kDispenseSound);
    if (auto* stream = drop_Anim.get()) stream->gameObject().SetActive(true);
    if (auto* cap = cap_Anim.get()) restart(&cap->gameObject(), "Push");
    auto* drop = target.get<eng::Picture>();
    if (!drop) return;
    // The player waits for glide, delay and fade together: 0.2 + 0.05 + 0.4 = 0.65 s for the
    // shampoo, 0.5 + 0.05 + 0.55 = 1.1 s for the cream. The manager is not captured but found
    // again through serve when the fade ends.
    eng::tweens(world())
        .fade(*drop, 1.0f, k.fadeIn)
        .setDelay(kDropDelay)
        .setEase(eng::Ease::Linear)
        .setOnComplete(bind([this] { serve(cm, girl(), [&](auto& m) { dropped(m); }); }));
}

template <class M>
void Dispenser::dropped(M& m) {
    const DispenserKind& k = kind();
    auto* rec = recordOf(m, k.record);
    if (!rec) return;
    // The shampoo's last index is 6 for the boy and 7 for the girl, so at dropIndex 6 the boy is
    // finished while the girl gets one more drop.
    const int last = isBoy<M> ? k.lastBoy : k.lastGirl;
    if (dropIndex >= last) {
        lastDrop(m);
        return;
    }
    if (auto* drag = _drag.get()) drag->setEnabled(true);
    // Raised before the lookups below, which want the next item and hint; dispense has already
    // switched off the hint at the old index.
    ++dropIndex;
    const std::string items = std::string(recordName(k.record)) + ".removeable_Items";
    const std::string hints = std::string(recordName(k.record)) + ".indicator";
    auto* next = entry(rec->removeable_Items, dropIndex, items, gameObject(), k.name);
    if (k.next == NextTarget::ObjectAreaHint) {
        // The cream's next item is switched on here before its box and hint. The other branch only
        // enables the box, so those items must already be active.
        if (next) next->SetActive(true);
        setBox(next, true, k.name);
        setEntryActive(rec->indicator, dropIndex, true, hints, gameObject(), k.name);
    } else {
        setEntryActive(rec->indicator, dropIndex, true, hints, gameObject(), k.name);
        setBox(next, true, k.name);
    }
}

template <class M>
void Dispenser::lastDrop(M& m) {
    const DispenserKind& k = kind();
    // From here on OnTriggerEnter2D ignores every contact, so the ending cannot run twice.
    done_ = true;
    if (k.after == AfterLast::Brush) {
        // The girl's version must compile without these members. It does not get this far with the
        // cream, since recordOf gives her null and dropped returns first.
        if constexpr (isBoy<M>) {
            // dispense turned the boxes of the served dabs off one by one; the brush stage starts
            // with all of them on again.
            for (auto& dab : m._cream.removeable_Items) setBox(dab.get(), true, k.name);
            if (auto* brush = m.brush_For_Cream.get()) {
                brush->SetActive(true);
                restart(brush, "In");
            } else {
                report(gameObject(), k.name, "brush_For_Cream is not set, step skipped");
            }
        }
    } else {
        setActive(m.emptybar, true, "emptybar", gameObject(), k.name);
        // The bar is emptied as it appears, so no fill from an earlier use shows.
        if (auto* bar = m.fillbar.get()) bar->fillAmount = 0.0f;
        setActive(m.hand_Anim, true, "hand_Anim", gameObject(), k.name);
        setActive(m.tapToPlay, true, "tapToPlay", gameObject(), k.name);
        if (auto* txt = m.tapAndHoldTxt.get()) txt->gameObject().SetActive(true);
        if (k.after == AfterLast::TapAndHoldAgain) {
            // The antilice ending sets isfirst on the tap area again, then plays the "firstMove"
            // preset on the first two tool table panels.
            if (auto* tap = tapAreaToRearm())
                tap->isfirst = true;
            else
                report(gameObject(), k.name, "ttp is not set, step skipped");
            for (int panel : {0, 1})
                if (auto* p = entry(m.tool_Table, panel, "tool_Table", gameObject(), k.name))
                    eng::playPreset(*p, "firstMove");
        }
    }
    // Shared by both endings. dropped returned before its setEnabled(true), so this class has not
    // enabled the drag again since dispense switched it off.
    if (auto* drag = _drag.get()) drag->Drag_off(false);
}

void Dispenser::check(eng::SceneCheck& check) const {
    // One manager is enough, so the check fails only when both are missing.
    if (!cm && !girl()) check.fail("cm", "neither manager is set");
    check.require("cap_Anim", cap_Anim);
    check.require("drop_Anim", drop_Anim);
}

}  // namespace game
