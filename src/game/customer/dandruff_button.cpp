/*
 * Both buttons run the same steps through DandruffButtonSteps, each with its own manager: enabling
 * reports the button as shown, and each update polls until the steps are done, then deactivates
 * the button, which also ends the polling.
 */
#include "game/customer/dandruff_button.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"

namespace game {

void HandBlinkOnShow::OnEnable() {
    steps_.shown(cm.get());
}

void HandBlinkOnShow::Update() {
    if (steps_.done(cm.get())) gameObject().SetActive(false);
}

void HandBlinkOnShow::check(eng::SceneCheck& check) const {
    check.require("cm", cm);
}

void GirlDandruffButton::OnEnable() {
    steps_.shown(gcm.get());
}

void GirlDandruffButton::Update() {
    if (steps_.done(gcm.get())) gameObject().SetActive(false);
}

void GirlDandruffButton::check(eng::SceneCheck& check) const {
    check.require("gcm", gcm);
}

}  // namespace game
