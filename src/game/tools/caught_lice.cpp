/*
 * Fades each active child tagged "Lice" a little every frame and hides it once it is fully
 * transparent.
 */
#include "game/tools/caught_lice.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/picture.h"

namespace game {

void CaughtLice::Update() {
    if (seconds <= 0) return;
    // The share of a full fade due this frame: 0.02 s over 2.5 s takes 0.008 off the alpha, so an
    // opaque louse lasts about 125 frames.
    const float step = static_cast<float>(eng::ticksToSeconds(world().time().delta())) / seconds;
    for (eng::GameObject* louse : gameObject().children()) {
        if (!louse->activeSelf() || !louse->compareTag("Lice")) continue;
        auto* picture = louse->get<eng::Picture>();
        if (!picture) continue;
        picture->color.a = std::max(0.0f, picture->color.a - step);
        if (picture->color.a <= 0.0f) louse->SetActive(false);
    }
}

}  // namespace game
