// A gallery that keeps its photos in memory, under paths of the form
// "memory:<album>/<file name>": what a run has until the app puts the real folder behind the
// gallery, so tests and in-process bot runs take photos without touching any folder. Saving
// follows the folder gallery's rules (safe names, numbered names for a taken one, never a
// replaced photo).
#pragma once

#include <map>

#include "services/gallery/gallery.h"

namespace services {

class MemoryGallery : public Gallery {
  public:
    static constexpr const char* kScheme = "memory:";

    SavedPhoto save(const eng::RgbImage& image, std::string_view album,
                    std::string_view fileName) override;
    std::vector<std::string> photos(std::string_view album) const override;
    bool load(const std::string& path, const PngLimits& limits, eng::RgbaImage& out,
              std::string& error) const override;

  private:
    struct Photo {
        std::vector<std::uint8_t> png;
        unsigned serial = 0;  // order of saving
    };
    std::map<std::string, Photo, std::less<>> photos_;  // by path
    unsigned serial_ = 0;
};

}  // namespace services
