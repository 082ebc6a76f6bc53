/*
 * Runs the razor cut's treatment from trigger contacts. The razor fades the cut in; the cream tube
 * is taken from the player, moved and turned into place by chained tweens, and followed by the
 * RashCream coroutine, which shows the spread cream and then hands out the cotton. The cotton
 * fades the cut and the cream as two separate fades that pause when it leaves. Each finished wipe
 * sets its own slot in the manager's rashRemove and calls RashRemove.
 */
#include <string>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"
#include "game/shell/sound_index.h"
#include "game/tools/fade/contact_fade.h"
#include "game/tools/fade/tool_contact.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/pimple/pimple_remove.h"
#include "game/treatment/customer_manager.h"

namespace game {

using namespace tools;

namespace {

constexpr float kCutFadeIn = 1.0f;
constexpr float kWipe = 3.0f;
constexpr float kTubeMove = 0.3f;
constexpr float kTubeTurn = 65.5f;  // degrees, the tube pressed onto the cut
constexpr double kCreamWait = 4.0;
constexpr float kCreamSpread = 0.5f;
constexpr int kRazorSound = sound::kToolRazor;
constexpr int kCottonSound = sound::kToolTowel;
constexpr int kTubeSound = sound::kRashCream;
constexpr const char* kWho = "InjuryRemove";

}  // namespace

eng::Picture* InjuryRemove::spreadCream() const {
    // Null when the child or its picture is missing, so callers test the result.
    return pictureOn(childOf(rash_Cream_Pos.get(), 2, kWho), kWho);
}

void InjuryRemove::OnTriggerEnter2D(const eng::Contact& c) {
    // The razor and cotton steps depend on this object's own name, while the tube is recognised by
    // the tag of the other object. Renaming the cut would therefore stop razor and cotton but not
    // the tube.
    const bool onCut = gameObject().name() == "Injury";
    auto* own = gameObject().get<eng::Picture>();
    if (onCut && c.name() == "Razor") {
        toolSound(world(), kRazorSound, true);
        if (auto* m = cm.get()) {
            if (auto* lips = m->lips.get(); lips && m->lips_SP.size() > 1)
                lips->sprite = m->lips_SP[1];
            else
                report(gameObject(), kWho, "lips or lips_SP[1] is not set, step skipped");
        }
        if (own) FadeInInjury(*own, gameObject());
    }
    if (c.compareTag("Injury")) applyTube(c.gameObject);
    if (onCut && c.name() == "Cotton") {
        toolSound(world(), kCottonSound, true);
        // Two fades of 3 s run side by side, each with its own flag, so one can still run when the
        // other is done or its picture is missing.
        if (own) FadeOutInjury(*own, gameObject());
        if (auto* cream = spreadCream()) FadeRashLayer(*cream, gameObject());
    }
}

void InjuryRemove::OnTriggerExit2D(const eng::Contact& c) {
    // Only the cotton's exit pauses anything; taking the razor away leaves its fade-in running.
    if (gameObject().name() != "Injury" || c.name() != "Cotton") return;
    toolSound(world(), kCottonSound, false);
    if (auto* own = gameObject().get<eng::Picture>()) pauseFade(*this, *own);
    if (auto* cream = spreadCream()) pauseFade(*this, *cream);
}

void InjuryRemove::FadeInInjury(eng::Picture& mask, eng::GameObject&) {
    // The cut stays: nothing pauses this fade.
    fadeOrResume(*this, isFirst1, mask, 1.0f, kCutFadeIn, [] {});
}

void InjuryRemove::FadeOutInjury(eng::Picture& mask, eng::GameObject&) {
    fadeOrResume(*this, isFirst2, mask, 0.0f, kWipe, [this] {
        isFirst2 = true;
        if (auto* m = cm.get()) {
            // Slot 1 stands for the cut and slot 0 for the cream. RashRemove is called after
            // either wipe, so at the first call the other slot may still be unset.
            m->rashRemove[1] = true;
            m->RashRemove();
        }
    });
}

void InjuryRemove::FadeRashLayer(eng::Picture& mask, eng::GameObject&) {
    fadeOrResume(*this, isFirst3, mask, 0.0f, kWipe, [this] {
        isFirst3 = true;
        toolSound(world(), kCottonSound, false);
        if (auto* m = cm.get()) {
            m->rashRemove[0] = true;
            m->RashRemove();
        }
    });
}

void InjuryRemove::applyTube(eng::GameObject& tube) {
    if (auto* hint = childOf(&gameObject(), 1, kWho)) hint->SetActive(false);
    setBox(&tube, false, kWho);
    // Must come before the move below: disabling the drag component stops the tweens on its
    // object, which also ends a return flight still under way.
    if (auto* drag = dragOf(tube, kWho)) drag->setEnabled(false);
    auto* place = rash_Cream_Pos.get();
    if (!place) {
        report(gameObject(), kWho, "rash_Cream_Pos is not set, the tube stays");
        return;
    }
    // Held as a reference because the tube may be destroyed during the tweens; each step looks it
    // up again.
    eng::Ref<eng::GameObject> tubeRef(tube);
    eng::tweens(world())
        .move(tube, place->transform().position(), kTubeMove)
        .setEase(eng::Ease::Linear)
        .setOnComplete(bind([this, tubeRef] {
            auto* t = tubeRef.get();
            if (!t) return;
            // Started from the move's completion, so the tube arrives first and turns afterwards:
            // 0.3 s and 0.3 s, which puts the cream 0.6 s after contact.
            eng::tweens(world())
                .rotate(*t, kTubeTurn, kTubeMove)
                .setEase(eng::Ease::Linear)
                .setOnComplete(bind([this, tubeRef] {
                    oneShot(world(), kTubeSound);
                    // Child 0 of the tube itself, not child 0 of rash_Cream_Pos, which RashCream
                    // fades later.
                    if (auto* nozzle = pictureOn(childOf(tubeRef.get(), 0, kWho), kWho))
                        nozzle->setEnabled(false);
                    if (auto* blob = childOf(rash_Cream_Pos.get(), 1, kWho)) {
                        blob->SetActive(true);
                        restart(blob, "Scale");
                    }
                    StartCoroutine(RashCream(), "RashCream");
                }));
        }));
}

eng::Routine InjuryRemove::RashCream() {
    // With the 0.6 s for the tube before it and the 0.5 s spread after it, the cotton appears
    // about 5.1 s after the tube's contact.
    co_await eng::WaitForSeconds{kCreamWait};
    auto& tw = eng::tweens(world());
    if (auto* onNozzle = pictureOn(childOf(rash_Cream_Pos.get(), 0, kWho), kWho))
        tw.fade(*onNozzle, 0.0f, kCreamSpread).setEase(eng::Ease::Linear);
    // The blob the tube pressed out is worked into the spread cream with it (left shown, it
    // stayed on his cheek after the cotton had wiped the spread cream away).
    if (auto* blob = pictureOn(childOf(rash_Cream_Pos.get(), 1, kWho), kWho))
        tw.fade(*blob, 0.0f, kCreamSpread).setEase(eng::Ease::Linear);
    auto* spread = spreadCream();
    if (!spread) co_return;
    // The cotton is handed out from this completion, so the player cannot start wiping the cream
    // while it is still fading in.
    tw.fade(*spread, 1.0f, kCreamSpread).setEase(eng::Ease::Linear).setOnComplete(bind([this] {
        auto* m = cm.get();
        if (!m) return;
        auto* pad = m->cotton.get();
        if (!pad) {
            report(gameObject(), kWho, "cotton is not set, step skipped");
            return;
        }
        pad->SetActive(true);
        restart(pad, "In");
        if (auto* drag = dragOf(*pad, kWho)) drag->setEnabled(true);
    }));
}

void InjuryRemove::check(eng::SceneCheck& check) const {
    check.require("cm", cm);
    check.require("rash_Cream_Pos", rash_Cream_Pos);
    // Three children cover the indices 0 to 2 used above.
    check.requireChildren("rash_Cream_Pos", rash_Cream_Pos, 3);
}

}  // namespace game
