/*
 * Passes saves on to the installed gallery and photo requests to the current picker, starting out
 * with a MemoryGallery and the system's local time.
 */
#include "services/gallery/gallery_service.h"

#include "engine/core/world.h"
#include "services/gallery/memory_gallery.h"

namespace services {
namespace {

std::tm localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

}  // namespace

GalleryService::GalleryService(eng::World&)
    : gallery_(std::make_unique<MemoryGallery>()), clock_(localNow) {}

SavedPhoto GalleryService::save(const eng::RgbImage& image, std::string_view album,
                                std::string_view fileName) {
    // install(nullptr) leaves no gallery, so this needs a test before the call.
    if (!gallery_) {
        SavedPhoto s;
        s.error = "no photo gallery is set up";
        return s;
    }
    return gallery_->save(image, album, fileName);
}

void GalleryService::setPicker(eng::LifeWatch owner, Picker picker) {
    pickerOwner_ = std::move(owner);
    picker_ = std::move(picker);
}

void GalleryService::pick(std::string_view album, std::string_view, std::string_view,
                          PickAnswer answer) {
    // Calling an empty std::function would throw. With no live picker the answer comes at once,
    // before pick returns.
    if (!answer) return;
    if (!hasPicker()) {
        answer(std::nullopt);
        return;
    }
    // The answer moves on to the picker, which then has to call it; title and type are not used.
    picker_(std::string(album), std::move(answer));
}

GalleryService& gallery(eng::World& world) {
    return world.system<GalleryService>();
}

}  // namespace services
