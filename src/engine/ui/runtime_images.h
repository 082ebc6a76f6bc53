// Pictures made while the game runs (a photo loaded from the gallery, its thumbnails): RGBA
// pixels kept under a sprite id, so that a Picture naming that id shows them. Each change of
// an id's pixels bumps its generation, so a drawer knows when to upload them again.
//
// One per run: world.system<eng::RuntimeImages>().
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/system.h"

namespace eng {

// 8-bit RGBA pixels, rows from the top, tightly packed.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
};

struct RuntimeImage {
    RgbaImage image;
    std::uint64_t generation = 0;
};

class RuntimeImages : public System {
  public:
    explicit RuntimeImages(World&) {}
    FramePhase phase() const override { return FramePhase::EndOfFrame; }
    void step(World&) override {}

    // Sprite ids of runtime pictures start with this, so they never meet an asset's id.
    static constexpr const char* kPrefix = "runtime:";

    // Keeps `image` under `id` (replacing what was there) and returns its generation.
    std::uint64_t set(const std::string& id, RgbaImage image);
    // The picture, or nullptr.
    const RuntimeImage* find(const std::string& id) const;
    void remove(const std::string& id) { images_.erase(id); }
    std::size_t size() const { return images_.size(); }

  private:
    std::unordered_map<std::string, RuntimeImage> images_;
    std::uint64_t next_ = 1;
};

}  // namespace eng
