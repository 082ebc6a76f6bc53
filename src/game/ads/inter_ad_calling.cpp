#include "game/ads/inter_ad_calling.h"

#include "engine/core/log.h"
#include "services/ad_service.h"

namespace game {

void InterAd_Calling::OpenFake_Loading() {
    services::ads(world()).record("OpenFake_Loading", IsFakeLoading ? "fake" : "");
    log().write("ADLOG -> pause screen not available, the break hands back at once");
    if (!IsFakeLoading && Notify) Notify();
}

}  // namespace game
