/*
 * Shows a photo picked from the gallery full screen. The pick's answer leads to a load, the pixels
 * are stored as a runtime image under one fixed sprite id, and the viewer object is then switched
 * on. Whether a photo is open is kept only in that object's active flag, which closing and
 * querying both use.
 */
#include "game/photo/photo_viewer.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/runtime_images.h"
#include "services/gallery/gallery.h"
#include "services/gallery/gallery_service.h"
#include "services/gallery/photo_names.h"

namespace game {

void PhotoViewer::Open() {
    services::gallery(world()).pick(album, "", "image/*",
                                    [this, alive = lifeWatch()](std::optional<std::string> path) {
                                        // The answer can arrive after this component is gone, so
                                        // the life watch is tested before anything touches `this`.
                                        if (alive.expired() || !path) return;
                                        show(*path);
                                    });
}

void PhotoViewer::show(const std::string& path) {
    auto* gallery = services::gallery(world()).gallery();
    services::PngLimits limits;
    limits.fitSide = kShownSide;
    eng::RgbaImage image;
    std::string why;
    // The early returns from here on come before the image is stored or the viewer activated, so a
    // photo that does not load leaves the screen as it was.
    if (!gallery || !gallery->load(path, limits, image, why)) {
        log().write("PhotoViewer: the photo could not be shown: " + path +
                    (why.empty() ? std::string() : " (" + why + ")"));
        return;
    }
    auto* o = viewer.get();
    auto* p = photo.get();
    if (!o || !p) {
        log().write("PhotoViewer: viewer or photo is not set; the photo is not shown");
        return;
    }
    world().system<eng::RuntimeImages>().set(kShownSprite, std::move(image));
    p->sprite = kShownSprite;
    o->SetActive(true);
}

void PhotoViewer::Close() {
    if (auto* o = viewer.get()) o->SetActive(false);
}

bool PhotoViewer::showing() const {
    const auto* o = viewer.get();
    return o && o->activeSelf();
}

void PhotoViewer::check(eng::SceneCheck& check) const {
    check.require("viewer", viewer);
    check.require("photo", photo);
    if (auto why = services::unsafeNamePart(album, false); !why.empty())
        check.fail("album", "(the album) " + why);
}

}  // namespace game
