/*
 * Keeps the ad requests in the order they were made, each stamped with the game time of the call,
 * and answers questions about them by scanning the whole list for an exact operation name.
 */
#include "services/ad_service.h"

#include "engine/core/world.h"

namespace services {

void AdService::record(std::string_view operation, std::string_view detail) {
    requests_.push_back({std::string(operation), std::string(detail), world_->time().time()});
}

int AdService::count(std::string_view operation) const {
    int n = 0;
    for (const auto& r : requests_)
        if (r.operation == operation) ++n;
    return n;
}

std::vector<double> AdService::times(std::string_view operation) const {
    std::vector<double> out;
    for (const auto& r : requests_)
        if (r.operation == operation) out.push_back(r.at);
    return out;
}

AdService& ads(eng::World& world) {
    return world.system<AdService>();
}

}  // namespace services
