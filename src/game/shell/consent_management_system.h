// The consent scene's gate: as it starts it switches ad events to the main thread, asks the
// consent service for the player's consent information (no network: it moves on at once),
// shows our consent form when the service needs one, and then loads the scene at build
// index 1 (the splash). Every path moves on: an update or form error (written to the log
// after the load is asked for), consent given, and consent refused, after which the ad
// service takes no ad requests for the rest of the run. Whether ads may be requested is
// handed to the ad service as the gate leaves.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class ConsentManagementSystem : public eng::Component {
  public:
    ENG_COMPONENT(ConsentManagementSystem)

    // Our consent form (hidden until the service asks for it); its buttons call FormAnswer.
    eng::Ref<eng::GameObject> form;

    void Start() override;
    // Loads the scene at build index 1 (once; later calls do nothing).
    void ChangeScene();
    // The consent service's completion of the information update.
    void OnConsentInfoUpdated(std::optional<std::string> consentError);
    // The form's buttons: the player (a parent) accepts or declines.
    void FormAnswer(bool accepted);
    void check(eng::SceneCheck& check) const override;

  private:
    void OnFormDone(std::optional<std::string> formError);
    bool leaving_ = false;
};

}  // namespace game
