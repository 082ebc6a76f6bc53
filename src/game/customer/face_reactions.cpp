#include "game/customer/face_reactions.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"

namespace game {

// --- the boy's face

void FaceReactions::Start() {
    if (auto* m = cm.get()) happy_.start(static_cast<int>(m->select_Task));
}

void FaceReactions::Update() {
    auto* m = cm.get();
    auto* e = eyes.get();
    if (!m || !e) return;
    const double now = eng::ticksToSeconds(world().time().now());
    const bool glad = happy_.happy(static_cast<int>(m->select_Task), now, happySeconds);
    const bool hurt = m->lips && m->lips_SP.size() > 1 && m->lips->sprite == m->lips_SP[1];
    e->sprite = hurt ? wince : (glad ? happy : neutral);
}

void FaceReactions::check(eng::SceneCheck& check) const {
    check.require("cm", cm);
    check.require("eyes", eyes);
}

// --- her face

void GirlFace::Start() {
    if (auto* m = gcm.get()) happy_.start(static_cast<int>(m->select_Task));
}

void GirlFace::Update() {
    auto* m = gcm.get();
    auto* e = eyes.get();
    auto* l = lips.get();
    if (!m || !e || !l) return;
    const double now = eng::ticksToSeconds(world().time().now());
    const bool glad = happy_.happy(static_cast<int>(m->select_Task), now, happySeconds);
    bool squeezing = false;
    if (m->select_Task == Girl_Cleaning_Task::Pimple_Exit)
        for (const auto& p : m->_pimple_Remover.removeable_Items)
            if (const auto* a = p ? p->get<eng::Animator>() : nullptr; a && a->enabled())
                if (p->childCount() > 5 && p->child(5)->activeSelf()) squeezing = true;
    const bool relaxing = m->hand_Anim && m->hand_Anim->activeInHierarchy();
    if (glad) {
        e->sprite = "girl/eyes_happy";
        l->sprite = "girl/lips_smile";
    } else if (squeezing) {
        e->sprite = "girl/eyes_wince";
        l->sprite = "girl/lips_wince";
    } else {
        e->sprite = relaxing ? "girl/eyes_closed" : "girl/eyes_neutral";
        l->sprite = "girl/lips_neutral";
    }
}

void GirlFace::check(eng::SceneCheck& check) const {
    check.require("gcm", gcm);
    check.require("eyes", eyes);
    check.require("lips", lips);
}

}  // namespace game
