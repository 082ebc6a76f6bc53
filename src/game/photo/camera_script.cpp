/*
 * Turns a press of the camera button into a timed sequence. OnClickCamera starts the ClickCamera
 * coroutine and returns at once; the coroutine hides the buttons, plays the shutter and hands over
 * to TakeScreenshot. A missing button costs only its own step.
 */
#include "game/photo/camera_script.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/photo/take_screenshot.h"
#include "game/shell/sound_index.h"
#include "game/shell/sound_manager.h"

namespace game {

void CameraScript::OnClickCamera() {
    StartCoroutine(ClickCamera(), "OnClickCamera");
}

eng::Routine CameraScript::ClickCamera() {
    co_await eng::WaitForSeconds{0.2};
    if (auto* camera = _camera.get()) {
        // Two separate states are switched off here and neither is restored in this class. Whoever
        // brings the camera back must set interactable as well as activate the object.
        camera->interactable = false;
        camera->gameObject().SetActive(false);
    } else {
        log().write("CameraScript: _camera is not set; nothing to hide");
    }
    if (auto* next = _next.get())
        next->gameObject().SetActive(false);
    else
        log().write("CameraScript: _next is not set; nothing to hide");
    co_await eng::WaitForSeconds{0.2};
    if (auto* sound = SoundManager::Instance(world()))
        sound->PlaySingleSound(sound::kShutter, false);
    if (auto* shot = TakeScreenshot::instance(world()))
        shot->TakeAShot();
    else
        log().write("CameraScript: the scene has no TakeScreenshot; no photo");
}

void CameraScript::check(eng::SceneCheck& check) const {
    check.require("_camera", _camera);
    check.require("_next", _next);
}

}  // namespace game
