// The camera button's side of a photo: a press waits 0.2 s, takes the camera and next
// buttons off the screen (the camera no longer pressable), waits 0.2 s more, plays the
// shutter (one-shot sound 25) and asks the scene's TakeScreenshot for the photo, which
// brings the buttons back once it is done.
//
// Its routine stops if its object is deactivated, so it sits on an object that stays on
// the screen while the buttons are hidden (never on the camera button itself).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace game {

class CameraScript : public eng::Component {
  public:
    ENG_COMPONENT(CameraScript)

    // --- authored with the scene
    eng::Ref<eng::Button> _camera;  // the camera button
    eng::Ref<eng::Button> _next;    // the next button beside it

    // Bound to the camera button: starts the photo.
    void OnClickCamera();
    void check(eng::SceneCheck& check) const override;

  private:
    eng::Routine ClickCamera();
};

}  // namespace game
