/*
 * Restarts the endless pulse whenever the button is shown.
 */
#include "game/treatment/skip/skip_button.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"

namespace game {

void showSkipButton(eng::GameObject& button) {
    auto& tw = eng::tweens(button.world());
    // Has to precede the scale call, or it would end the new pulse too.
    tw.stop(button);
    button.SetActive(true);
    tw.scale(button, {1, 1, 1}, 0.5f).setEase(eng::Ease::Linear).setLoopPingPong(-1);
}

}  // namespace game
