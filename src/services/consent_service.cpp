/*
 * Answers consent requests after a delay, following the mode set for the run. Both request methods
 * note the call in requests_ and queue their answer through later; step runs the queued answers
 * when their time has come. A required form stays open between the presenter call and answerForm,
 * with its completion parked in formDone_. canRequestAds draws only on the mode and the stored
 * answer.
 */
#include "services/consent_service.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace services {

std::optional<ConsentMode> consentModeNamed(std::string_view word) {
    if (word == "not-required") return ConsentMode::NotRequired;
    if (word == "accept") return ConsentMode::Accept;
    if (word == "refuse") return ConsentMode::Refuse;
    if (word == "given") return ConsentMode::Given;
    if (word == "update-error") return ConsentMode::UpdateError;
    if (word == "form-error") return ConsentMode::FormError;
    return std::nullopt;
}

ConsentService& consent(eng::World& world) {
    return world.system<ConsentService>();
}

void ConsentService::later(std::function<void()> run) {
    // A request made at 10.0 s is due at 10.3 s.
    pending_.push_back({world_->time().time() + kAnswerSeconds, std::move(run)});
}

void ConsentService::step(eng::World& world) {
    // A completion may ask for more; what it adds waits for its own time.
    const double now = world.time().time();
    // Due entries are moved out before any runs, because a completion that calls later adds to
    // pending_ and would invalidate the iterator.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The small tolerance accepts a due time missed only by floating-point rounding.
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.run();
}

void ConsentService::requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                              Completion done) {
    requests_.push_back(
        std::string("update under-age=").append(parameters.tagForUnderAgeOfConsent ? "1" : "0"));
    later([this, done = std::move(done)] {
        // The mode is read when the answer is given, so a setMode during the delay still counts.
        if (mode_ == ConsentMode::UpdateError) {
            if (done) done("consent information could not be updated (simulated)");
            return;
        }
        updated_ = true;
        if (done) done(std::nullopt);
    });
}

void ConsentService::loadAndShowConsentFormIfRequired(Completion done) {
    requests_.push_back("form");
    later([this, done = std::move(done)]() mutable {
        if (mode_ == ConsentMode::FormError) {
            if (done) done("consent form could not be loaded (simulated)");
            return;
        }
        // Without an earlier successful update no form is required, and once an answer is stored
        // the form does not show again.
        const bool required =
            updated_ && (mode_ == ConsentMode::Accept || mode_ == ConsentMode::Refuse);
        if (!required || answer_) {
            if (done) done(std::nullopt);
            return;
        }
        // Completion and flag are set before the presenter runs, since it may call answerForm
        // straight away and that is ignored while formShowing_ is false.
        formDone_ = std::move(done);
        formShowing_ = true;
        if (presenter_) {
            presenter_();
        } else {
            world_->log().write("consent: no form screen to show; the form is declined");
            answerForm(false);
        }
    });
}

void ConsentService::answerForm(bool accepted) {
    if (!formShowing_) return;
    requests_.push_back(accepted ? "answer accept" : "answer decline");
    formShowing_ = false;
    answer_ = accepted;
    // Moved out and cleared before the call, so the completion can ask for the form again without
    // its new state being overwritten.
    Completion done = std::move(formDone_);
    formDone_ = nullptr;
    if (done) done(std::nullopt);
}

bool ConsentService::canRequestAds() const {
    switch (mode_) {
        case ConsentMode::NotRequired:
        case ConsentMode::Given:
            return true;
        case ConsentMode::Accept:
        case ConsentMode::Refuse:
            // The mode's name does not decide here: under Accept a declined form still gives
            // false, as does a form not yet answered.
            return answer_.value_or(false);
        case ConsentMode::UpdateError:
        case ConsentMode::FormError:
            return false;
    }
    return false;
}

}  // namespace services
