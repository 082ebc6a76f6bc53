// The photo gallery of the browser build: photos are kept in the data folder like anywhere
// else (the in-game gallery shows them), and each one saved is also offered to the player as
// a download, since a page's files live only in the browser's storage. The data folder is
// stored right away so a new photo survives the tab being closed.
#pragma once

#include <memory>

#include "services/gallery/gallery.h"

namespace frontend::web {

class BrowserGallery final : public services::Gallery {
  public:
    explicit BrowserGallery(std::unique_ptr<services::Gallery> inner) : inner_(std::move(inner)) {}

    services::SavedPhoto save(const eng::RgbImage& image, std::string_view album,
                              std::string_view fileName) override;
    std::vector<std::string> photos(std::string_view album) const override {
        return inner_->photos(album);
    }
    bool load(const std::string& path, const services::PngLimits& limits, eng::RgbaImage& out,
              std::string& error) const override {
        return inner_->load(path, limits, out, error);
    }

  private:
    std::unique_ptr<services::Gallery> inner_;
};

}  // namespace frontend::web
