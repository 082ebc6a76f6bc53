/*
 * Gives level objects small behaviours that run when they show or on each frame, and checks the
 * boy's level against what his tasks count on. The behaviours follow the manager by polling: they
 * read its current task, lips or dandruff panel and then change a picture, start the hand or
 * switch their own object off. The check walks the manager's lists and records, reports each
 * breach under the field's name and carries on, so one run can report several. Most helpers skip
 * empty entries and look only at objects that exist.
 */
#include "scenes/level_pieces.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tween_preset.h"
#include "game/tools/dispense/dispenser.h"
#include "game/tools/fade/fade_layers.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/pimple/pimple_remove.h"
#include "game/tools/tweezers/dust_bin.h"
#include "game/tools/tweezers/twing_leaf_remove.h"
#include "game/treatment/customer_manager.h"

namespace scenes {

// --- RevealAgain

void RevealAgain::OnEnable() {
    // The count is compared before it goes up: the first enable sees 0 and returns, leaving the
    // picture's alpha as it was built. The second sees 1 and goes on, as do later ones.
    if (enables_++ == 0) return;
    if (auto* p = gameObject().get<eng::Picture>()) p->color.a = 1.0f;
}

// --- PulseOnShow

void PulseOnShow::OnEnable() {
    // The preset is looked up by name at each showing, so an object without a "Pulse" preset
    // simply does nothing.
    if (auto* p = eng::findPreset(gameObject(), "Pulse")) p->restart();
}

void PulseOnShow::OnDisable() {
    if (auto* p = eng::findPreset(gameObject(), "Pulse")) p->stop();
}

// --- HintOfItem

void HintOfItem::Update() {
    // An item that was never set or no longer exists counts as gone. Because the whole hierarchy
    // is asked, switching off a parent of the item also ends the hint, and nothing here switches
    // it on again.
    if (!item || !item->activeInHierarchy()) gameObject().SetActive(false);
}

void HintOfItem::check(eng::SceneCheck& check) const {
    check.require("item", item);
}

// --- FaceReactions

void FaceReactions::Start() {
    // Takes the task the level opens with as already seen; otherwise the first frame could take it
    // for a change and show happy eyes.
    if (auto* m = cm.get()) lastTask_ = static_cast<int>(m->select_Task);
}

void FaceReactions::Update() {
    auto* m = cm.get();
    auto* e = eyes.get();
    if (!m || !e) return;
    const double now = eng::ticksToSeconds(world().time().now());
    const int task = static_cast<int>(m->select_Task);
    // A change of select_Task is what counts as a finished task. With happySeconds at 1.5, a
    // change at 10 s keeps the eyes happy until 11.5 s; another at 11 s moves the end to 12.5 s.
    if (task != lastTask_) {
        lastTask_ = task;
        happyUntil_ = now + happySeconds;
    }
    // The cut is known only by the picture on the lips: the second sprite of lips_SP. The size
    // test must come before the index, since the list may hold fewer than two.
    const bool hurt = m->lips && m->lips_SP.size() > 1 && m->lips->sprite == m->lips_SP[1];
    // The wince outranks the happy eyes, but the happy time keeps running under it, so a long
    // wince can use it up.
    e->sprite = hurt ? wince : (now < happyUntil_ ? happy : neutral);
}

void FaceReactions::check(eng::SceneCheck& check) const {
    check.require("cm", cm);
    check.require("eyes", eyes);
}

// --- BoyLevelCheck

namespace {

using Objects = std::vector<eng::Ref<eng::GameObject>>;

void exactly(eng::SceneCheck& check, const char* field, const Objects& list, std::size_t n) {
    check.requireExactly(field, list, n);
}

// Every entry carries tag `tag` and component T.
template <class T>
void everyOne(eng::SceneCheck& check, const std::string& field, const Objects& list,
              const std::string& tag, const char* component) {
    // Empty entries are passed over, but their index still counts, so a message such as "lices[2]"
    // points at the right slot. The tag and the component are tested apart, so one object can fail
    // twice. An empty tag turns the tag test off.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto* o = list[i].get();
        if (!o) continue;
        const std::string at = field + "[" + std::to_string(i) + "]";
        if (!tag.empty() && o->tag() != tag)
            check.fail(at,
                       "'" + o->path() + "' is tagged \"" + o->tag() + "\", needs \"" + tag + "\"");
        if (!o->get<T>()) check.fail(at, "'" + o->path() + "' has no " + component);
    }
}

// The walk starts at the object itself, so an object lies inside itself. A null object or a null
// ancestor gives false, because the loop ends before null could be compared.
bool inside(const eng::GameObject* o, const eng::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Whether an animator's clips switch its own object off (a routine it runs would stop).
bool switchesItselfOff(const eng::Animator& anim) {
    // A track with an empty path drives the animator's own object, and a key of 0 on its Active
    // property switches that object off. One such key in any state is enough, whether or not the
    // state is ever played.
    for (const auto& state : anim.controller().states())
        for (const auto& track : state.clip.tracks)
            if (track.property == eng::AnimatedProperty::Active && track.path.empty())
                for (const auto& k : track.keys)
                    if (k.value.x == 0) return true;
    return false;
}

// Looks for pick animations that would stop the pick they belong to. The animator may sit on the
// item itself or on an object above it, and the two cases need different tests. Items without the
// pick script are passed over here, as everyOne has reported them.
void picks(eng::SceneCheck& check, const std::string& field, const Objects& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto* o = items[i].get();
        if (!o) continue;
        const auto* pick = o->get<game::Twing_Leaf_Remove>();
        if (!pick) continue;
        const auto* anim = pick->_Anim.get();
        // With the animator on the item, only tracks with an empty path can mean the item, so the
        // keys are searched directly.
        if (anim && (&anim->gameObject() == o) && switchesItselfOff(*anim))
            check.fail(field + "[" + std::to_string(i) + "]",
                       "pick animation switches '" + o->path() +
                           "' off, which stops its Twing_Leaf_Active");
        // With the animator above the item, a track names its target by a path from the animator's
        // object, so each path is resolved and compared with the item. The cast is there for the
        // call's parameter; here the result is only compared.
        if (anim && inside(o, &anim->gameObject()) && &anim->gameObject() != o)
            for (const auto& state : anim->controller().states())
                for (const auto& track : state.clip.tracks)
                    if (track.property == eng::AnimatedProperty::Active &&
                        eng::resolveTrackPath(const_cast<eng::GameObject&>(anim->gameObject()),
                                              track.path) == o)
                        check.fail(field + "[" + std::to_string(i) + "]",
                                   "pick animation switches '" + o->path() + "' off");
    }
}

// A tool that is not set, or has no MyDragScript, passes. Only a drag script with an empty
// _Scratch is reported.
void scratchTool(eng::SceneCheck& check, const char* field, const eng::Ref<eng::GameObject>& tool) {
    const auto* t = tool.get();
    if (!t) return;
    const auto* d = t->get<game::MyDragScript>();
    if (d && !d->_Scratch)
        check.fail(field, "'" + t->path() + "' has no scratch watcher in _Scratch");
}

}  // namespace

