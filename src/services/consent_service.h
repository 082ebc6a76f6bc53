// The simulated privacy-consent service of the ad network: it answers the game's request for
// the consent information and loads and shows the consent form when one is required, each
// completion arriving on the main thread a few frames later (kAnswerSeconds of game time),
// deterministically, as the mode chosen for the run says:
//   NotRequired  no consent needed; ads may be requested
//   Accept       a form is required; the player's answer on it decides (the bot accepts)
//   Refuse       a form is required; the player's answer decides (the bot declines)
//   Given        consent is required and was given on an earlier run: no form shows
//   UpdateError  the consent information cannot be updated
//   FormError    the information is updated, but the form fails to load
// The form itself is a screen of the game's: the service asks the presenter the game sets to
// show it, and the game reports the player's answer with answerForm. Ads may be requested
// once consent is not required or was given; never after a refusal or an error.
// One per run: world.system<services::ConsentService>().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"

namespace eng {
class World;
}

namespace services {

enum class ConsentMode : std::uint8_t {
    NotRequired,
    Accept,
    Refuse,
    Given,
    UpdateError,
    FormError
};

// The mode for a --consent word ("not-required", "accept", "refuse", "given",
// "update-error", "form-error"); nothing for any other word.
std::optional<ConsentMode> consentModeNamed(std::string_view word);

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

class ConsentService : public eng::System {
  public:
    // A completion: the error's text, or nothing on success.
    using Completion = std::function<void(std::optional<std::string> error)>;
    // Shows the game's consent form; the game calls answerForm once the player has answered.
    using FormPresenter = std::function<void()>;
    static constexpr double kAnswerSeconds = 0.3;

    explicit ConsentService(eng::World& world) : world_(&world) {}
    eng::FramePhase phase() const override { return eng::FramePhase::Animation; }
    void step(eng::World& world) override;

    ConsentMode mode() const { return mode_; }
    void setMode(ConsentMode mode) { mode_ = mode; }

    void requestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion done);
    // Loads the form and, when the information says one is required, shows it; completes
    // once the player has answered (or at once when no form is required).
    void loadAndShowConsentFormIfRequired(Completion done);
    void setFormPresenter(FormPresenter presenter) { presenter_ = std::move(presenter); }
    // The player's answer on the form that is showing; ignored when none is.
    void answerForm(bool accepted);
    bool formShowing() const { return formShowing_; }
    bool canRequestAds() const;

    // What the game asked, in order ("update under-age=0", "form", "answer accept" ...).
    const std::vector<std::string>& requests() const { return requests_; }

  private:
    struct Pending {
        double due = 0;
        std::function<void()> run;
    };
    void later(std::function<void()> run);

    eng::World* world_;
    ConsentMode mode_ = ConsentMode::NotRequired;
    bool updated_ = false;
    bool formShowing_ = false;
    std::optional<bool> answer_;
    Completion formDone_;
    FormPresenter presenter_;
    std::vector<Pending> pending_;
    std::vector<std::string> requests_;
};

// Short form of world.system<services::ConsentService>().
ConsentService& consent(eng::World& world);

}  // namespace services
