// The lice the shower catches are rinsed away: every louse pulled onto the holder (the
// shower head's catch) fades out over `seconds` while it rides there and is then hidden, so
// none rides on the shower to the end of the level. Sits on the holder the lice's LiceScript
// names as lice_Pos.
#pragma once

#include "engine/core/component.h"

namespace game {

class CaughtLice : public eng::Component {
  public:
    ENG_COMPONENT(CaughtLice)
    float seconds = 2.5f;  // from a caught louse to nothing

    void Update() override;
};

}  // namespace game
