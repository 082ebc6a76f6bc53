#include "app/web/browser_gallery.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page (web/page.js) offers the file as a download and stores the data folder.
EM_JS(void, salon_photo_saved, (const char* path), {
    if (Module["salonPage"]) Module["salonPage"].photoSaved(UTF8ToString(path));
});
#endif

namespace frontend::web {

services::SavedPhoto BrowserGallery::save(const eng::RgbImage& image, std::string_view album,
                                          std::string_view fileName) {
    services::SavedPhoto saved = inner_->save(image, album, fileName);
#ifdef __EMSCRIPTEN__
    if (saved.ok) salon_photo_saved(saved.path.c_str());
#endif
    return saved;
}

}  // namespace frontend::web
