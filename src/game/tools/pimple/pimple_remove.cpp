/*
 * Treats one pimple with whichever tool touches it, chosen by tag. Squeezer and laser are locked
 * and moved by tweens, and the cotton stays in the player's hand while its contact drives three
 * fades. Results go through serve to whichever manager is set, as code generic over the two
 * manager types. The task is noted at contact and compared at the end, so an effect that outlives
 * a skipped task does not advance the next one. Squeeze and wipe start a manager coroutine, while
 * the laser moves the manager's pimple index on by itself.
 */
#include "game/tools/pimple/pimple_remove.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"
#include "game/shell/sound_index.h"
#include "game/tools/fade/served_manager.h"
#include "game/tools/fade/tool_contact.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/skip/pending_completion.h"
#include "game/treatment/skip/skip_button.h"

namespace game {

using namespace tools;

namespace {

constexpr float kPlace = 0.2f;  // squeezer and laser to their place, and the turn
constexpr float kBeam = 0.5f;   // the beam grows and shrinks
constexpr float kBurn = 1.0f;   // the pimple's child 2 fades out under the beam
constexpr float kCottonWipe = 1.5f;
constexpr int kSkipAtPimple = 2;  // the laser shows the skip button after the third
constexpr int kInsectSound = sound::kPimpleInsect;
constexpr int kLaserSound = sound::kPimpleLaser;
constexpr const char* kWho = "PimpleRemove";

// The managers may use different enum types for select_Task, so the task is carried as an int,
// with -1 free to mean that none was recorded.
template <class M>
int taskOf(const M& m) {
    return static_cast<int>(m.select_Task);
}

// Takes a tool out of the player's hand while the pimple script moves it.
void lockTool(eng::GameObject& tool) {
    if (auto* drag = dragOf(tool, kWho)) {
        // Has to run before the caller starts its tweens, because disabling the drag component
        // stops those on the tool.
        drag->setEnabled(false);
        // With this off, a release no longer shows the tool's shadow, even after burnt enables the
        // laser's drag again.
        drag->isShadow = false;
    }
    setBox(&tool, false, kWho);
}

}  // namespace

void PimpleRemove::Awake() {
    // The animation's events call these by name, so the strings must match the names used there.
    expose("OnAnimComplete", [this] { OnAnimComplete(); });
    expose("Pimple_Insect_Sound", [this] { Pimple_Insect_Sound(); });
    expose("Pimple_Laser_Sound", [this] { Pimple_Laser_Sound(); });
}

void PimpleRemove::OnTriggerEnter2D(const eng::Contact& c) {
    if (c.compareTag("PimpleRemover"))
        squeeze(c.gameObject);
    else if (c.compareTag("Cotton"))
        wipe();
    else if (c.compareTag("Laser"))
        burn(c.gameObject);
}

void PimpleRemove::OnTriggerExit2D(const eng::Contact& c) {
    if (!c.compareTag("Cotton")) return;
    auto& tw = eng::tweens(world());
    // The same three children that wipe fades; a change there must be made here too, or a layer
    // would go on fading without the cotton.
    for (std::size_t i : {1u, 2u, 4u})
        if (auto* pic = pictureOn(childOf(&gameObject(), i, kWho), kWho)) tw.pause(*pic);
}

// --- the squeezer

void PimpleRemove::squeeze(eng::GameObject& squeezer) {
    // Switched off first, so no other tool can start on this pimple during the squeeze.
    setBox(&gameObject(), false, kWho);
    lockTool(squeezer);
    serve(cm, gcm, [&](auto& m) {
        taskAtContact_ = taskOf(m);
        auto& rec = m._pimple_Remover;
        setEntryActive(rec.indicator, rec.Index, false, "_pimple_Remover.indicator", gameObject(),
                       kWho);
    });
    auto* place = tool_pos.get();
    if (!place) {
        report(gameObject(), kWho, "tool_pos is not set, the squeeze stops here");
        return;
    }
    eng::Ref<eng::GameObject> sq(squeezer);
    const float turn = place->transform().rotationZ();
    eng::tweens(world())
        .move(squeezer, place->transform().position(), kPlace)
        .setEase(eng::Ease::Linear)
        .setOnComplete(bind([this, sq, turn] {
            auto* s = sq.get();
            if (!s) return;
            // Turning starts after the move has ended, so the animation begins 0.4 s after
            // contact.
            eng::tweens(world())
                .rotate(*s, turn, kPlace)
                .setEase(eng::Ease::Linear)
                .setOnComplete(bind([this, sq] {
                    auto* s2 = sq.get();
                    if (!s2) return;
                    // The squeezer's own parts disappear as tool_pos, which shows the squeeze,
                    // takes their place.
                    for (auto* child : s2->children()) child->SetActive(false);
                    if (auto* place2 = tool_pos.get()) place2->SetActive(true);
                    if (auto* anim = _Anim.get()) {
                        anim->setEnabled(true);
                        anim->speed = 1;
                    }
                }));
        }));
}

void PimpleRemove::OnAnimComplete() {
    serve(cm, gcm, [&](auto& m) {
        // A squeeze that ends after the task was skipped reports nothing.
        if (taskAtContact_ >= 0 && taskAtContact_ != taskOf(m)) {
            report(gameObject(), kWho, "squeeze ended after its task was finished, not counted");
            return;
        }
        StartCoroutine(m.Pimple_Exit(), "Pimple_Exit");
    });
}

void PimpleRemove::Pimple_Insect_Sound() {
    oneShot(world(), kInsectSound);
}
void PimpleRemove::Pimple_Laser_Sound() {
    oneShot(world(), kLaserSound);
}

// --- the cotton

void PimpleRemove::wipe() {
    serve(cm, gcm, [&](auto& m) {
        // Only a new wipe records the task; coming back after a lift keeps the first one. If the
        // wipe began in task 4 and the player has skipped to 5, it stays 4 and the finished wipe
        // is not counted. This must run before Fade_Pimple, which clears isFirst.
        if (taskAtContact_ < 0 || isFirst) taskAtContact_ = taskOf(m);
        setActive(m.cotton_Ind, false, "cotton_Ind", gameObject(), kWho);
    });
    auto* p1 = pictureOn(childOf(&gameObject(), 1, kWho), kWho);
    auto* p2 = pictureOn(childOf(&gameObject(), 2, kWho), kWho);
    auto* p4 = pictureOn(childOf(&gameObject(), 4, kWho), kWho);
    // Checked together, so a missing picture cannot leave a wipe half started.
    if (!p1 || !p2 || !p4) return;
    Fade_Pimple(*p1, *p2, *p4, gameObject());
}

void PimpleRemove::Fade_Pimple(eng::Picture& mask1, eng::Picture& mask2, eng::Picture& mask3,
                               eng::GameObject&) {
    auto& tw = eng::tweens(world());
    // A wipe is already under way, so the paused fades go on from where they stopped: after 0.6 s
    // of contact, 0.9 s remain.
    if (!isFirst) {
        tw.resume(mask1);
        tw.resume(mask2);
        tw.resume(mask3);
        return;
    }
    isFirst = false;
    auto again = [this] { isFirst = true; };
    // Only this fade reports to the manager. The other two have the same length and are paused and
    // resumed with it, so one report stands for the whole wipe.
    tw.fade(mask1, 0.0f, kCottonWipe).setEase(eng::Ease::Linear).setOnComplete(bind([this] {
        isFirst = true;
        // Closes the pimple before the manager is told, so a cotton still resting on it cannot
        // begin another wipe.
        setBox(&gameObject(), false, kWho);
        serve(cm, gcm, [&](auto& m) {
            if (taskAtContact_ >= 0 && taskAtContact_ != taskOf(m)) {
                report(gameObject(), kWho, "wipe ended after its task was finished, not counted");
                return;
            }
            StartCoroutine(m.Clean_Pimple(), "Clean_Pimple");
        });
    }));
    tw.fade(mask2, 1.0f, kCottonWipe).setEase(eng::Ease::Linear).setOnComplete(bind(again));
    tw.fade(mask3, 0.0f, kCottonWipe).setEase(eng::Ease::Linear).setOnComplete(bind(again));
}

// --- the laser

void PimpleRemove::burn(eng::GameObject& laser) {
    // Kept in a local and passed along the callbacks, apart from taskAtContact_, which belongs to
    // squeeze and wipe.
    int task = -1;
    serve(cm, gcm, [&](auto& m) {
        task = taskOf(m);
        auto& rec = m._pimple_Remover;
        setEntryActive(rec.indicator, rec.Index, false, "_pimple_Remover.indicator", gameObject(),
                       kWho);
    });
    setBox(&gameObject(), false, kWho);
    lockTool(laser);
    auto* place = laser_Tool_pos.get();
    if (!place) {
        report(gameObject(), kWho, "laser_Tool_pos is not set, the laser stops here");
        return;
    }
    auto& tw = eng::tweens(world());
    eng::Ref<eng::GameObject> lz(laser);
    // Unlike the squeezer, the laser moves and turns at the same time, both in 0.2 s, so the
    // turn's completion also marks the arrival.
    tw.move(laser, place->transform().position(), kPlace).setEase(eng::Ease::Linear);
    tw.rotate(laser, place->transform().rotationZ(), kPlace)
        .setEase(eng::Ease::Linear)
        .setOnComplete(bind([this, lz, task] {
            auto* l = lz.get();
            auto* beam = childOf(l, 2, kWho);
            auto* spot = pictureOn(childOf(&gameObject(), 2, kWho), kWho);
            auto finish = [this, lz, task] {
                if (auto* l2 = lz.get()) serve(cm, gcm, [&](auto& m) { burnt(m, *l2, task); });
            };
            // Without a beam or a picture to burn, the pimple counts as done at once, so the task
            // can still go on.
            if (!beam || !spot) {
                finish();
                return;
            }
            eng::Ref<eng::Picture> spotRef(spot);
            // The beam grows for 0.5 s and the burn takes 1 s, so burnt runs about 1.7 s after
            // contact.
            eng::tweens(world())
                .scale(*beam, {1, 1, 1}, kBeam)
                .setEase(eng::Ease::Linear)
                .setOnComplete(bind([this, spotRef, finish] {
                    auto* s = spotRef.get();
                    if (!s) return;
                    eng::tweens(world())
                        .fade(*s, 0.0f, kBurn)
                        .setEase(eng::Ease::Linear)
                        .setOnComplete(bind(finish));
                }));
        }));
}

template <class M>
void PimpleRemove::burnt(M& m, eng::GameObject& laser, int task) {
    // The skip may have ended the task while the beam burnt (the laser is gone then).
    if (!PendingCompletion<M>(static_cast<decltype(m.select_Task)>(task)).stillDue(m, kWho)) return;
    auto& tw = eng::tweens(world());
    auto* beam = childOf(&laser, 2, kWho);
    auto& rec = m._pimple_Remover;
    // Cast to int before the subtraction: an empty list gives -1 below and ends the task, where an
    // unsigned 0 - 1 would wrap to a huge number.
    const int pimples = static_cast<int>(rec.removeable_Items.size());
    // Index still names the pimple just burnt. With five pimples, Index 4 is the last one and
    // sends the laser away.
    if (rec.Index >= pimples - 1) {
        if (beam) tw.scale(*beam, {0, 0, 0}, kBeam).setEase(eng::Ease::Linear);
        if (auto* drag = dragOf(laser, kWho)) drag->Drag_off(false);
        m.Next_Tool_Active();
        return;
    }
    // Enabling resets the drag's start pose, so the next press records the laser's place at this
    // pimple as its home.
    if (auto* drag = dragOf(laser, kWho)) drag->setEnabled(true);
    setBox(&laser, true, kWho);
    if (beam) tw.scale(*beam, {0, 0, 0}, kBeam).setEase(eng::Ease::Linear);
    // Tested before Index grows, so it matches once, after the third pimple. With three pimples or
    // fewer the branch above returns first and the button is not shown here.
    if (rec.Index == kSkipAtPimple) {
        if (auto* btn = m._skip_Btn.get())
            showSkipButton(*btn);
        else
            report(gameObject(), kWho, "_skip_Btn is not set, step skipped");
    }
    rec.Index += 1;
    // Uses the increased Index, so the next pimple opens for contact while this one's box stays
    // off.
    setBox(entry(rec.removeable_Items, rec.Index, "_pimple_Remover.removeable_Items", gameObject(),
                 kWho),
           true, kWho);
    setEntryActive(rec.indicator, rec.Index, true, "_pimple_Remover.indicator", gameObject(), kWho);
}

void PimpleRemove::check(eng::SceneCheck& check) const {
    // Either manager is enough, as serve works with the one that is set.
    if (!cm && !gcm) check.fail("cm", "neither manager is set");
    check.require("_Anim", _Anim);
    check.require("tool_pos", tool_pos);
    check.require("laser_Tool_pos", laser_Tool_pos);
    // Five children are needed because the highest index used is 4.
    check.requireChildren("(own object)", eng::Ref<eng::GameObject>(gameObject()), 5);
}

}  // namespace game
