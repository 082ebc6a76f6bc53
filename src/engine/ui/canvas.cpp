#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"

namespace eng {

int sortingLayerIndex(const std::string& name) {
    if (name == "Customer") return 1;
    if (name == "UI") return 2;
    if (name == "Drag") return 3;
    return 0;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->get<Canvas>()) return false;
    return true;
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (const Canvas* c = p->get<Canvas>()) root = c;
    return root;
}

}  // namespace eng
