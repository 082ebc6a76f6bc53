/*
 * Decides whether a control may react by checking the canvas groups around it, and turns an
 * accepted left click into onClick.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace eng {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        const CanvasGroup* g = o->get<CanvasGroup>();
        if (!g || !g->isActiveAndEnabled()) continue;
        if (!g->interactable) return false;
        // This group's own flag has already been checked; only the groups above it stop counting.
        if (g->ignoreParentGroups) break;
    }
    return true;
}

void Button::OnPointerClick(const PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace eng