void BoyLevelCheck::check(eng::SceneCheck& check) const {
    const auto* m = cm.get();
    // Everything below reads through the manager, so without one the missing field is reported and
    // the check ends.
    if (!m) {
        check.require("cm", cm);
        return;
    }
    // Shared by the twigs, the flakes and the drops of both bottles. The hints, loaded copies and
    // upper arms need the same number as their items.
    constexpr std::size_t kItems = 7;
    exactly(check, "twizzer.removeable_Items", m->twizzer.removeable_Items, kItems);
    exactly(check, "twizzer.indicator", m->twizzer.indicator, kItems);
    exactly(check, "twizzer_For_Bustbin", m->twizzer_For_Bustbin, kItems);
    exactly(check, "twizzer_Upper_Part", m->twizzer_Upper_Part, kItems);
    exactly(check, "dandruff_Remove.removeable_Items", m->dandruff_Remove.removeable_Items, kItems);
    exactly(check, "dandruff_Remove.indicator", m->dandruff_Remove.indicator, kItems);
    exactly(check, "dandruff_Twizzer_For_Bustbin", m->dandruff_Twizzer_For_Bustbin, kItems);
    exactly(check, "dandruff_Twizzer_Upper_Part", m->dandruff_Twizzer_Upper_Part, kItems);
    // The twigs and flakes need no particular tag, hence the empty string; only the pick script is
    // asked for.
    everyOne<game::Twing_Leaf_Remove>(check, "twizzer.removeable_Items",
                                      m->twizzer.removeable_Items, "", "Twing_Leaf_Remove");
    everyOne<game::Twing_Leaf_Remove>(check, "dandruff_Remove.removeable_Items",
                                      m->dandruff_Remove.removeable_Items, "", "Twing_Leaf_Remove");
    picks(check, "twizzer.removeable_Items", m->twizzer.removeable_Items);
    picks(check, "dandruff_Remove.removeable_Items", m->dandruff_Remove.removeable_Items);
    // The index goes into the field name, so a loaded copy short of its two children is reported
    // as, say, "twizzer_For_Bustbin[3]".
    for (std::size_t i = 0; i < m->twizzer_For_Bustbin.size(); ++i)
        check.requireChildren("twizzer_For_Bustbin[" + std::to_string(i) + "]",
                              m->twizzer_For_Bustbin[i], 2);
    for (std::size_t i = 0; i < m->dandruff_Twizzer_For_Bustbin.size(); ++i)
        check.requireChildren("dandruff_Twizzer_For_Bustbin[" + std::to_string(i) + "]",
                              m->dandruff_Twizzer_For_Bustbin[i], 2);

    exactly(check, "web_Cleaner.removeable_Items", m->web_Cleaner.removeable_Items, 3);
    everyOne<game::WebClean>(check, "web_Cleaner.removeable_Items", m->web_Cleaner.removeable_Items,
                             "Web", "WebClean");
    exactly(check, "_shower.removeable_Items", m->_shower.removeable_Items,
            game::Customer_Manager::kWashedLayers);
    everyOne<game::WashHair>(check, "_shower.removeable_Items", m->_shower.removeable_Items, "Foam",
                             "WashHair");
    // The dust layer is optional: if it is not set, nothing is reported. If it is, tag and script
    // are tested separately.
    if (const auto* dust = m->dust_layer.get()) {
        if (dust->tag() != "Dust")
            check.fail("dust_layer", "'" + dust->path() + "' is not tagged \"Dust\"");
        if (!dust->get<game::DustClean>())
            check.fail("dust_layer", "'" + dust->path() + "' has no DustClean");
    }
    check.requireExactly("hair", m->hair, 2);

    // Both bottles' records have the same shape, so one loop checks them and the field name tells
    // them apart in messages. The joined name passed as a C string is a temporary that lives only
    // until the call returns.
    for (const auto& [field, rec] :
         {std::pair<std::string, const game::tool_Items*>{"_shampoo", &m->_shampoo},
          {"_antilice_Shampoo", &m->_antilice_Shampoo}}) {
        exactly(check, (field + ".removeable_Items").c_str(), rec->removeable_Items, kItems);
        exactly(check, (field + ".indicator").c_str(), rec->indicator, kItems);
        everyOne<game::Shampoo_Bottel_Pos>(check, field + ".removeable_Items",
                                           rec->removeable_Items, "ShampooDrop",
                                           "Shampoo_Bottel_Pos");
    }
    // The two bottles are used alike but need different scripts, so this test stays outside the
    // loop. A tool that is not set passes here.
    if (const auto* t = m->_shampoo.tool.get(); t && !t->get<game::ShampooCleaning>())
        check.fail("_shampoo.tool", "'" + t->path() + "' has no ShampooCleaning");
    if (const auto* t = m->_antilice_Shampoo.tool.get(); t && !t->get<game::AntiliceCleaning>())
        check.fail("_antilice_Shampoo.tool", "'" + t->path() + "' has no AntiliceCleaning");
    exactly(check, "_cream.removeable_Items", m->_cream.removeable_Items, 5);
    exactly(check, "_cream.indicator", m->_cream.indicator, 5);
    everyOne<game::Shampoo_Bottel_Pos>(check, "_cream.removeable_Items", m->_cream.removeable_Items,
                                       "Cream", "Shampoo_Bottel_Pos");
    if (const auto* t = m->_cream.tool.get(); t && !t->get<game::CreamScript>())
        check.fail("_cream.tool", "'" + t->path() + "' has no CreamScript");
    exactly(check, "_spray.removeable_Items", m->_spray.removeable_Items,
            game::Customer_Manager::kMaskPatches);
    everyOne<game::RemoveMaskScript>(check, "_spray.removeable_Items", m->_spray.removeable_Items,
                                     "FaceMask", "RemoveMaskScript");
    exactly(check, "_towel.removeable_Items", m->_towel.removeable_Items,
            game::Customer_Manager::kHairDrops);
    everyOne<game::WaterClean>(check, "_towel.removeable_Items", m->_towel.removeable_Items,
                               "WaterDrop", "WaterClean");
    exactly(check, "water_Drop", m->water_Drop, game::Customer_Manager::kFaceDrops);
    everyOne<game::WaterClean>(check, "water_Drop", m->water_Drop, "WaterDrop", "WaterClean");
    check.requireList("lices", m->lices, 1);
    everyOne<game::LiceScript>(check, "lices", m->lices, "Lice", "LiceScript");

    // Each pimple is checked by itself: five children and the script that removes it. The hints
    // are counted separately below, against kCleanedPimples.
    for (std::size_t i = 0; i < m->_pimple_Remover.removeable_Items.size(); ++i) {
        const std::string field = "_pimple_Remover.removeable_Items[" + std::to_string(i) + "]";
        check.requireChildren(field, m->_pimple_Remover.removeable_Items[i], 5);
        if (const auto* p = m->_pimple_Remover.removeable_Items[i].get();
            p && !p->get<game::PimpleRemove>())
            check.fail(field, "'" + p->path() + "' has no PimpleRemove");
    }
    exactly(check, "_pimple_Remover.indicator", m->_pimple_Remover.indicator,
            game::Customer_Manager::kCleanedPimples);
    check.requireChildren("_pimple_Remover.tool", m->_pimple_Remover.tool, 2);
    check.requireChildren("laser_Tool", m->laser_Tool, 3);

    scratchTool(check, "trimmer", m->trimmer);
    scratchTool(check, "shaving_Cream_Bottel", m->shaving_Cream_Bottel);
    scratchTool(check, "razor", m->razor);
    scratchTool(check, "brush_For_Cream", m->brush_For_Cream);

    // The bins' scripts run the tweezers' return and the end of their task: the dandruff
    // bin must outlive the dandruff panel.
    for (const auto& [field, bin] :
         {std::pair<const char*, const eng::Ref<eng::GameObject>*>{"dustBin", &m->dustBin},
          {"dustBin2", &m->dustBin2}}) {
        const auto* b = bin->get();
        // The script is looked for on the bin's first child, so a missing bin or one without
        // children must be left out before child 0 is read.
        if (!b || b->childCount() < 1) continue;
        if (!b->child(0)->get<game::DustBinScript>())
            check.fail(field, "child 0 of '" + b->path() + "' has no DustBinScript");
    }
    // Asks about the whole chain of parents, so a bin nested deep in the panel is found too. If
    // either field is empty, nothing is reported.
    if (inside(m->dustBin2.get(), m->dandruff_Panel.get()))
        check.fail("dustBin2", "lies inside dandruff_Panel, which its script switches off");
}

}  // namespace scenes

