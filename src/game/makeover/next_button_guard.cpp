/*
 * Passes one press on to onPress, then logs and drops further ones until ShownAgain arms it.
 */
#include "game/makeover/next_button_guard.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

void NextButtonGuard::Press() {
    if (!armed_) {
        log().write("NextButtonGuard: " + gameObject().path() +
                    " pressed again before it was shown again, ignored");
        return;
    }
    // Disarmed before the handler runs, so a ShownAgain called from inside the handler is not
    // overwritten.
    armed_ = false;
    onPress.Invoke();
}

}  // namespace game
