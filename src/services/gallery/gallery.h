// The device's photo gallery as the game sees it: save a picture into an album, list an
// album's photos, load one to show. FileGallery serves it from a folder; tests may put any
// other behind it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/ui/runtime_images.h"
#include "services/gallery/png_codec.h"

namespace services {

struct SavedPhoto {
    bool ok = false;
    std::string path;   // where it lies, when saved
    std::string error;  // why not, when not
};

class Gallery {
  public:
    virtual ~Gallery() = default;
    // Saves `image` as a PNG into `album` under `fileName`, or under the first free one of
    // its numbered names when that is taken; never replaces a file.
    virtual SavedPhoto save(const eng::RgbImage& image, std::string_view album,
                            std::string_view fileName) = 0;
    // The album's photos, newest first (nothing for a missing or unsafe album).
    virtual std::vector<std::string> photos(std::string_view album) const = 0;
    // Loads one picture file (see loadPhotoFile).
    virtual bool load(const std::string& path, const PngLimits& limits, eng::RgbaImage& out,
                      std::string& error) const = 0;
};

}  // namespace services
