/*
 * Runs the consent step as a chain of callbacks: Start requests the information update, its
 * completion asks for the form, and the form's completion leaves. Being offline or getting an
 * error cuts the chain short. Each route ends in ChangeScene, where leaving_ lets only the first
 * call through. The form's buttons do not leave the scene themselves; FormAnswer only hides the
 * form and passes the answer to the consent service.
 */
#include "game/shell/consent_management_system.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "services/ad_service.h"
#include "services/consent_service.h"

namespace game {

void ConsentManagementSystem::Start() {
    services::ads(world()).setEventsOnMainThread(true);
    if (!world().system<eng::PlatformServices>().online()) {
        ChangeScene();
        return;
    }
    auto& service = services::consent(world());
    // Set before the update is requested, so the presenter is in place when the service wants the
    // form. Without a form object no button could answer, so it declines at once instead of
    // leaving the service waiting.
    service.setFormPresenter(bind([this] {
        if (auto* f = form.get())
            f->SetActive(true);
        else
            log().write("ConsentManagementSystem: form is not set; the form is declined");
        if (!form.get()) FormAnswer(false);
    }));
    services::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    // The service may complete after this component is gone, so each callback tests the watch
    // before it touches a member.
    auto watch = lifeWatch();
    service.requestConsentInfoUpdate(parameters, [this, watch](std::optional<std::string> error) {
        if (watch.expired()) return;
        OnConsentInfoUpdated(std::move(error));
    });
}

void ConsentManagementSystem::OnConsentInfoUpdated(std::optional<std::string> consentError) {
    if (consentError) {
        ChangeScene();
        log().write("ConsentManagementSystem: " + *consentError);
        return;
    }
    auto watch = lifeWatch();
    services::consent(world()).loadAndShowConsentFormIfRequired(
        [this, watch](std::optional<std::string> error) {
            if (watch.expired()) return;
            OnFormDone(std::move(error));
        });
}

void ConsentManagementSystem::OnFormDone(std::optional<std::string> formError) {
    if (formError) {
        ChangeScene();
        log().write("ConsentManagementSystem: " + *formError);
        return;
    }
    // Consent given or refused, the game goes on: after a refusal no ad is ever requested
    // (the ad service is told as the gate leaves), but the child is never kept here.
    ChangeScene();
}

void ConsentManagementSystem::FormAnswer(bool accepted) {
    // The form can be null here, because the presenter also calls this when no form is set.
    if (auto* f = form.get()) f->SetActive(false);
    services::consent(world()).answerForm(accepted);
}

void ConsentManagementSystem::ChangeScene() {
    // The flag goes up before the hand-over and the load, so a second caller repeats neither.
    if (leaving_) return;
    leaving_ = true;
    auto& service = services::consent(world());
    services::ads(world()).setMayRequestAds(service.canRequestAds());
    world().loadScene(1);
}

void ConsentManagementSystem::check(eng::SceneCheck& check) const {
    check.require("form", form);
}

}  // namespace game
