// Draws pictures whose sprite is a runtime picture (eng::RuntimeImages: a photo picked from
// the gallery, the gallery's thumbnails): each id gets a texture of its pixels, uploaded
// again only when its generation changes; a runtime id without pixels draws nothing. The
// frame digest sees the generation, so a new picture under the same id redraws the frame.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "frontend/renderer.h"
#include "frontend/sdl_handles.h"

namespace frontend {

class RuntimeImageDrawer {
  public:
    bool draw(Renderer& renderer, const eng::DrawItem& item);
    bool digest(const eng::DrawItem& item, std::uint64_t& h) const;
    std::size_t textureCount() const { return textures_.size(); }

  private:
    struct Entry {
        TexturePtr texture;
        std::uint64_t generation = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<std::string, Entry> textures_;
};

// Adds a RuntimeImageDrawer to the renderer, before its own drawing of pictures.
RuntimeImageDrawer& addRuntimeImageDrawer(Renderer& renderer);

}  // namespace frontend
