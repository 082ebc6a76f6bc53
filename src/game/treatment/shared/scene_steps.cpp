/*
 * Carries out single scene changes for a treatment step, from switching an object or component to
 * moving the progress bar or asking for an ad. Operations on a component of an object go through
 * componentOf, which keeps two failures apart: a null object passes silently, since the lookup
 * that gave it has already logged it, while an object without the component is logged here. List
 * operations fetch their elements through entry, so one empty reference costs one log line and the
 * rest of the list is still handled. The two require functions report to a scene check instead.
 */
#include "game/treatment/shared/scene_steps.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/button.h"
#include "game/ads/ads_manager.h"
#include "game/shell/sound_index.h"
#include "game/shell/sound_manager.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/shared/bar_high.h"

namespace game::treatment {

void missing(const eng::Component& owner, std::string_view what) {
    owner.world().log().write(std::string(owner.typeName()) + ": " + std::string(what) +
                              " is missing, skipped");
}

// There is no owner to log with, so a null object leaves no trace here; the line has to come from
// the lookup before it.
void setActive(eng::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

namespace {
// The log names both the component and the field: a tool without its script, looked up as
// "_spray.tool", gives "the drag component of _spray.tool is missing, skipped".
template <class C>
C* componentOf(const eng::Component& owner, eng::GameObject* obj, std::string_view field,
               std::string_view what) {
    if (!obj) return nullptr;
    C* c = obj->get<C>();
    if (!c) missing(owner, std::string(what) + " of " + std::string(field));
    return c;
}
}  // namespace

void setBox(const eng::Component& owner, eng::GameObject* obj, bool on, std::string_view field) {
    if (auto* a = componentOf<eng::BoxArea>(owner, obj, field, "the box area")) a->setEnabled(on);
}

void setPolygon(const eng::Component& owner, eng::GameObject* obj, bool on,
                std::string_view field) {
    if (auto* a = componentOf<eng::PolygonArea>(owner, obj, field, "the polygon area"))
        a->setEnabled(on);
}

void setAnimator(const eng::Component& owner, eng::GameObject* obj, bool on,
                 std::string_view field) {
    if (auto* a = componentOf<eng::Animator>(owner, obj, field, "the animator")) a->setEnabled(on);
}

void setButton(const eng::Component& owner, eng::GameObject* obj, bool on, std::string_view field) {
    if (auto* b = componentOf<eng::Button>(owner, obj, field, "the button")) b->setEnabled(on);
}

void setBoxes(const eng::Component& owner, const std::vector<eng::Ref<eng::GameObject>>& list,
              bool on, std::string_view listName) {
    // With three entries of which the second is empty, boxes 0 and 2 are switched and the log
    // names listName[1].
    for (std::size_t i = 0; i < list.size(); ++i)
        setBox(owner, entry(owner, list, static_cast<long long>(i), listName), on, listName);
}

void openEach(const eng::Component& owner, const std::vector<eng::Ref<eng::GameObject>>& list,
              std::string_view listName) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Looked up once and used for both calls, so an empty entry is logged once. An object that
        // has no box area is still activated.
        eng::GameObject* obj = entry(owner, list, static_cast<long long>(i), listName);
        setActive(obj, true);
        setBox(owner, obj, true, listName);
    }
}

MyDragScript* drag(const eng::Component& owner, eng::GameObject* tool, std::string_view field) {
    return componentOf<MyDragScript>(owner, tool, field, "the drag component");
}

void activateTool(const eng::Component& owner, eng::GameObject* tool, std::string_view field) {
    if (auto* d = drag(owner, tool, field)) {
        // Set before enabling, so this function never leaves the component enabled with the flag
        // still unset.
        d->Animbool = true;
        d->setEnabled(true);
    }
}

void setAnimbool(const eng::Component& owner, eng::GameObject* tool, std::string_view field) {
    if (auto* d = drag(owner, tool, field)) d->Animbool = true;
}

void enableDrag(const eng::Component& owner, eng::GameObject* tool, std::string_view field) {
    if (auto* d = drag(owner, tool, field)) d->setEnabled(true);
}

void sendAway(const eng::Component& owner, eng::GameObject* tool, std::string_view field) {
    if (auto* d = drag(owner, tool, field)) d->Drag_off(false);
}

void restartPreset(eng::GameObject* obj, std::string_view id) {
    if (obj) eng::restartPreset(*obj, id);
}

void playPreset(eng::GameObject* obj, std::string_view id) {
    if (obj) eng::playPreset(*obj, id);
}

void setFill(const eng::Component& owner, const eng::Ref<eng::Picture>& fillbar, float amount) {
    if (auto* bar = need(owner, fillbar, "fillbar")) {
        // The old fill has to be handed over before it is overwritten: resetting a bar from 0.8 to
        // 0 notes 0.8, not 0.
        owner.world().system<BarHigh>().note(bar->fillAmount);
        bar->fillAmount = amount;
    }
}

void addFill(const eng::Component& owner, const eng::Ref<eng::Picture>& fillbar, float amount) {
    // A relative change that notes nothing: after two additions of 0.25 to an empty bar, the next
    // setFill is what reports 0.5.
    if (auto* bar = need(owner, fillbar, "fillbar")) bar->fillAmount += amount;
}

void playRandomBurst(const eng::Component& owner,
                     const std::vector<eng::Ref<eng::ParticleSystem>>& bursts,
                     int& particle_Index) {
    // An empty list leaves the caller's particle_Index as it was. Otherwise the drawn index is
    // stored before the lookup, so it changes even when that entry turns out to be empty.
    if (bursts.empty()) {
        missing(owner, "task_P[0]");
        return;
    }
    particle_Index = owner.world().random().range(0, static_cast<int>(bursts.size()));
    if (auto* p = entry(owner, bursts, particle_Index, "task_P")) p->Play();
}

void playOneShot(const eng::Component& owner, int index) {
    if (auto* s = SoundManager::Instance(owner.world()))
        s->PlaySingleSound(index, false);
    else
        missing(owner, "SoundManager.Instance");
}

void stopToolSound(const eng::Component& owner) {
    if (auto* s = SoundManager::Instance(owner.world()))
        s->PlayToolSound(sound::kToolShower, false);
    else
        missing(owner, "SoundManager.Instance");
}

void askInterstitial(const eng::Component& owner) {
    if (auto* ads = AdsManager::Instance(owner.world()))
        ads->Show_Ad_Inter(nullptr, false);
    else
        missing(owner, "AdsManager.Instance");
}

void zoom(const eng::Component& owner, const eng::Ref<eng::Animator>& zoom_Anim,
          std::string_view trigger) {
    if (auto* a = need(owner, zoom_Anim, "zoom_Anim")) {
        // Enabled first, so that the trigger is set on an animator that is already on.
        a->setEnabled(true);
        a->SetTrigger(trigger);
    }
}

void requireTool(eng::SceneCheck& check, std::string_view field,
                 const eng::Ref<eng::GameObject>& tool) {
    check.require(field, tool);
    // Tested only when the reference is set: an empty one is already covered by require and must
    // not be dereferenced.
    if (tool && !tool->get<MyDragScript>()) check.fail(field, "has no MyDragScript");
}

void requireSprites(eng::SceneCheck& check, std::string_view field,
                    const std::vector<eng::SpriteId>& sprites, std::size_t count) {
    // Only the length counts, and a longer list passes: three sprites with a count of 4 fail, five
    // do not.
    if (sprites.size() < count)
        check.fail(field, "needs at least " + std::to_string(count) + " sprites");
}

}  // namespace game::treatment
