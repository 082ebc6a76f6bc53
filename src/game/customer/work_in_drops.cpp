/*
 * Each frame in which the rubbing animation runs, takes a little alpha off the drop pictures
 * listed by the current task's bottle. The fade pauses and resumes with the animation.
 */
#include "game/customer/work_in_drops.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/picture.h"
#include "game/tools/fade/served_manager.h"

namespace game {

void WorkInDrops::Update() {
    auto* anim = rubbing.get();
    if (!anim || !anim->isActiveAndEnabled() || anim->speed <= 0 || seconds <= 0) return;
    // The early return above keeps the divisor positive. At the default 6 s, a 0.03 s frame takes
    // off 0.005, so a full drop needs 200 such frames.
    const float step = static_cast<float>(eng::ticksToSeconds(world().time().delta())) / seconds;
    serve(cm, gcm, [&](auto& m) {
        using Task = decltype(m.select_Task);
        const auto* rec = m.select_Task == Task::Shampoo       ? &m._shampoo
                          : m.select_Task == Task::LiceKilling ? &m._antilice_Shampoo
                                                               : nullptr;
        // Rubbing during another task fades nothing.
        if (!rec) return;
        for (const auto& d : rec->removeable_Items)
            if (auto* p = d ? d->template get<eng::Picture>() : nullptr)
                p->color.a = std::max(0.0f, p->color.a - step);
    });
}

void WorkInDrops::check(eng::SceneCheck& check) const {
    if (!cm && !gcm) check.fail("cm", "neither manager is set");
    check.require("rubbing", rubbing);
}

}  // namespace game
