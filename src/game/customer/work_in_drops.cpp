#include "game/customer/work_in_drops.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/picture.h"
#include "game/treatment/customer_manager.h"

namespace game {

void WorkInDrops::Update() {
    auto* m = cm.get();
    auto* anim = rubbing.get();
    if (!m || !anim || !anim->isActiveAndEnabled() || anim->speed <= 0 || seconds <= 0) return;
    const tool_Items* rec = m->select_Task == CleaningTask::Shampoo       ? &m->_shampoo
                            : m->select_Task == CleaningTask::LiceKilling ? &m->_antilice_Shampoo
                                                                          : nullptr;
    if (!rec) return;
    const float step = static_cast<float>(eng::ticksToSeconds(world().time().delta())) / seconds;
    for (const auto& d : rec->removeable_Items)
        if (auto* p = d ? d->get<eng::Picture>() : nullptr)
            p->color.a = std::max(0.0f, p->color.a - step);
}

void WorkInDrops::check(eng::SceneCheck& check) const {
    check.require("cm", cm);
    check.require("rubbing", rubbing);
}

}  // namespace game
