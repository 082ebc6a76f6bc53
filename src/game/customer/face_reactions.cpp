/*
 * Chooses face pictures each frame from the manager's current state. Progress is folded into one
 * number by gladKey, and `happy_` turns that number and the game clock into a glad flag. The boy's
 * wince is read from his lips and wins over gladness; hers is worked out from the pimples being
 * removed and gives way to it.
 */
#include "game/customer/face_reactions.h"

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/makeover/girl_item_selection.h"
#include "game/makeover/item_selection.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"

namespace game {

namespace {
// What the face is glad about: the task moving on, and each makeover choice.
constexpr int kChoiceStep = 64;  // above every task's value
// Packs task and choice count into one key that differs whenever either does. With task value 3
// and two choices it is 3 + 64 * 2 = 131; since task values stay below 64, no other pair gives
// 131. A missing selection counts as no choices.
int gladKey(const Customer_Manager& m) {
    const ItemSelection* is = m.IS.get();
    return static_cast<int>(m.select_Task) + kChoiceStep * (is ? is->choicesMade : 0);
}
int gladKey(const Girl_Customer_Manager& m) {
    const Girl_Item_Selection* gis = m.GIS.get();
    return static_cast<int>(m.select_Task) + kChoiceStep * (gis ? gis->choicesMade : 0);
}
}  // namespace

// --- the boy's face

void FaceReactions::Start() {
    // Update compares against the key given here, so the state the face starts in is the baseline.
    if (auto* m = cm.get()) happy_.start(gladKey(*m));
}

void FaceReactions::Update() {
    auto* m = cm.get();
    auto* e = eyes.get();
    if (!m || !e) return;
    const double now = eng::ticksToSeconds(world().time().now());
    const bool glad = happy_.happy(gladKey(*m), now, happySeconds);
    // The manager's second lip picture serves as the sign of pain. It is read before the makeover
    // branch below rewrites the lips, and the size test guards the index.
    const bool hurt = m->lips && m->lips_SP.size() > 1 && m->lips->sprite == m->lips_SP[1];
    e->sprite = hurt ? wince : (glad ? happy : neutral);
    // In the makeover he smiles at each choice.
    if (m->select_Task == CleaningTask::Hair_Coloring && m->lips && m->lips_SP.size() > 2)
        m->lips->sprite = m->lips_SP[glad ? 2 : 0];
}

namespace {

// A picture the face switches to must be named (an empty name would show no eyes at all).
void requireNamed(eng::SceneCheck& check, std::string_view field, const eng::SpriteId& sprite) {
    if (sprite.empty()) check.fail(field, "names no picture");
}

}  // namespace

void FaceReactions::check(eng::SceneCheck& check) const {
    check.require("cm", cm);
    check.require("eyes", eyes);
    requireNamed(check, "neutral", neutral);
    requireNamed(check, "happy", happy);
    requireNamed(check, "wince", wince);
}

// --- her face

void GirlFace::Start() {
    if (auto* m = gcm.get()) happy_.start(gladKey(*m));
}

void GirlFace::Update() {
    auto* m = gcm.get();
    auto* e = eyes.get();
    auto* l = lips.get();
    // All three are needed: with any one missing, neither eyes nor lips change.
    if (!m || !e || !l) return;
    const double now = eng::ticksToSeconds(world().time().now());
    const bool glad = happy_.happy(gladKey(*m), now, happySeconds);
    bool squeezing = false;
    if (m->select_Task == Girl_Cleaning_Task::Pimple_Exit)
        for (const auto& p : m->_pimple_Remover.removeable_Items)
            if (const auto* a = p ? p->get<eng::Animator>() : nullptr; a && a->enabled())
                if (p->childCount() > 5 && p->child(5)->activeSelf()) squeezing = true;
    const bool relaxing = m->hand_Anim && m->hand_Anim->activeInHierarchy();
    // Order sets the priority: gladness hides a wince, and a wince hides the relaxed look.
    if (glad) {
        e->sprite = eyeSprites.happy;
        l->sprite = lipSprites.smile;
    } else if (squeezing) {
        e->sprite = eyeSprites.wince;
        l->sprite = lipSprites.wince;
    } else {
        // Relaxing closes only the eyes; the lips stay neutral.
        e->sprite = relaxing ? eyeSprites.closed : eyeSprites.neutral;
        l->sprite = lipSprites.neutral;
    }
}

// Each picture Update can assign is checked, so an unnamed one is reported here and not first
// noticed as a blank face.
void GirlFace::check(eng::SceneCheck& check) const {
    check.require("gcm", gcm);
    check.require("eyes", eyes);
    check.require("lips", lips);
    requireNamed(check, "eyeSprites.neutral", eyeSprites.neutral);
    requireNamed(check, "eyeSprites.happy", eyeSprites.happy);
    requireNamed(check, "eyeSprites.wince", eyeSprites.wince);
    requireNamed(check, "eyeSprites.closed", eyeSprites.closed);
    requireNamed(check, "lipSprites.neutral", lipSprites.neutral);
    requireNamed(check, "lipSprites.wince", lipSprites.wince);
    requireNamed(check, "lipSprites.smile", lipSprites.smile);
}

}  // namespace game
