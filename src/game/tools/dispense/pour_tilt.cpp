#include "game/tools/dispense/pour_tilt.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "game/tools/my_drag_script.h"

namespace game {

void PourTilt::Start() {
    if (auto* d = drag.get())
        d->PointerDown.AddListener(*this, [this] {
            if (!tilted_) return;
            // Upright in the hand (the drag turns it so), and upright when let go.
            if (auto* dd = drag.get()) dd->StartRotation = eng::Quat::fromEulerZ(0);
            turn(false);
        });
}

void PourTilt::Update() {
    const auto* d = drag.get();
    if (!d) return;
    // Taken from the player's hand by the dispenser: disabled since the press that
    // recorded its pose, and not on its way home.
    const bool dispensing = !d->enabled() && d->firstdown && !d->offDraf;
    if (dispensing && !tilted_) turn(true);
    if (tilted_ && d->offDraf) turn(false);
}

void PourTilt::turn(bool over) {
    tilted_ = over;
    turn_.stop();  // only its own turn: the dispenser's glide runs on
    if (!over && drag.get() && !drag->offDraf) {
        transform().setLocalRotationZ(0);  // in the hand at once
    } else {
        turn_ = eng::tweens(world()).rotateLocal(gameObject(), over ? degrees : 0.0f, seconds);
    }
    if (auto* s = stream.get()) s->transform().setLocalRotationZ(over ? -degrees : 0.0f);
}

void PourTilt::check(eng::SceneCheck& check) const {
    check.require("drag", drag);
}

}  // namespace game
