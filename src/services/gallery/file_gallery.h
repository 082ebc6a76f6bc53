// The gallery as a folder: each album is a folder under the root (the user's pictures
// folder, or a run's data folder). A photo is written to a hidden temporary file in its
// album and moved into place without replacing anything (renameat2 with RENAME_NOREPLACE,
// or link and unlink where the file system lacks it), so a crash never leaves half a photo
// under a photo's name; on a taken name the next numbered name is tried.
//
// Tests inject the errors the file system would give (a folder that cannot be made, a full
// disk), since they run as root and root ignores permissions.
#pragma once

#include <filesystem>
#include <map>

#include "services/gallery/gallery.h"

namespace services {

enum class GalleryStep { MakeAlbum, WriteFile, MoveIntoPlace };

class FileGallery : public Gallery {
  public:
    explicit FileGallery(std::filesystem::path root) : root_(std::move(root)) {}

    SavedPhoto save(const eng::RgbImage& image, std::string_view album,
                    std::string_view fileName) override;
    std::vector<std::string> photos(std::string_view album) const override;
    bool load(const std::string& path, const PngLimits& limits, eng::RgbaImage& out,
              std::string& error) const override;

    const std::filesystem::path& root() const { return root_; }
    // From now on `step` fails with the error number `err` (0 clears it).
    void injectError(GalleryStep step, int err);

  private:
    // The injected error of `step`, or 0.
    int injected(GalleryStep step) const;

    std::filesystem::path root_;
    std::map<GalleryStep, int> faults_;
    unsigned serial_ = 0;  // temporary names of this gallery
};

}  // namespace services
