/*
 * Blinks the hand hint over many timed waits, and does two immediate steps of the squeeze that
 * accept a null object. None of them depends on the manager's type.
 */
#include "game/treatment/shared/handlers.h"

#include "engine/core/game_object.h"
#include "game/treatment/skip/skip_button.h"

namespace game::treatment {

// Both references are used after each wait, so the owner and its sprite list must outlive the
// routine. A full run lasts 1000 x 4 x 0.2 = 800 s.
eng::Routine blinkHand(const eng::Component& owner, eng::Ref<eng::GameObject> dandruff_Ind,
                       const std::vector<eng::SpriteId>& hand_Sprite) {
    static constexpr int kFrames[4] = {0, 1, 0, 1};
    for (int round = 0; round < kHandRounds; ++round) {
        for (int frame : kFrames) {
            co_await eng::WaitForSeconds{kHandFrameWait};
            // Looked up afresh after the wait, since the object can go while the routine is
            // suspended.
            eng::GameObject* hint = need(owner, dandruff_Ind, "dandruff_Ind");
            if (!hint) co_return;
            auto* picture = hint->get<eng::Picture>();
            if (!picture) {
                missing(owner, "the picture of dandruff_Ind");
                co_return;
            }
            // A list of one sprite shows frame 0, then ends the routine at frame 1, 0.4 s in.
            if (frame >= static_cast<int>(hand_Sprite.size())) {
                missing(owner, "hand_Sprite[" + std::to_string(frame) + "]");
                co_return;
            }
            picture->sprite = hand_Sprite[static_cast<std::size_t>(frame)];
        }
    }
}

void showSqueezerParts(eng::GameObject* squeezer) {
    if (!squeezer) return;
    const auto& children = squeezer->children();
    for (std::size_t i = 1; i < children.size(); ++i) children[i]->SetActive(true);
}

void pulseSkipButton(eng::GameObject* skip) {
    if (skip) showSkipButton(*skip);
}

}  // namespace game::treatment
