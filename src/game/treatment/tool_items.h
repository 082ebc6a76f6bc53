// One tool that works on a list of items, and the tool's progress counter.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace eng {
class ParticleSystem;
}

namespace game {

// A plain record: the scene fills the references, tool scripts count in `Index`.
struct tool_Items {
    eng::Ref<eng::GameObject> tool;  // carries a MyDragScript (and for some a polygon area)
    std::vector<eng::Ref<eng::GameObject>> removeable_Items;  // each with a box trigger area
    std::vector<eng::Ref<eng::GameObject>> indicator;         // one hint per item
    eng::Ref<eng::GameObject> tool_Pos;                       // rest placement
    eng::Ref<eng::ParticleSystem> tool_P;                     // the tool's own particles
    int Index = 0;
};

}  // namespace game
