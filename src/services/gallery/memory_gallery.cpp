/*
 * Stores each photo as encoded PNG bytes in one map keyed by its full path. save() applies the
 * same name checks as the folder gallery and takes the first numbered path the map does not hold;
 * load() finds the bytes by that exact path and decodes them. The serial given at saving does the
 * work of a file time when photos() sorts.
 */
#include "services/gallery/memory_gallery.h"

#include <algorithm>

#include "services/gallery/photo_names.h"

namespace services {

SavedPhoto MemoryGallery::save(const eng::RgbImage& image, std::string_view album,
                               std::string_view fileName) {
    SavedPhoto s;
    if (auto why = unsafeNamePart(album, false); !why.empty()) {
        s.error = "the album name " + why;
        return s;
    }
    if (auto why = unsafeNamePart(fileName, false); !why.empty()) {
        s.error = "the file name " + why;
        return s;
    }
    Photo photo;
    if (!encodeRgbPng(image, photo.png, s.error)) return s;
    photo.serial = ++serial_;
    // Needs no upper bound as the folder gallery has: the loop ends at the first number not in the
    // map.
    for (int n = 1;; ++n) {
        std::string path =
            std::string(kScheme).append(album).append("/").append(numberedName(fileName, n));
        if (photos_.count(path)) continue;
        s.ok = true;
        // Copied before the next line moves `path` into the map.
        s.path = path;
        photos_.emplace(std::move(path), std::move(photo));
        return s;
    }
}

std::vector<std::string> MemoryGallery::photos(std::string_view album) const {
    // The closing slash keeps album "Sal" from matching photos of "Salon"; an unsafe album finds
    // nothing, as save() lets none in.
    const std::string prefix = std::string(kScheme).append(album).append("/");
    std::vector<std::pair<unsigned, std::string>> found;
    for (const auto& [path, photo] : photos_)
        if (path.rfind(prefix, 0) == 0) found.emplace_back(photo.serial, path);
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

bool MemoryGallery::load(const std::string& path, const PngLimits& limits, eng::RgbaImage& out,
                         std::string& error) const {
    auto it = photos_.find(path);
    if (it == photos_.end()) {
        error = "no such photo";
        return false;
    }
    return decodePng(it->second.png, limits, out, error);
}

}  // namespace services
