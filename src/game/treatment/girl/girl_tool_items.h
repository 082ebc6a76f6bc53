// The girl's tool record: one tool that works on a list of items, and its progress counter.
// Like the boy's record without the particle field; `tool_Pos` is where her tweezers glide
// back to after a pick.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

// A plain record: the scene fills the references, tool scripts count in `Index`.
struct Girl_Tool_Items {
    eng::Ref<eng::GameObject> tool;  // carries a MyDragScript (and for some a polygon area)
    std::vector<eng::Ref<eng::GameObject>> removeable_Items;  // each with a trigger area
    std::vector<eng::Ref<eng::GameObject>> indicator;         // one hint per item
    eng::Ref<eng::GameObject> tool_Pos;                       // rest placement
    int Index = 0;
};

}  // namespace game
