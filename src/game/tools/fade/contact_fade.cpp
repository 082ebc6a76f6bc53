/*
 * Drives one picture's fade through the world's tweens, with the caller's flag choosing between
 * starting and resuming.
 */
#include "game/tools/fade/contact_fade.h"

#include "engine/core/component.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"

namespace game::tools {

void fadeOrResume(eng::Component& owner, bool& isFirst, eng::Picture& mask, float alpha,
                  float seconds, std::function<void()> done) {
    auto& tw = eng::tweens(owner.world());
    if (!isFirst) {
        // The alpha, seconds and done of this call are ignored; the first call's stay in force.
        tw.resume(mask);
        return;
    }
    isFirst = false;
    tw.fade(mask, alpha, seconds)
        .setEase(eng::Ease::Linear)
        .setOnComplete(owner.bind(std::move(done)));
}

void pauseFade(eng::Component& owner, eng::Picture& mask) {
    eng::tweens(owner.world()).pause(mask);
}

}  // namespace game::tools
