// A grown-ups' check in front of what leads out of the game (a web link, quitting): a panel
// asks a sum of two numbers from 11 to 19 and offers three answers; only the right one goes
// on. A wrong answer, or the close button, hides the panel and does nothing else; a child of
// six will not hit the right one by chance often, and never without reading the sum.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class ParentalGate : public eng::Component {
  public:
    ENG_COMPONENT(ParentalGate)

    eng::Ref<eng::GameObject> panel;             // shown while asking
    eng::Ref<eng::Text> question;                // "What is 12 + 15?"
    std::array<eng::Ref<eng::Text>, 3> answers;  // the three answer buttons' labels

    // Asks; `then` runs once the right answer is chosen. A new ask replaces one still open.
    void Ask(std::function<void()> then);
    // The answer button `i` (0 to 2) was pressed.
    void Answer(int i);
    // The close button: nothing happens.
    void Close();
    bool asking() const { return static_cast<bool>(then_); }
    // The index of the right answer while asking (for tests and the bot's grown-up).
    int rightAnswer() const { return right_; }
    void check(eng::SceneCheck& check) const override;

  private:
    std::function<void()> then_;
    int right_ = -1;
};

}  // namespace game
