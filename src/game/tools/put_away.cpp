#include "game/tools/put_away.h"

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "game/tools/my_drag_script.h"

namespace game {

void PutAway::Update() {
    const MyDragScript* d = drag.get();
    eng::CanvasGroup* g = group.get();
    if (!d || !g) return;
    // Back at rest after a send-away: disabled with the send-away's mark still on it, and no
    // longer moving there (its closing turn may still run).
    const bool done = !d->enabled() && d->offDraf;
    if (done == away_) return;
    away_ = done;
    fade_.stop();
    fade_ = eng::tweens(world()).fade(*g, done ? 0.0f : 1.0f, seconds);
    g->blocksRaycasts = !done;
}

void PutAway::check(eng::SceneCheck& check) const {
    check.require("drag", drag);
    check.require("group", group);
}

}  // namespace game
