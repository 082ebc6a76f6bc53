/*
 * Checks each frame whether another object is near the home taken in Start, and starts a slide
 * only when the answer changes.
 */
#include "game/ui/step_aside.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

void StepAside::Start() {
    home_ = transform().localPosition();
    homeWorld_ = transform().position();
}

bool StepAside::blocked() const {
    for (const auto& o : others) {
        const eng::GameObject* g = o.get();
        if (!g || !g->activeInHierarchy()) continue;
        // Measured from home and not from the current place: otherwise stepping aside would itself
        // clear the way and send the object back.
        const eng::Vec3 d = g->transform().position() - homeWorld_;
        if (d.x * d.x + d.y * d.y <= radius * radius) return true;
    }
    return false;
}

void StepAside::Update() {
    const bool b = blocked();
    if (b == aside_) return;
    aside_ = b;
    move_.stop();
    const eng::Vec3 to = b ? home_ + eng::Vec3{aside.x, aside.y, 0} : home_;
    move_ = eng::tweens(world()).moveLocal(gameObject(), to, seconds).setEase(eng::Ease::InOutQuad);
}

}  // namespace game
