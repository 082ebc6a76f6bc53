// Pimples on the boy's manager for the pimple tools and the skip.
#pragma once

#include "engine/anim/animator.h"
#include "game/tools/pimple/pimple_remove.h"
#include "support/game/tool_scene.h"

namespace tooltest {

// `n` pimples in a row on the boy's manager, the first open with its hint.
struct Pimples {
    // Declared first because `cm` and `skip` are initialised from it, in declaration order.
    Scene s;
    game::Customer_Manager& cm = s.boy();
    std::vector<eng::GameObject*> pimples;
    eng::GameObject& skip = s.object("SkipBtn");

    explicit Pimples(game::CleaningTask task, int n = 4) {
        cm.select_Task = task;
        // The hints have to exist before the loop, which indexes them by pimple.
        cm._pimple_Remover.indicator = hints(s, "PimpleHint", n);
        for (int i = 0; i < n; ++i) {
            // Pimples stand 3 units apart with areas 1 unit wide, so a tool of the same size
            // placed on one does not reach its neighbour.
            auto& p = s.layer("Pimple" + std::to_string(i), "Pimple", {3.0f * i, 0});
            p.get<eng::BoxArea>()->setEnabled(i == 0);
            cm._pimple_Remover.indicator[i]->SetActive(i == 0);
            // The third part starts transparent and the others opaque, so part(i, 2) is 0 at
            // first.
            for (int c = 0; c < 5; ++c)
                s.picture(s.object("Part" + std::to_string(c), &p), c == 2 ? 0.0f : 1.0f);
            auto& script = p.add<game::PimpleRemove>();
            script.cm = &cm;
            auto& place = s.object("SqueezePlace", nullptr, {3.0f * i, 1});
            place.SetActive(false);
            script.tool_pos = &place;
            script.laser_Tool_pos = &s.object("LaserPlace", nullptr, {3.0f * i, 2});
            // The one-second clip fires OnAnimComplete at its very end. The animator is disabled
            // below, so nothing plays until it is enabled.
            script._Anim = &p.add<eng::Animator>(eng::AnimatorController().state(
                "Squeeze", eng::ClipBuilder("Squeeze", 1).event(1, "OnAnimComplete")));
            p.get<eng::Animator>()->setEnabled(false);
            cm._pimple_Remover.removeable_Items.emplace_back(p);
            pimples.push_back(&p);
        }
        skip.SetActive(false);
        cm._skip_Btn = &skip;
        // The step comes last, so the scripts first run with their fields filled.
        s.w.step();
    }
    // Neither index is checked; `child` runs from 0 to 4.
    float part(int pimple, int child) { return alphaOf(*pimples[pimple]->child(child)); }
};

}  // namespace tooltest
