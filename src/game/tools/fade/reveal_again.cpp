/*
 * Tests the enable count before raising it, so only the first enable leaves alpha alone.
 */
#include "game/tools/fade/reveal_again.h"

#include "engine/core/game_object.h"
#include "engine/ui/picture.h"

namespace game {

void RevealAgain::OnEnable() {
    if (enables_++ == 0) return;
    if (auto* p = gameObject().get<eng::Picture>()) p->color.a = 1.0f;
}

}  // namespace game
