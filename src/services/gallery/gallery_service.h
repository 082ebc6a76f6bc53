// The game's way to the photo gallery (one per run: services::gallery(world)): saving a
// photo under a name from the local time, and picking a photo, which a gallery screen in the
// game answers.
//
// A fresh run keeps its photos in memory (MemoryGallery) until the app or a test installs
// another gallery; with none installed (nullptr) every save fails ("no photo gallery"). The clock
// gives the local time photos are named by; tests set it. The picker is whoever presents the photos
// (the in-game gallery screen); it is bound to its owner and forgotten when the owner goes. A pick
// without a picker answers with nothing.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "services/gallery/gallery.h"

namespace eng {
class World;
}

namespace services {

class GalleryService : public eng::System {
  public:
    using Clock = std::function<std::tm()>;
    // The picked file's path, or nothing when the player went back.
    using PickAnswer = std::function<void(std::optional<std::string>)>;
    using Picker = std::function<void(const std::string& album, PickAnswer answer)>;

    explicit GalleryService(eng::World& world);
    eng::FramePhase phase() const override { return eng::FramePhase::EndOfFrame; }
    void step(eng::World&) override {}

    // --- set up by the app or a test
    void install(std::unique_ptr<Gallery> gallery) { gallery_ = std::move(gallery); }
    Gallery* gallery() const { return gallery_.get(); }
    void setClock(Clock clock) { clock_ = std::move(clock); }
    std::tm now() const { return clock_(); }

    // --- saving
    SavedPhoto save(const eng::RgbImage& image, std::string_view album, std::string_view fileName);

    // --- picking
    void setPicker(eng::LifeWatch owner, Picker picker);
    // Asks the picker for a photo of `album` (title and type filter as the platform's picker
    // takes them; the in-game one shows PNG photos only).
    void pick(std::string_view album, std::string_view title, std::string_view mime,
              PickAnswer answer);
    bool hasPicker() const { return picker_ && !pickerOwner_.expired(); }

  private:
    std::unique_ptr<Gallery> gallery_;
    Clock clock_;
    eng::LifeWatch pickerOwner_;
    Picker picker_;
};

// Short form of world.system<services::GalleryService>().
GalleryService& gallery(eng::World& world);

}  // namespace services