namespace scenes {

void HandBlinkOnShow::OnEnable() {
    // The hand is started once in the component's life. The flag is set only when a manager is
    // found, so an enable without one leaves the start to a later enable.
    if (started_) return;
    if (auto* m = cm.get()) {
        started_ = true;
        m->HandAnim();
    }
}

void HandBlinkOnShow::Update() {
    auto* m = cm.get();
    if (!m || !m->dandruff_Panel) return;
    // The panel must first be seen open. Without panelSeen_, the button would vanish on its first
    // frame, while the panel is still waiting to be opened. After that, the first frame with the
    // panel closed switches the button off.
    if (m->dandruff_Panel->activeInHierarchy())
        panelSeen_ = true;
    else if (panelSeen_)
        gameObject().SetActive(false);
}

void HandBlinkOnShow::check(eng::SceneCheck& check) const {
    check.require("cm", cm);
}

}  // namespace scenes

namespace scenes {

void WorkInDrops::Update() {
    auto* m = cm.get();
    auto* anim = rubbing.get();
    // Drops fade only while the rubbing animator is enabled and moving forward, so pausing it also
    // pauses the fade. A length of zero or less is refused before it becomes the divisor below.
    if (!m || !anim || !anim->isActiveAndEnabled() || anim->speed <= 0 || seconds <= 0) return;
    // The current task decides which bottle's drops fade; during other tasks rec stays null and
    // nothing changes.
    const game::tool_Items* rec = m->select_Task == game::CleaningTask::Shampoo ? &m->_shampoo
                                  : m->select_Task == game::CleaningTask::LiceKilling
                                      ? &m->_antilice_Shampoo
                                      : nullptr;
    if (!rec) return;
    // The share of full alpha lost in this frame. With 6 seconds and a frame of 0.02 s it is about
    // 0.0033, so a full drop is gone after some 300 frames.
    const float step = static_cast<float>(eng::ticksToSeconds(world().time().delta())) / seconds;
    // All drops of the bottle lose the same amount, so one that starts at alpha 0.5 is gone in
    // half the time. Empty entries and drops without a picture are skipped, and alpha stops at 0.
    for (const auto& d : rec->removeable_Items)
        if (auto* p = d ? d->get<eng::Picture>() : nullptr)
            p->color.a = std::max(0.0f, p->color.a - step);
}

void WorkInDrops::check(eng::SceneCheck& check) const {
    check.require("cm", cm);
    check.require("rubbing", rubbing);
}

}  // namespace scenes
