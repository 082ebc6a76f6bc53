/*
 * Fits a panel to the device's safe area once at creation, and plays the standard click for a
 * button through the shared sound manager.
 */
#include "game/shell/screen_utilities.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "game/shell/sound_manager.h"

namespace game {

void SafeArea::Awake() {
    auto& platform = world().system<eng::PlatformServices>();
    const eng::ScreenSize screen = platform.screenSize();
    // Both sizes are divisors below, so a zero must stop here.
    if (screen.width <= 0 || screen.height <= 0) {
        log().write("SafeArea: the screen has no size; the panel keeps its anchors");
        return;
    }
    safe = platform.safeArea();
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    // On a screen 2000 high, a safe area with y 100 and height 1800 gives vertical anchors of 0.05
    // and 0.95.
    minAnchor = {safe.x / w, safe.y / h};
    maxAnchor = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
    gameObject().transform().setAnchors(minAnchor, maxAnchor);
}

void ButtonClick::OnClick() {
    if (auto* sound = SoundManager::Instance(world()))
        sound->PlaySingleSound(1, false);
    else
        log().write("ButtonClick: no SoundManager; no click");
}

}  // namespace game
