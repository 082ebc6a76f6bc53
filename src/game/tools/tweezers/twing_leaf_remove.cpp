/*
 * Handles tweezers touching a removable item and a louse being pulled onto its holder. A pick runs
 * from the contact through two tweens to gripped(), which starts the manager's Twing_Leaf_Active;
 * that routine raises the record's Index, so until then Index still names the touched item. The
 * tweezers are left with drag and box off, and the bin's return step switches them on again.
 */
#include "game/tools/tweezers/twing_leaf_remove.h"

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_system.h"
#include "game/shell/sound_index.h"
#include "game/tools/fade/served_manager.h"
#include "game/tools/fade/tool_contact.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/tweezers/tweezers_side.h"

namespace game {

using namespace tools;

namespace {
constexpr float kSnap = 0.2f;
constexpr int kGarbageSound = sound::kTwigGarbage;
constexpr float kLiceMove = 2.0f;
constexpr float kLiceTurn = 1.0f;
}  // namespace

void Twing_Leaf_Remove::Awake() {
    expose("Sound_Garbage", [this] { Sound_Garbage(); });
}

void Twing_Leaf_Remove::OnTriggerEnter2D(const eng::Contact& c) {
    if (!c.compareTag("Twizzer")) return;
    serve(cm, gcm, [&](auto& m) {
        auto& twig = twigRecord(m);
        // This part also runs for a dandruff pick. With seven twig items all picked, Index is 7,
        // the test fails and no hint past the end is asked for.
        if (twig.Index < static_cast<int>(twig.removeable_Items.size()))
            setEntryActive(twig.indicator, twig.Index, false, twigRecordName(m) + ".indicator",
                           gameObject(), "Twing_Leaf_Remove");
        if (inDandruffTask(m))
            setEntryActive(m.dandruff_Remove.indicator, m.dandruff_Remove.Index, false,
                           "dandruff_Remove.indicator", gameObject(), "Twing_Leaf_Remove");
    });
    setBox(&gameObject(), false, "Twing_Leaf_Remove");  // it cannot be picked twice
    eng::GameObject& tweezers = c.gameObject;
    if (auto* drag = dragOf(tweezers, "Twing_Leaf_Remove")) {
        drag->setEnabled(false);
        drag->isShadow = false;
    }
    setBox(&tweezers, false, "Twing_Leaf_Remove");
    auto* grip = twizzer_Pos.get();
    if (!grip) {
        report(gameObject(), "Twing_Leaf_Remove", "twizzer_Pos is not set, the pick stops here");
        return;
    }
    // The callbacks hold the tweezers by reference and look them up at each stage; if they are
    // gone, the pick ends there and Index stays as it was.
    eng::Ref<eng::GameObject> tw(tweezers);
    const float turn = grip->transform().rotationZ();
    eng::tweens(world())
        .move(tweezers, grip->transform().position(), kSnap)
        .setEase(eng::Ease::Linear)
        .setOnComplete(bind([this, tw, turn] {
            auto* t = tw.get();
            if (!t) return;
            eng::tweens(world())
                .rotate(*t, turn, kSnap)
                .setEase(eng::Ease::Linear)
                .setOnComplete(bind([this, tw] {
                    if (auto* t2 = tw.get()) gripped(*t2);
                }));
        }));
}

void Twing_Leaf_Remove::gripped(eng::GameObject& tweezers) {
    // Only the children are hidden, not the tweezers object itself, because the bin later moves
    // that same object back and shows its children again.
    for (auto* child : tweezers.children()) child->SetActive(false);
    if (auto* grip = twizzer_Pos.get()) grip->SetActive(true);
    if (auto* anim = _Anim.get()) {
        anim->setEnabled(true);
        // Replays whatever state the animator is in, so the items' animation states need not share
        // a name.
        anim->Play(anim->currentStateName(), 0);
    }
    eng::Ref<eng::GameObject> tw(tweezers);
    serve(cm, gcm, [&](auto& m) { StartCoroutine(m.Twing_Leaf_Active(tw), "Twing_Leaf_Active"); });
}

void Twing_Leaf_Remove::Sound_Garbage() {
    oneShot(world(), kGarbageSound);
}

void Twing_Leaf_Remove::check(eng::SceneCheck& check) const {
    // One of the two managers is enough; only when both are unset does the check fail, under the
    // name cm.
    if (!cm && !gcm) check.fail("cm", "neither manager is set");
    check.require("_Anim", _Anim);
    check.require("twizzer_Pos", twizzer_Pos);
}

void LiceScript::OnTriggerEnter2D(const eng::Contact&) {
    // The tag tested is this object's own, not that of the thing touching it.
    if (!gameObject().compareTag("Lice")) return;
    auto* holder = lice_Pos.get();
    if (!holder) {
        report(gameObject(), "LiceScript", "lice_Pos is not set, the louse stays");
        return;
    }
    auto& tw = eng::tweens(world());
    tw.stop(gameObject());  // a new pull replaces the one under way
    gameObject().setParent(holder, /*keepWorld=*/true);
    // Both tweens run side by side: after 1 s the louse has its final angle and, the move being
    // linear over 2 s, is half way there.
    tw.move(gameObject(), holder->transform().position(), kLiceMove).setEase(eng::Ease::Linear);
    tw.rotate(gameObject(), holder->transform().rotationZ(), kLiceTurn).setEase(eng::Ease::Linear);
}

void LiceScript::check(eng::SceneCheck& check) const {
    check.require("lice_Pos", lice_Pos);
}

}  // namespace game
