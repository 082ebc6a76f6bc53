/*
 * Asks the analytics service for its dependency check and turns the returned status into either
 * the app flag or a log line that carries the status number.
 */
#include "game/ads/analytics_events.h"

#include <string>

#include "engine/core/log.h"
#include "services/analytics_service.h"

namespace game {

void Analytics_Events::Start() {
    services::analytics(world()).checkDependencies(lifeWatch(), [this](int status) {
        if (status == services::AnalyticsService::kAvailable) {
            app = true;
        } else {
            log().write(std::string("Could not resolve all analytics dependencies: status ")
                            .append(std::to_string(status)));
        }
    });
}

}  // namespace game
