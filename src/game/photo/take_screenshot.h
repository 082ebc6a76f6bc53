// The scene's photographer: TakeAShot captures the screen at the end of the frame (the
// world as it stands then, as it will be shown), names the photo from ScreenShotName and the
// local time, keeps the prefix under the preference "ImageName", and saves it into the album
// GameName of the gallery. A saved photo blinks the flash for one frame and writes its file
// name to the log; a failed one writes "Photo not saved: " and why, and skips the flash.
// Either way the buttons of CS come back 1 s later, the camera no longer pressable (one
// photo a reveal).
//
// GetFromGaller asks the gallery for a photo ("Image path: " and the path in the log) and
// shows it on ScreenImg for 1 s; a picture that does not load writes "Couldn't load texture
// from " and the path.
//
// One per scene: TakeScreenshot::instance(world) is the newest one created, nullptr once
// its scene is gone. Its routines stop if its object is deactivated, so it lives on an
// object that stays active.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/picture.h"

namespace game {

class CameraScript;

class TakeScreenshot : public eng::Component {
  public:
    ENG_COMPONENT(TakeScreenshot)

    static TakeScreenshot* instance(eng::World& world);

    // --- authored with the scene
    eng::Ref<eng::GameObject> blink;   // the flash
    std::string GameName;              // the album
    std::string ScreenShotName;        // the file names' prefix
    eng::Ref<eng::Picture> ScreenImg;  // shows a picked photo
    eng::Ref<CameraScript> CS;         // whose buttons come back after the photo

    // The sprite id a picked photo is shown under.
    static constexpr const char* kPickedSprite = "runtime:gallery/picked";

    void Awake() override;
    void TakeAShot();
    void GetFromGaller();
    // Waits `_Delay` seconds, then sets Obj's visibility to `activateNow` if it still exists.
    eng::Routine ObjectActivation(eng::Ref<eng::GameObject> Obj, float _Delay, bool activateNow);
    void check(eng::SceneCheck& check) const override;

  private:
    eng::Routine CaptureIt();
    void showPicked(const std::string& path);
};

}  // namespace game
