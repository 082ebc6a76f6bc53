/*
 * Plays the before/after reveal as one coroutine. comparing starts the tweens of a step, sleeps,
 * and goes on to the next; the pace comes from the waits alone, not from tweens reporting that
 * they are done. The helpers above it hold the steps that need several lookups. The references
 * arrive by value in RevealObjects and so live as long as the coroutine does, while the owner is a
 * plain reference that may be used only after its life watch has been asked.
 */
#include "game/makeover/reveal.h"

#include "engine/core/world.h"
#include "engine/tween/tween_preset.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "game/shell/game_manager.h"
#include "game/shell/sound_index.h"
#include "game/treatment/shared/scene_steps.h"

namespace game::makeover {

namespace ts = game::treatment;

namespace {

void stepThree(const eng::Component& owner, const RevealObjects& o) {
    eng::GameObject* character = ts::need(owner, o.character, "_character");
    if (!character) return;
    if (eng::GameObject* first = character->child(0))
        first->SetActive(false);
    else
        ts::missing(owner, "the first child of _character");
    // The tween is only started here. The move to the new parent below happens in the same call,
    // not after the 0.5 s of scaling.
    eng::tweens(owner.world())
        .scale(*character, {kRevealScale, kRevealScale, 1}, 0.5f)
        .setEase(eng::Ease::Linear);
    eng::CanvasGroup* newLook = ts::need(owner, o.newLook, "newLook");
    // The target is found by position: newLook, its child 0, then that one's child 0. Reordering
    // those children in the scene changes where the character lands. If the chain breaks, the
    // character stays under its old parent, already scaling down.
    eng::GameObject* frame = newLook ? newLook->gameObject().child(0) : nullptr;
    eng::GameObject* holder = frame ? frame->child(0) : nullptr;
    if (!holder) {
        if (newLook) ts::missing(owner, "the first child of newLook's first child");
        return;
    }
    character->setParent(holder, true);
}

void sortBeard(const eng::Component& owner, const RevealObjects& o) {
    eng::Picture* beard = ts::need(owner, o.beard, "_beard.change_Image");
    if (!beard) return;
    // The order is set on the canvas of the beard's own object; no parent is searched for one.
    if (auto* canvas = beard->gameObject().get<eng::Canvas>())
        canvas->sortingOrder = kBeardSortingOrder;
    else
        ts::missing(owner, "the canvas of _beard.change_Image");
}

void playIn(const eng::Component& owner, const eng::Ref<eng::Button>& button,
            std::string_view field) {
    if (eng::Button* b = ts::need(owner, button, field)) ts::playPreset(&b->gameObject(), "In");
}

}  // namespace

eng::Routine comparing(const eng::Component& owner, RevealObjects o) {
    // Taken while the owner is certainly there. After each wait it is asked before anything else,
    // since the owner may have been destroyed meanwhile and using the reference would then be
    // undefined behaviour.
    const eng::LifeWatch alive = owner.lifeWatch();
    auto& tw = eng::tweens(owner.world());

    // 0
    if (eng::Picture* fade = ts::need(owner, o.fadeImage, "fade_Image"))
        tw.fade(*fade, 1.0f, 1.0f).setEase(eng::Ease::Linear);
    co_await eng::WaitForSeconds{1.0};
    if (alive.expired()) co_return;
    // 1
    ts::setActive(ts::need(owner, o.oldLookBg, "oldLook_Bg"), true);
    co_await eng::WaitForSeconds{1.0};
    if (alive.expired()) co_return;
    // 2
    if (eng::Picture* fade = ts::need(owner, o.fadeImage, "fade_Image")) {
        // The callback runs a second later, so it holds a Ref and looks the picture up again
        // instead of keeping the raw pointer.
        eng::Ref<eng::Picture> image = fade;
        tw.fade(*fade, 0.0f, 1.0f).setEase(eng::Ease::Linear).setOnComplete([image] {
            if (eng::Picture* p = image.get()) p->gameObject().SetActive(false);
        });
    }
    co_await eng::WaitForSeconds{1.0};
    if (alive.expired()) co_return;
    // 3
    stepThree(owner, o);
    co_await eng::WaitForSeconds{1.0};
    if (alive.expired()) co_return;
    // 4
    if (eng::CanvasGroup* old = ts::need(owner, o.oldLook, "oldLook")) tw.fade(*old, 0.0f, 1.0f);
    // Both fades last 1 s but start only 0.1 s apart, so for 0.9 s the two looks are blended.
    co_await eng::WaitForSeconds{0.1};
    if (alive.expired()) co_return;
    // 5
    if (eng::CanvasGroup* now = ts::need(owner, o.newLook, "newLook")) tw.fade(*now, 1.0f, 1.0f);
    if (o.sortBeard) sortBeard(owner, o);
    co_await eng::WaitForSeconds{1.0};
    if (alive.expired()) co_return;
    // 6
    ts::playOneShot(owner, sound::kRevealNewLook);
    if (GameManager* gm = GameManager::instance(owner.world()))
        gm->ShowConfetti();
    else
        ts::missing(owner, "GameManager.instance");
    co_await eng::WaitForSeconds{0.2};
    if (alive.expired()) co_return;
    // 7, 8
    for (int i = 0; i < 2; ++i) {
        // Two cheers here and one after the loop, 0.6 s apart: at 0, 0.6 and 1.2 s.
        ts::playOneShot(owner, sound::kRevealCheer);
        co_await eng::WaitForSeconds{0.6};
        if (alive.expired()) co_return;
    }
    // 9
    ts::playOneShot(owner, sound::kRevealCheer);
    // Reached 6.5 s after the start: four waits of 1, then 0.1, 1, 0.2 and twice 0.6.
    playIn(owner, o.camera, "_camera");
    playIn(owner, o.next, "_next");
}

}  // namespace game::makeover
