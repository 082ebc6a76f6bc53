/*
 * Turns contacts between a tool and a picture on the customer into timed fades, and reports each
 * finished one to the manager. An enter handler filters by tag or tool name, starts the sound and
 * passes the picture to a fade method; the exit handler usually pauses that fade. On completion
 * the manager's count goes up before its handler is called, so the handler finds this layer
 * already counted. Objects needed at that moment are held as Refs and looked up again, since they
 * may have gone during the fade. Combing works without a tween: it moves the alpha by one step per
 * contact.
 */
#include "game/tools/fade/fade_layers.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tween_preset.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"
#include "game/shell/sound_index.h"
#include "game/tools/fade/contact_fade.h"
#include "game/tools/fade/served_manager.h"
#include "game/tools/fade/tool_contact.h"
#include "game/tools/my_drag_script.h"

namespace game {

using namespace tools;

namespace {

// Fade lengths in seconds. For layers that pause when the tool leaves, this is the total contact
// time; the mask and cream fades run on once touched.
constexpr float kWebFade = 3.0f;
constexpr float kFoamFade = 3.0f;
constexpr float kWaterDropFade = 1.0f;
constexpr float kDustFade = 12.0f;
constexpr float kDryHairFade = 8.0f;
constexpr float kMaskFade = 5.0f;
constexpr float kCreamFade = 0.5f;
// Must stay shorter than kMaskFade: the end of the glide switches the mist and sound on, and the
// end of the fade switches them off.
constexpr float kSprayGlide = 0.2f;
constexpr float kCombStep = 0.1f;
// From an empty bar, 35 steps of the boy's amount reach the end (35 x 0.0286 = 1.001); the girl's
// amount is half of it and needs 70.
constexpr float kBoyFoamFill = 0.0286f;
constexpr float kGirlFoamFill = 0.0143f;
constexpr float kWaterDropFill = 0.1f;
// Webs whose hint comes back when the cleaner leaves: the boy has three webs, the girl two.
constexpr int kBoyWebHints = 3;
constexpr int kGirlWebHints = 2;

// A missing bar is reported but does not stop the caller, so the layer is still counted and handed
// to the manager.
template <class M>
void addFill(M& m, float amount, std::string_view who) {
    if (auto* bar = m.fillbar.get())
        bar->fillAmount += amount;
    else
        report(m.gameObject(), who, "fillbar is not set, step skipped");
}

// White, with the alpha moved by `delta` (not clamped: the tests of the comb and the
// styling rely on the exact float steps).
void whiten(eng::Picture& pic, float delta) {
    const float a = pic.color.a + delta;
    pic.color = eng::Color{1, 1, 1, a};
}

// Returns null, after a report, for an index past the end or an empty entry; callers must test the
// result. The range is tested first, so a short list is never read beyond its end.
eng::Picture* hairPicture(const std::vector<eng::Ref<eng::Picture>>& hair, std::size_t i,
                          const eng::GameObject& where, std::string_view who) {
    if (i >= hair.size() || !hair[i]) {
        report(where, who, indexed("hair", static_cast<int>(i)) + " is not set, step skipped");
        return nullptr;
    }
    return hair[i].get();
}

// The picture on the layer's own object. Callers treat null as "no fade" and carry on.
eng::Picture* ownPicture(const eng::Component& c) {
    return pictureOn(&c.gameObject(), c.typeName());
}

}  // namespace

// --- WebClean

void WebClean::OnTriggerEnter2D(const eng::Contact& c) {
    // This and keepWhereLetGo come before the tag test, so they also happen when this object is
    // not tagged "Web". Index counts the webs already cleaned and so selects the current hint.
    serve(cm, gcm, [&](auto& m) {
        setEntryActive(m.web_Cleaner.indicator, m.web_Cleaner.Index, false, "web_Cleaner.indicator",
                       gameObject(), "WebClean");
    });
    keepWhereLetGo(c.gameObject, "WebClean");
    if (!gameObject().compareTag("Web")) return;
    toolSound(world(), sound::kToolWebCleaner, true);
    if (auto* pic = ownPicture(*this)) FadeWeb(*pic, gameObject());
}

void WebClean::OnTriggerExit2D(const eng::Contact&) {
    serve(cm, gcm, [&](auto& m) {
        const int hints =
            isBoy<std::remove_reference_t<decltype(m)>> ? kBoyWebHints : kGirlWebHints;
        // Index has already moved on if the web was finished during this contact, so the hint
        // shown is the next one's. For the boy, Index 0 to 2 shows a hint; at 3, after his last
        // web, nothing comes back.
        if (m.web_Cleaner.Index < hints)
            setEntryActive(m.web_Cleaner.indicator, m.web_Cleaner.Index, true,
                           "web_Cleaner.indicator", gameObject(), "WebClean");
    });
    if (!gameObject().compareTag("Web")) return;
    toolSound(world(), sound::kToolWebCleaner, false);
    if (auto* pic = ownPicture(*this)) pauseFade(*this, *pic);
}

void WebClean::FadeWeb(eng::Picture& mask, eng::GameObject& obj) {
    eng::Ref<eng::Picture> maskRef(mask);
    eng::Ref<eng::GameObject> objRef(obj);
    fadeOrResume(*this, isFirst, mask, 0.0f, kWebFade, [this, maskRef, objRef] {
        // Set again so that a later contact starts a new fade instead of resuming a finished one.
        isFirst = true;
        if (auto* m = maskRef.get())
            if (auto* burst = childOf(&m->gameObject(), 0, "WebClean"))
                if (auto* ps = burst->get<eng::ParticleSystem>()) ps->Play();
        oneShot(world(), sound::kBinDrop);
        toolSound(world(), sound::kToolWebCleaner, false);
        auto* layer = objRef.get();
        // Without the layer object there is nothing to hand to WebRemove, so the web is not
        // counted either; the burst and sounds above do not depend on it.
        if (!layer) return;
        serve(cm, gcm, [&](auto& m) {
            m.web_Cleaner.Index += 1;
            m.WebRemove(*layer);
        });
    });
}

void WebClean::check(eng::SceneCheck& check) const {
    if (!cm && !gcm) check.fail("cm", "neither manager is set");
}

// --- WashHair

void WashHair::OnTriggerEnter2D(const eng::Contact& c) {
    if (!gameObject().compareTag("Foam") || c.name() != "Shower") return;
    keepWhereLetGo(c.gameObject, "WashHair");
    if (auto* pic = ownPicture(*this)) FadeShampooLayer(*pic, gameObject());
}

void WashHair::OnTriggerExit2D(const eng::Contact& c) {
    // The same filter as on entry, so another object leaving the foam does not pause the shower's
    // fade.
    if (!gameObject().compareTag("Foam") || c.name() != "Shower") return;
    if (auto* pic = ownPicture(*this)) pauseFade(*this, *pic);
}

void WashHair::FadeShampooLayer(eng::Picture& mask, eng::GameObject& obj) {
    eng::Ref<eng::GameObject> objRef(obj);
    fadeOrResume(*this, isFirst, mask, 0.0f, kFoamFade, [this, objRef] {
        isFirst = true;
        auto* layer = objRef.get();
        if (!layer) return;
        serve(cm, gcm, [&](auto& m) {
            // The bar and the count are both updated before FoamRemove runs, so it sees the values
            // that include this layer.
            addFill(m, isBoy<std::remove_reference_t<decltype(m)>> ? kBoyFoamFill : kGirlFoamFill,
                    "WashHair");
            m._shower.Index += 1;
            m.FoamRemove(*layer);
        });
    });
}

void WashHair::check(eng::SceneCheck& check) const {
    if (!cm && !gcm) check.fail("cm", "neither manager is set");
}

// --- WaterClean

void WaterClean::OnTriggerEnter2D(const eng::Contact& c) {
    if (!gameObject().compareTag("WaterDrop")) return;
    if (c.name() == "Towel") {
        keepWhereLetGo(c.gameObject, "WaterClean", /*clearShadow=*/false);
        toolSound(world(), sound::kToolTowel, true);
    } else if (c.name() != "Hair_Dryer") {
        return;
    }
    // Towel and dryer share one picture and one isFirst, so either can finish what the other
    // began: 0.4 s under the towel leaves 0.6 s for the dryer.
    if (auto* pic = ownPicture(*this)) FadeWaterDrop(*pic, gameObject(), c);
}

void WaterClean::OnTriggerExit2D(const eng::Contact& c) {
    if (!gameObject().compareTag("WaterDrop")) return;
    if (c.name() == "Towel")
        toolSound(world(), sound::kToolTowel, false);
    else if (c.name() != "Hair_Dryer")
        return;
    if (auto* pic = ownPicture(*this)) pauseFade(*this, *pic);
}

void WaterClean::FadeWaterDrop(eng::Picture& mask, eng::GameObject& obj, const eng::Contact&) {
    eng::Ref<eng::GameObject> objRef(obj);
    fadeOrResume(*this, isFirst, mask, 0.0f, kWaterDropFade, [this, objRef] {
        isFirst = true;
        auto* drop = objRef.get();
        if (!drop) return;
        serve(cm, gcm, [&](auto& m) {
            addFill(m, kWaterDropFill, "WaterClean");
            m._towel.Index += 1;
            m.WaterClean(*drop);
        });
    });
}

void WaterClean::check(eng::SceneCheck& check) const {
    if (!cm && !gcm) check.fail("cm", "neither manager is set");
}

// --- DustClean

namespace {

// The two managers keep the water particles in different places; the choice is made at compile
// time because neither type needs to have the other's member.
template <class M>
eng::ParticleSystem* showerWater(M& m) {
    if constexpr (isBoy<M>)
        return m._shower.tool_P.get();
    else
        return m.shower_P.get();
}

}  // namespace

void DustClean::OnTriggerEnter2D(const eng::Contact& c) {
    if (!gameObject().compareTag("Dust")) return;
    if (c.name() == "Shower") {
        toolSound(world(), sound::kToolShower, true);
        serve(cm, gcm, [&](auto& m) {
            if (auto* ps = showerWater(m)) ps->Play();
        });
        if (auto* pic = ownPicture(*this)) FadeShampooLayer(*pic, gameObject());
    } else if (c.name() == "Comb") {
        toolSound(world(), sound::kToolComb, true);
        // A stroke is made on entry only, so resting the comb here adds nothing; it has to leave
        // and touch again.
        HairComb();
    } else if (c.name() == "Hair_Dryer") {
        toolSound(world(), sound::kToolHairDryer, true);
    }
}

void DustClean::OnTriggerExit2D(const eng::Contact& c) {
    if (!gameObject().compareTag("Dust")) return;
    if (c.name() == "Shower") {
        toolSound(world(), sound::kToolShower, false);
        serve(cm, gcm, [&](auto& m) {
            if (auto* ps = showerWater(m)) ps->Stop();
        });
        auto& tw = eng::tweens(world());
        // The dust and the boy's hair must pause together, as they resume together in
        // FadeShampooLayer; otherwise the hair would go on changing with no water on it.
        if (auto* pic = ownPicture(*this)) tw.pause(*pic);
        if (auto* m = cm.get())
            for (auto& h : m->hair)
                if (auto* pic = h.get()) tw.pause(*pic);
    } else if (c.name() == "Comb") {
        toolSound(world(), sound::kToolComb, false);
    } else if (c.name() == "Hair_Dryer") {
        toolSound(world(), sound::kToolHairDryer, false);
    }
}

// Does not use fadeOrResume because one isFirst governs up to three tweens here: the dust layer
// and, when cm is set, two hair pictures. All start on the first contact and are resumed as a
// group.
void DustClean::FadeShampooLayer(eng::Picture& mask, eng::GameObject& obj) {
    auto& tw = eng::tweens(world());
    if (!isFirst) {
        tw.resume(mask);
        if (auto* m = cm.get())
            for (auto& h : m->hair)
                if (auto* pic = h.get()) tw.resume(*pic);
        return;
    }
    isFirst = false;
    // The boy's hair changes with the dust: hair[0] fades out, hair[1] fades in.
    if (auto* m = cm.get()) {
        const float ends[2] = {0.0f, 1.0f};
        for (std::size_t i = 0; i < 2; ++i) {
            // A missing hair picture is skipped without stopping the rest: the dust still fades,
            // but that picture's checkProgress entry is not set here.
            auto* pic = hairPicture(m->hair, i, gameObject(), "DustClean");
            if (!pic) continue;
            tw.fade(*pic, ends[i], kDustFade)
                .setEase(eng::Ease::Linear)
                .setOnComplete(bind([this, i] {
                    isFirst = true;
                    if (auto* boy = cm.get()) boy->checkProgress[i] = true;
                }));
        }
    }
    eng::Ref<eng::GameObject> objRef(obj);
    // Only this completion calls FoamRemove; the hair fades just mark their own entries, so one
    // dust layer is handed over once and not three times.
    tw.fade(mask, 0.0f, kDustFade).setEase(eng::Ease::Linear).setOnComplete(bind([this, objRef] {
        isFirst = true;
        auto* layer = objRef.get();
        if (!layer) return;
        serveEach(cm, gcm, [&](auto& m) {
            m.checkProgress[2] = true;
            m.FoamRemove(*layer);
        });
    }));
}

void DustClean::HairComb() {
    serveEach(cm, gcm, [&](auto& m) {
        using M = std::remove_reference_t<decltype(m)>;
        bool done = false;
        if constexpr (isBoy<M>) {
            auto* in = hairPicture(m.hair, 0, gameObject(), "DustClean");
            auto* out = hairPicture(m.hair, 1, gameObject(), "DustClean");
            if (!in || !out) return;
            // Combing runs the shower's hair change backwards: hair[0], faded to 0 there, comes
            // back, and hair[1] goes. From alphas 0 and 1 this takes ten strokes of 0.1.
            whiten(*in, kCombStep);
            whiten(*out, -kCombStep);
            // Compared with >= and <= because the alphas are not clamped and float steps may end
            // slightly past 1 or 0.
            done = in->color.a >= 1.0f && out->color.a <= 0.0f;
        } else {
            // The girl has one picture to comb away: the one HairDryScript fades in to alpha 1.
            auto* dried = m.after_Dry_Hair.get();
            if (!dried) {
                report(gameObject(), "DustClean", "after_Dry_Hair is not set, step skipped");
                return;
            }
            whiten(*dried, -kCombStep);
            done = dried->color.a <= 0.0f;
        }
        if (!done) return;
        m.combing[0] = true;
        m.Comb_Complete();
        toolSound(world(), sound::kToolComb, false);
    });
}

void DustClean::check(eng::SceneCheck& check) const {
    if (!cm && !gcm) check.fail("cm", "neither manager is set");
}

// --- HairDryScript (the girl's hair)

void HairDryScript::OnTriggerEnter2D(const eng::Contact& c) {
    if (!gameObject().compareTag("Hair") || c.name() != "Hair_Dryer") return;
    toolSound(world(), sound::kToolHairDryer, true);
    if (auto* fx = childOf(&gameObject(), 0, "HairDryScript")) fx->SetActive(true);
    // The effect on child 0 shows even without a manager, but the picture to fade belongs to the
    // manager, so the fade needs gcm.
    if (gcm) FadeInDryHair();
}

void HairDryScript::OnTriggerExit2D(const eng::Contact& c) {
    if (!gameObject().compareTag("Hair") || c.name() != "Hair_Dryer") return;
    if (auto* fx = childOf(&gameObject(), 0, "HairDryScript")) fx->SetActive(false);
    if (auto* g = gcm.get())
        if (auto* dried = g->after_Dry_Hair.get()) pauseFade(*this, *dried);
}

void HairDryScript::FadeInDryHair() {
    auto* g = gcm.get();
    if (!g) return;
    auto* dried = g->after_Dry_Hair.get();
    if (!dried) {
        report(gameObject(), "HairDryScript", "after_Dry_Hair is not set, step skipped");
        return;
    }
    // isFirst stays clear after the drying: a later contact only resumes the finished fade.
    fadeOrResume(*this, isFirst, *dried, 1.0f, kDryHairFade,
                 [this] { toolSound(world(), sound::kToolHairDryer, false); });
}

void HairDryScript::check(eng::SceneCheck& check) const {
    check.require("gcm", gcm);
}

// --- RemoveMaskScript (the spray)

void RemoveMaskScript::OnTriggerEnter2D(const eng::Contact& c) {
    if (!gameObject().compareTag("FaceMask")) return;
    // The first contact is the only one: the patch switches its own area off.
    setBox(&gameObject(), false, "RemoveMaskScript");
    eng::GameObject& spray = c.gameObject;
    if (auto* drag = dragOf(spray, "RemoveMaskScript")) {
        drag->setEnabled(false);  // the player lets go of the spray
        drag->isShadow = false;
        drag->Position = OnUpPosition::CurrentPosition;
    }
    if (auto* at = sb_Pos.get()) {
        // The glide and the patch's fade start together. The mist comes on after 0.2 s and the
        // fade ends at 5 s, so it shows for about 4.8 s. Without sb_Pos there is no mist or cap
        // press, yet the patch still fades and is counted.
        eng::tweens(world())
            .move(spray, at->transform().position(), kSprayGlide)
            .setEase(eng::Ease::Linear)
            .setOnComplete(bind([this] {
                toolSound(world(), sound::kToolSpray, true);
                if (auto* mist = drop_Anim.get()) mist->gameObject().SetActive(true);
                if (auto* cap = cap_Anim.get()) restart(&cap->gameObject(), "Push");
            }));
    } else {
        report(gameObject(), "RemoveMaskScript", "sb_Pos is not set, the spray stays where it is");
    }
    // The patch that fades is child 0, not this object's own picture; that is why the exit
    // handler's pause does not hold it up.
    if (auto* patch = pictureOn(childOf(&gameObject(), 0, "RemoveMaskScript"), "RemoveMaskScript"))
        FadeMaskLayer(*patch, gameObject());
}

void RemoveMaskScript::OnTriggerExit2D(const eng::Contact&) {
    toolSound(world(), sound::kToolTrimmer, false);  // any index stops the tool sound
    // The layer's own picture, not the patch being sprayed: the spray goes on alone.
    if (auto* pic = ownPicture(*this)) pauseFade(*this, *pic);
}

void RemoveMaskScript::FadeMaskLayer(eng::Picture& mask, eng::GameObject& obj) {
    eng::Ref<eng::GameObject> objRef(obj);
    fadeOrResume(*this, isFirst, mask, 0.0f, kMaskFade, [this, objRef] {
        if (auto* layer = objRef.get()) sprayEnd(*layer);
    });
}

// Runs once the patch has faded: the sound stops and the patch is counted and handed over, then
// the cap comes back out and the mist is hidden, undoing what the end of the glide set up.
void RemoveMaskScript::sprayEnd(eng::GameObject& obj) {
    isFirst = true;
    toolSound(world(), sound::kToolSpray, false);
    serve(cm, gcm, [&](auto& m) {
        m._spray.Index += 1;
        m.MaskRemove(obj);
    });
    if (auto* cap = cap_Anim.get()) restart(&cap->gameObject(), "PushOut");
    if (auto* mist = drop_Anim.get()) mist->gameObject().SetActive(false);
}

void RemoveMaskScript::check(eng::SceneCheck& check) const {
    if (!cm && !gcm) check.fail("cm", "neither manager is set");
    check.require("cap_Anim", cap_Anim);
    check.require("drop_Anim", drop_Anim);
    check.require("sb_Pos", sb_Pos);
    // Child 0 is the patch that gets faded, so the object needs at least one child.
    check.requireChildren("(own object)", eng::Ref<eng::GameObject>(gameObject()), 1);
}

// --- Shampoo_Bottel_Pos (a cream dab spread by the brush; a dispenser's drop target)

void Shampoo_Bottel_Pos::OnTriggerEnter2D(const eng::Contact& c) {
    if (!gameObject().compareTag("Cream") || c.name() != "Brush") return;
    toolSound(world(), sound::kToolComb, true);
    // One touch is enough: this class's exit handler is empty, so the 0.5 s fade runs to its end
    // even if the brush leaves. A second touch meanwhile only resumes it and cannot count the dab
    // twice.
    if (auto* pic = ownPicture(*this)) FadeWeb(*pic, gameObject());
}

void Shampoo_Bottel_Pos::FadeWeb(eng::Picture& mask, eng::GameObject& obj) {
    eng::Ref<eng::GameObject> objRef(obj);
    fadeOrResume(*this, isFirst, mask, 0.0f, kCreamFade, [this, objRef] {
        isFirst = true;
        toolSound(world(), sound::kToolComb, false);
        // A dab is counted once: its area goes off, so rubbing it again counts nothing.
        if (auto* dab = objRef.get()) setBox(dab, false, "Shampoo_Bottel_Pos");
        // Only the boy's manager is served; without it the dab still fades and its area goes off,
        // but nothing is counted.
        if (auto* m = cm.get()) {
            m->_cream.Index += 1;
            m->CreamDrop();
        }
    });
}

void Shampoo_Bottel_Pos::check(eng::SceneCheck& check) const {
    check.require("sb_Pos", sb_Pos);
}

}  // namespace game
