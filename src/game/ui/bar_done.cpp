/*
 * Watches the bar and the task number each frame and, when the number changes in time, calls
 * celebrate, which shows the full bar until a set time. Update itself hides it again once until_
 * is reached.
 */
#include "game/ui/bar_done.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tween_preset.h"

namespace game {

void BarDone::Update() {
    const eng::GameObject* b = bar.get();
    if (!b || !task) return;
    const double now = world().time().time();
    const bool shown = b->activeInHierarchy();
    const int t = task();
    if (shown) {
        if (!tracking_) barTask_ = t;
        tracking_ = true;
        seenAt_ = now;
    }
    // seenAt_ is the current time while the bar is shown, so only a hidden bar can be too late:
    // with lateness 0.6 a change 0.5 s after the last sighting counts, one after 0.7 s does not.
    if (tracking_ && t != barTask_) {
        if (now - seenAt_ <= lateness) celebrate(now);
        tracking_ = shown;
        barTask_ = t;
    }
    if (tracking_ && !shown && now - seenAt_ > lateness) tracking_ = false;
    if (celebrating_ && now >= until_) {
        celebrating_ = false;
        if (auto* f = full.get()) f->SetActive(false);
    }
}

void BarDone::celebrate(double now) {
    auto* f = full.get();
    if (!f) return;
    f->SetActive(true);
    if (auto* p = pop.get()) p->restart();
    if (auto* s = sparkle.get()) s->Play();
    celebrating_ = true;
    until_ = now + seconds;
}

void BarDone::check(eng::SceneCheck& check) const {
    check.require("bar", bar);
    check.require("full", full);
    if (!task) check.fail("task", "is not set");
}

}  // namespace game
