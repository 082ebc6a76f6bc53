/*
 * Chooses where a run keeps its photos, builds the file gallery there, wrapped in the browser's
 * gallery when built for one, and hands it to the world's gallery service. Headless and autoplayed
 * runs also get a clock driven by game time.
 */
#include "app/photo_gallery_setup.h"

#include <memory>

#include "app/web/browser.h"
#include "app/web/browser_gallery.h"
#include "engine/core/world.h"
#include "services/gallery/file_gallery.h"
#include "services/gallery/gallery_service.h"
#include "services/gallery/pictures_folder.h"

namespace frontend {

std::filesystem::path galleryRootFor(const RunOptions& o, const std::filesystem::path& dataDir) {
    if (!o.dataDir.empty() || o.headless || o.autoplay) return services::dataGalleryRoot(dataDir);
    if (auto pictures = services::userPicturesFolder()) return *pictures;
    return services::dataGalleryRoot(dataDir);
}

std::tm botClockAt(double gameSeconds) {
    std::tm start{};
    start.tm_year = 2026 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_hour = 10;
    // Fractions are cut off. 3725.9 becomes 3725 seconds past 10:00:00, which is 11:02:05. Both
    // conversions are in UTC, so the machine's time zone plays no part.
    start.tm_sec = static_cast<int>(gameSeconds);  // timegm brings the fields back in range
    const std::time_t t = timegm(&start);
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

void installGallery(eng::World& world, const RunOptions& o, const std::filesystem::path& dataDir) {
    auto& g = services::gallery(world);
    auto files = std::make_unique<services::FileGallery>(galleryRootFor(o, dataDir));
    // This is no template, so both branches must compile in every build.
    if constexpr (web::kInBrowser)
        g.install(std::make_unique<web::BrowserGallery>(std::move(files)));
    else
        g.install(std::move(files));
    // The clock holds the world by reference and must not be called after the world is gone.
    if (o.headless || o.autoplay) g.setClock([&world] { return botClockAt(world.time().time()); });
}

}  // namespace frontend
