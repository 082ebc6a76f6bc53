/*
 * Runs the steamer as a chain: Start plays "Down" and books one delayed call, that call starts
 * both fades, and the end of the hair's fade plays "Up", about 7 s after the start (4 + 3).
 */
#include "game/makeover/steamer.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "game/makeover/item_selection.h"
#include "game/makeover/makeover_steps.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/treatment/shared/scene_steps.h"

namespace game {

namespace ts = game::treatment;

void Steamer::Start() {
    ts::restartPreset(&gameObject(), "Down");
    // Both callbacks run later, so they share a Ref and look the steamer up again each time
    // instead of capturing this.
    eng::Ref<Steamer> self = this;
    Invoke("Steam", kWait, [self] {
        Steamer* s = self.get();
        if (!s) return;
        auto& tw = eng::tweens(s->world());
        if (eng::Picture* card = makeover::surfaceCardPicture(*s, s->_scratch.get()))
            tw.fade(*card, 0.0f, kFade).setEase(eng::Ease::Linear);
        ItemSelection* is = ts::need(*s, s->IS, "IS");
        eng::Picture* colored = is ? ts::need(*s, is->colored_Hair, "IS.colored_Hair") : nullptr;
        // "Up" hangs on this picture's fade; without the picture the steamer stays down.
        if (!colored) return;
        tw.fade(*colored, 1.0f, kFade).setEase(eng::Ease::Linear).setOnComplete([self] {
            if (Steamer* done = self.get()) ts::restartPreset(&done->gameObject(), "Up");
        });
    });
}

void Steamer::check(eng::SceneCheck& check) const {
    check.require("_scratch", _scratch);
    check.require("IS", IS);
}

}  // namespace game
