// The treatment steps that the boy's and the girl's managers perform alike, written once.
//
// Each template takes the manager (Customer_Manager or Girl_Customer_Manager) and works on
// its fields of the same names (`_skip_Btn`, `task_P`, `_towel`, `_pimple_Remover` ...) and
// on its task enumeration's members of the same names (`Drying`, `Dandruff_Removing`).
// Where the two managers differ, the manager keeps the differing step itself and calls
// these for the rest.
//
// Routines that run on the manager itself take it by reference (they end with it). Those a
// manager hands to a tool script to run (the squeeze and the cleaning of a pimple) hold the
// manager by Ref and end quietly if it is gone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/tween/tween_preset.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"
#include "game/shell/sound_index.h"
#include "game/treatment/shared/counts.h"
#include "game/treatment/shared/scene_steps.h"

namespace game::treatment {

// Waits and counts that are the same for both managers (more in counts.h).
inline constexpr double kZoomWait = 0.25;         // a completion to its zoom check
inline constexpr double kPickWaitDandruff = 3.0;  // a flake picked to the tweezers' picture
inline constexpr double kPickWaitTwig = 2.5;      // a twig picked to the tweezers' picture
inline constexpr double kHideWait = 1.0;          // a faded web, foam or patch to its hiding
inline constexpr double kDropsFirstWait = 0.5;    // before the first drop comes in
inline constexpr double kDropsEachWait = 0.2;     // after each drop
inline constexpr double kHandFrameWait = 0.2;     // each frame of the blinking hand
inline constexpr int kHandRounds = 1000;
inline constexpr int kSkipButtonAtSqueeze = 2;  // shown after the third squeeze
inline constexpr float kFillPerPimple = 0.125f;
inline constexpr float kSqueezerOutX = -1500.0f;

// The squeezes: after one that leaves pimples, the wait before the next pimple opens; after
// the last, the wait before the squeezer slides out, its slide, and the wait before the bar
// and the cotton come in.
inline constexpr double kNextPimpleWait = 0.5;
inline constexpr double kSqueezerLeavesWait = 0.1;
inline constexpr float kSqueezerSlideTime = 0.5f;
inline constexpr double kCottonComesWait = 0.5;
// The cleanings: each is counted after kCleanedPimpleWait; after the eighth, the cotton goes
// kCottonLeavesWait later, the bar kBarLeavesWait after it, and the task finishes
// kPimplesDoneWait after that (1.2 s in all).
inline constexpr double kCleanedPimpleWait = 0.1;
inline constexpr double kCottonLeavesWait = 0.5;
inline constexpr double kBarLeavesWait = 0.3;
inline constexpr double kPimplesDoneWait = 0.3;

// --- the opening of every completion (Next_Tool_Active steps 1 to 6)
// Hides the skip button, plays a random burst and one-shot sound 10, logs "<task> is
// Complete!", starts the ad break unless the task was skipped, and starts the zoom check.
template <class M>
void celebrateCompletion(M& m, std::string_view finishedTask) {
    setActive(need(m, m._skip_Btn, "_skip_Btn"), false);
    playRandomBurst(m, m.task_P, m.particle_Index);
    playOneShot(m, sound::kTaskComplete);
    m.world().log().write(std::string(finishedTask) + " is Complete!");
    if (!m.isSkip) m.StartCoroutine(m.AdDelay(), "AdDelay");
    m.StartCoroutine(m.CharacterAnim(), "CharacterAnim");
}

// The ad break: after `wait`, an interstitial is asked for (whatever isad says), then
// isad is cleared.
template <class M>
eng::Routine adBreak(M& m, double wait) {
    co_await eng::WaitForSeconds{wait};
    askInterstitial(m);
    m.isad = false;
}

// The zoom check: 0.25 s after a completion, at most one pending request is applied,
// zoom in first.
template <class M>
eng::Routine zoomCheck(M& m) {
    co_await eng::WaitForSeconds{kZoomWait};
    if (m.isZoomIn) {
        zoom(m, m.zoom_Anim, "ZoomIn");
        m.isZoomIn = false;
    } else if (m.isZoomOut) {
        zoom(m, m.zoom_Anim, "ZoomOut");
        m.isZoomOut = false;
    }
}

// --- tweezers and dustbins
inline double pickWait(bool dandruff) {
    return dandruff ? kPickWaitDandruff : kPickWaitTwig;
}

// After the pick's wait: shows the next picture of the tweezers holding the item, counts
// the pick in `rec` (the dandruff tweezers' record or the twig tweezers' record), slides the
// dustbin in at the first pick and opens its drop area.
template <class M, class Record>
void showPickedItem(M& m, bool dandruff, Record& rec) {
    const auto& pictures = dandruff ? m.dandruff_Twizzer_For_Bustbin : m.twizzer_For_Bustbin;
    const auto& bin = dandruff ? m.dustBin2 : m.dustBin;
    const std::string_view picturesName =
        dandruff ? "dandruff_Twizzer_For_Bustbin" : "twizzer_For_Bustbin";
    const std::string_view binName = dandruff ? "dustBin2" : "dustBin";

    setActive(entry(m, pictures, rec.Index, picturesName), true);
    const int before = rec.Index++;
    eng::GameObject* binObj = need(m, bin, binName);
    if (before == 0) restartPreset(binObj, "In");
    if (binObj) {
        if (eng::GameObject* area = binObj->child(0))
            setBox(m, area, true, std::string(binName) + " child 0");
        else
            missing(m, std::string(binName) + " child 0");
    }
}

// --- cobwebs
// A web has faded: hides it a second later; after the last web the cleaner is sent away and
// the task finishes, otherwise the next web is opened and its hint shown.
template <class M>
void webRemoved(M& m, eng::GameObject& obj, int websToFinish) {
    m.StartCoroutine(m.OffObject(eng::Ref<eng::GameObject>(obj)), "OffObject");
    auto& web = m.web_Cleaner;
    if (web.Index > websToFinish - 1) {
        sendAway(m, need(m, web.tool, "web_Cleaner.tool"), "web_Cleaner.tool");
        m.Next_Tool_Active();
    } else {
        setBox(m, entry(m, web.removeable_Items, web.Index, "web_Cleaner.removeable_Items"), true,
               "web_Cleaner.removeable_Items");
        setActive(entry(m, web.indicator, web.Index, "web_Cleaner.indicator"), true);
    }
}

// --- the shower
// What ends every shower once its particles are dealt with: the shower's own area off, the
// shower sent away, its layers closed, the drops revealed, the task finished, the count
// back to 0 (after Next_Tool_Active has returned).
template <class M>
void finishShower(M& m) {
    eng::GameObject* shower = need(m, m._shower.tool, "_shower.tool");
    setPolygon(m, shower, false, "_shower.tool");
    sendAway(m, shower, "_shower.tool");
    setBoxes(m, m._shower.removeable_Items, false, "_shower.removeable_Items");
    m.StartCoroutine(m.WaterDropAnim(), "WaterDropAnim");
    m.Next_Tool_Active();
    m._shower.Index = 0;
}

// A foam or dust layer is washed: a foam layer is hidden a second later. Once `layers` are
// washed the shower sound stops and the shower finishes; the first shower (showring[0])
// waits for `dustDone` as well and then closes the washed dust layer's area with
// `closeDust`.
template <class M, class CloseDust>
void layerWashed(M& m, eng::GameObject& obj, int layers, bool dustDone, CloseDust&& closeDust) {
    if (obj.compareTag("Foam"))
        m.StartCoroutine(m.OffObject(eng::Ref<eng::GameObject>(obj)), "OffObject");
    if (m.showring[0]) {
        if (dustDone && m._shower.Index == layers) {
            stopToolSound(m);
            if (obj.compareTag("Dust")) closeDust(obj);
            m.ShowerFunction();
            m.showring[0] = false;
        }
    } else if (m._shower.Index == layers) {
        stopToolSound(m);
        m.ShowerFunction();
    }
}

// --- drops and hiding
// Half a second, then each drop in turn: shown, its "Move" and "Fade" presets played, 0.2 s.
// The list belongs to the component that runs the routine.
inline eng::Routine revealDrops(const eng::Component& owner,
                                const std::vector<eng::Ref<eng::GameObject>>& drops,
                                std::string_view listName) {
    co_await eng::WaitForSeconds{kDropsFirstWait};
    for (std::size_t i = 0; i < drops.size(); ++i) {
        if (eng::GameObject* drop = entry(owner, drops, static_cast<long long>(i), listName)) {
            drop->SetActive(true);
            playPreset(drop, "Move");
            playPreset(drop, "Fade");
        }
        co_await eng::WaitForSeconds{kDropsEachWait};
    }
}

// A second later the object is hidden (nothing happens if it is gone by then).
inline eng::Routine hideLater(eng::Ref<eng::GameObject> obj) {
    co_await eng::WaitForSeconds{kHideWait};
    setActive(obj.get(), false);
}

// The hair pass of a towel wipe: at exactly 10 drops the bar goes, the towel (and during
// drying the dryer) is sent away, the count goes back to 0 and the task finishes.
template <class M>
void hairDropWiped(M& m) {
    if (m._towel.Index != kHairDrops) return;
    using Task = decltype(m.select_Task);
    setActive(need(m, m.emptybar, "emptybar"), false);
    setFill(m, m.fillbar, 0);
    sendAway(m, need(m, m._towel.tool, "_towel.tool"), "_towel.tool");
    m._towel.Index = 0;
    if (m.select_Task == Task::Drying)
        sendAway(m, need(m, m._hair_Dry.tool, "_hair_Dry.tool"), "_hair_Dry.tool");
    m.Next_Tool_Active();
}

// A drop is wiped with the towel: it is hidden; on the hair (cleaning[1]) the hair pass
// counts it; on the face, at `faceDrops` the towel is sent away, the count goes back to 0
// and `finishFace` finishes the task.
template <class M, class FinishFace>
void dropWiped(M& m, eng::GameObject& obj, int faceDrops, FinishFace&& finishFace) {
    obj.SetActive(false);
    if (m.cleaning[1]) {
        hairDropWiped(m);
        return;
    }
    if (m._towel.Index != faceDrops) return;
    sendAway(m, need(m, m._towel.tool, "_towel.tool"), "_towel.tool");
    m._towel.Index = 0;
    finishFace();
}

// --- dandruff
// The dandruff button: the close-up panel comes in, panel 1 goes, the button and its hint
// are switched off.
template <class M>
void openDandruffPanel(M& m);

// The hand hint blinks: 1000 rounds of four 0.2 s frames, 0 1 0 1.
eng::Routine blinkHand(const eng::Component& owner, eng::Ref<eng::GameObject> dandruff_Ind,
                       const std::vector<eng::SpriteId>& hand_Sprite);

// --- the comb
template <class M>
void combComplete(M& m) {
    if (!m.combing[0]) return;
    sendAway(m, need(m, m.comb_Tool, "comb_Tool"), "comb_Tool");
    m.Next_Tool_Active();
}

// --- pimples
// Activates every child of the squeezer except child 0.
void showSqueezerParts(eng::GameObject* squeezer);
// Shows the skip button and starts its endless back-and-forth scale towards 1 (a pulse
// already running is stopped first).
void pulseSkipButton(eng::GameObject* skip);

// One squeeze has ended (the pimple script runs this routine).
template <class M>
eng::Routine squeezeEnded(eng::Ref<M> ref) {
    M* m = ref.get();
    if (!m) co_return;
    auto& rec = m->_pimple_Remover;
    if (rec.Index == kSkipButtonAtSqueeze) {
        pulseSkipButton(need(*m, m->_skip_Btn, "_skip_Btn"));
    }
    ++rec.Index;
    eng::GameObject* squeezer = need(*m, rec.tool, "_pimple_Remover.tool");
    if (rec.Index < static_cast<int>(rec.removeable_Items.size())) {
        showSqueezerParts(squeezer);
        co_await eng::WaitForSeconds{kNextPimpleWait};
        if (!(m = ref.get())) co_return;
        auto& r = m->_pimple_Remover;
        setBox(*m, entry(*m, r.removeable_Items, r.Index, "_pimple_Remover.removeable_Items"), true,
               "_pimple_Remover.removeable_Items");
        setActive(entry(*m, r.indicator, r.Index, "_pimple_Remover.indicator"), true);
        squeezer = need(*m, r.tool, "_pimple_Remover.tool");
        enableDrag(*m, squeezer, "_pimple_Remover.tool");
        setBox(*m, squeezer, true, "_pimple_Remover.tool");
        co_return;
    }
    rec.Index = 0;
    showSqueezerParts(squeezer);
    co_await eng::WaitForSeconds{kSqueezerLeavesWait};
    if (!(m = ref.get())) co_return;
    if ((squeezer = need(*m, m->_pimple_Remover.tool, "_pimple_Remover.tool")))
        eng::tweens(m->world())
            .moveLocalX(*squeezer, kSqueezerOutX, kSqueezerSlideTime)
            .setEase(eng::Ease::Linear);
    {
        const auto& pimples = m->_pimple_Remover.removeable_Items;
        for (std::size_t i = 0; i < pimples.size(); ++i) {
            eng::GameObject* p =
                entry(*m, pimples, static_cast<long long>(i), "_pimple_Remover.removeable_Items");
            setAnimator(*m, p, false, "_pimple_Remover.removeable_Items");
            setBox(*m, p, true, "_pimple_Remover.removeable_Items");
        }
    }
    setActive(need(*m, m->_skip_Btn, "_skip_Btn"), false);
    co_await eng::WaitForSeconds{kCottonComesWait};
    if (!(m = ref.get())) co_return;
    setActive(need(*m, m->emptybar, "emptybar"), true);
    eng::GameObject* cotton = need(*m, m->cotton, "cotton");
    setActive(cotton, true);
    setActive(need(*m, m->cotton_Ind, "cotton_Ind"), true);
    restartPreset(cotton, "In");
}

// One pimple has been cleaned with the cotton (the pimple script runs this routine). The
// eighth finishes the task 1.2 s after it is reported.
template <class M>
eng::Routine pimpleCleaned(eng::Ref<M> ref) {
    co_await eng::WaitForSeconds{kCleanedPimpleWait};
    M* m = ref.get();
    if (!m) co_return;
    const int cleaned = m->_pimple_Remover.Index;
    addFill(*m, m->fillbar, kFillPerPimple);
    if (cleaned != kLastPimpleCleaned) {
        ++m->_pimple_Remover.Index;
        co_return;
    }
    co_await eng::WaitForSeconds{kCottonLeavesWait};
    if (!(m = ref.get())) co_return;
    sendAway(*m, need(*m, m->cotton, "cotton"), "cotton");
    co_await eng::WaitForSeconds{kBarLeavesWait};
    if (!(m = ref.get())) co_return;
    setActive(need(*m, m->emptybar, "emptybar"), false);
    setFill(*m, m->fillbar, 0);
    co_await eng::WaitForSeconds{kPimplesDoneWait};
    if (!(m = ref.get())) co_return;
    m->_pimple_Remover.Index = 0;
    m->Next_Tool_Active();
}

// --- the face mask
// A mask patch has faded: hidden a second later; before the second patch the spray is
// handed back and the next patch opened; the second sends it away, finishes the task and
// starts the face pass (cleaning[1] cleared, drops revealed).
template <class M>
void maskPatchRemoved(M& m, eng::GameObject& obj) {
    m.StartCoroutine(m.OffObject(eng::Ref<eng::GameObject>(obj)), "OffObject");
    auto& spray = m._spray;
    eng::GameObject* tool = need(m, spray.tool, "_spray.tool");
    if (spray.Index < kMaskPatches) {
        enableDrag(m, tool, "_spray.tool");
        setBox(m, entry(m, spray.removeable_Items, spray.Index, "_spray.removeable_Items"), true,
               "_spray.removeable_Items");
        return;
    }
    sendAway(m, tool, "_spray.tool");
    m.Next_Tool_Active();
    m.cleaning[1] = false;
    m._spray.Index = 0;
    m.StartCoroutine(m.WaterDropAnim2(), "WaterDropAnim2");
}

template <class M>
void openDandruffPanel(M& m) {
    eng::GameObject* panel = need(m, m.dandruff_Panel, "dandruff_Panel");
    setActive(panel, true);
    restartPreset(panel, "Scale");
    setActive(entry(m, m.tool_Table, 1, "tool_Table"), false);
    eng::GameObject* hint = need(m, m.dandruff_Ind, "dandruff_Ind");
    if (hint) {
        if (eng::GameObject* button = hint->parent())
            setButton(m, button, false, "the parent of dandruff_Ind");
        else
            missing(m, "the parent of dandruff_Ind");
    }
    setActive(hint, false);
}

}  // namespace game::treatment
