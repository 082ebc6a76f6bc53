/*
 * Ties hint rings to their own object's showing and to their item's presence.
 */
#include "game/treatment/hints/hint_of_item.h"

#include "engine/core/scene.h"
#include "engine/tween/tween_preset.h"

namespace game {

void PulseOnShow::OnEnable() {
    if (auto* p = eng::findPreset(gameObject(), "Pulse")) p->restart();
}

void PulseOnShow::OnDisable() {
    if (auto* p = eng::findPreset(gameObject(), "Pulse")) p->stop();
}

void HintOfItem::Update() {
    // An unset item, or one under a switched-off parent, hides the hint too.
    if (!item || !item->activeInHierarchy()) gameObject().SetActive(false);
}

void HintOfItem::check(eng::SceneCheck& check) const {
    check.require("item", item);
}

}  // namespace game
