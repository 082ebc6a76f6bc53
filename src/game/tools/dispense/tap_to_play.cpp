/*
 * Turns a press on the tap area into progress that runs only while the finger is down. A press
 * starts or resumes the manager's fill bar and sets the layer animation going; a release pauses
 * both, so separate holds add up. The end does not depend on the bar: an event of the hand's
 * animation calls AnimComplete, which clears the scene and moves the manager to its next tool.
 */
#include "game/tools/dispense/tap_to_play.h"

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"
#include "game/shell/sound_index.h"
#include "game/tools/fade/served_manager.h"
#include "game/tools/fade/tool_contact.h"

namespace game {

using namespace tools;

namespace {

constexpr float kHoldSeconds = 8.0f;
constexpr int kRubbingSound = sound::kShampoo;

// Enabling goes with the speed because AnimComplete disables its animator. Stopping only sets the
// speed to 0, so the pose stays and the next press goes on from it.
void runAnim(const eng::Ref<eng::Animator>& anim, bool on) {
    auto* a = anim.get();
    if (!a) return;
    if (on) {
        a->setEnabled(true);
        a->speed = 1;
    } else {
        a->speed = 0;  // freezes where it stands
    }
}

void showText(const eng::Ref<eng::Text>& text, bool on) {
    if (auto* t = text.get()) t->gameObject().SetActive(on);
}

}  // namespace

// --- TapToPlay

void TapToPlay::OnPointerDown(const eng::PointerEventData&) {
    serve(cm, gcm, [&](auto& m) {
        auto* bar = m.fillbar.get();
        if (!bar) {
            // The return leaves only the lambda: the event, the animation and the hint below still
            // run. isfirst stays set, so a later press tries again.
            report(gameObject(), "TapToPlay", "fillbar is not set, step skipped");
            return;
        }
        auto& tw = eng::tweens(world());
        if (isfirst) {
            isfirst = false;
            // A bar left paused by an earlier work-in must not run alongside the new one.
            tw.stop(*bar);
            // Linear, so holds simply add up: a bar starting at 0 stands at 0.25 after 2 s, waits
            // there while released, and needs 6 s more.
            tw.fill(*bar, 1.0f, kHoldSeconds).setEase(eng::Ease::Linear);
        } else {
            tw.resume(*bar);
        }
    });
    MouseDown.Invoke();
    runAnim(shampoo_Layer_Anim, true);
    showText(tapAndHoldTxt, false);
}

void TapToPlay::OnPointerUp(const eng::PointerEventData&) {
    serve(cm, gcm, [&](auto& m) {
        if (auto* bar = m.fillbar.get()) eng::tweens(world()).pause(*bar);
    });
    MouseUp.Invoke();
    runAnim(shampoo_Layer_Anim, false);
    showText(tapAndHoldTxt, true);
}

void TapToPlay::check(eng::SceneCheck& check) const {
    // Either manager is enough, so neither field can be required on its own.
    if (!cm && !gcm) check.fail("cm", "neither manager is set");
    check.require("shampoo_Layer_Anim", shampoo_Layer_Anim);
    check.require("tapAndHoldTxt", tapAndHoldTxt);
}

// --- TapToPlayAntilice

void TapToPlayAntilice::OnPointerDown(const eng::PointerEventData&) {
    MouseDown.Invoke();
    runAnim(antilice_Shampoo_Layer_Anim, true);
}

void TapToPlayAntilice::OnPointerUp(const eng::PointerEventData&) {
    MouseUp.Invoke();
    runAnim(antilice_Shampoo_Layer_Anim, false);
}

void TapToPlayAntilice::check(eng::SceneCheck& check) const {
    check.require("antilice_Shampoo_Layer_Anim", antilice_Shampoo_Layer_Anim);
}

// --- HandAnimComplete

void HandAnimComplete::Awake() {
    expose("AnimComplete", [this] { AnimComplete(); });
    expose("Shampoo_Sound", [this] { Shampoo_Sound(); });
}

// Hides the hand and tap area and empties the bar before Next_Tool_Active, so the next tool starts
// from a cleared scene. The bar's fill is not tested here.
void HandAnimComplete::AnimComplete() {
    serve(cm, gcm, [&](auto& m) {
        using M = std::remove_reference_t<decltype(m)>;
        setActive(m.hand_Anim, false, "hand_Anim", gameObject(), "HandAnimComplete");
        setActive(m.tapToPlay, false, "tapToPlay", gameObject(), "HandAnimComplete");
        if (auto* anim = shampoo_Layer_Anim.get()) {
            anim->setEnabled(false);
            anim->Play(isBoy<M> ? "HandAnimForShampoo" : "HandAnimForFoam", 0);
        }
        if (auto* bar = m.fillbar.get()) bar->fillAmount = 0.0f;
        m.Next_Tool_Active();
    });
}

void HandAnimComplete::Shampoo_Sound() {
    oneShot(world(), kRubbingSound);
}

void HandAnimComplete::check(eng::SceneCheck& check) const {
    if (!cm && !gcm) check.fail("cm", "neither manager is set");
    check.require("shampoo_Layer_Anim", shampoo_Layer_Anim);
}

}  // namespace game
