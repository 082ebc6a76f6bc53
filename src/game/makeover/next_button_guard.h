// Guards a makeover's next button against a second press. A press counts once; later
// presses are ignored until the button has been shown again (slid back in by the makeover),
// so a double tap, or a tap while its "Out" slide plays, cannot move the item list on twice.
// Only the button's press is guarded: code that calls the next handler itself (the girl's
// steamer) is never held back.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

namespace game {

class NextButtonGuard : public eng::Component {
  public:
    ENG_COMPONENT(NextButtonGuard)

    eng::UiEvent<> onPress;  // the next handler, called for a press that counts

    // Bound to the button's click: passes the press on once, then holds until ShownAgain.
    void Press();
    // The button has been shown again: its next press counts.
    void ShownAgain() { armed_ = true; }
    bool armed() const { return armed_; }

  private:
    bool armed_ = true;
};

}  // namespace game
