// The step before a frame is drawn: the sprites it shows made ready on the GPU.
//
// The scene's sprites are read and laid out once per scene (see scene_sprites.h); a picture
// switched to a sprite of a folder the scene did not name is read as it is first shown (the
// log names it). Atlas pages go up as textures when they change: the pages the frame draws
// from at once (or, when it needs none, one other), the rest one a frame after, so that a
// scene's first frame waits only for what it shows. Pages gone let their textures go. Two
// built-in sprites are always there: a white square and a soft round dot.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/draw_list.h"
#include "frontend/sdl_handles.h"
#include "frontend/sprites.h"
#include "frontend/texture_region.h"

namespace eng {
class World;
class Log;
}  // namespace eng

namespace frontend {

class SpriteStream {
  public:
    // `report` is told of each problem (a sprite that cannot be read, a texture not made).
    SpriteStream(SDL_Renderer* renderer, SpriteRegistry& sprites, eng::Log& log,
                 std::function<void(const std::string&)> report);
    SpriteStream(const SpriteStream&) = delete;
    SpriteStream& operator=(const SpriteStream&) = delete;

    // Makes ready the sprites of the world's scene and of `shown` (the frame's draw list),
    // and uploads the atlas pages as above. Cheap when nothing changed.
    void stream(const eng::World& world, const std::vector<eng::DrawItem>& shown);
    // The texture region of a packed sprite: one with no texture while its page is not up.
    TextureRegion regionOf(const SpriteRegion& r) const;
    // How many atlas pages have been made into textures so far (a page made again counts).
    std::uint64_t pagesMade() const { return pagesMade_; }

    static constexpr const char* kWhiteSprite = "__white";
    static constexpr const char* kDotSprite = "__dot";

  private:
    void addBuiltInSprites();
    // Uploads the pages changed since the last call, those in `needed` first.
    void upload(const std::vector<int>& needed);

    SDL_Renderer* sdl_;
    SpriteRegistry& sprites_;
    eng::Log& log_;
    std::function<void(const std::string&)> report_;
    std::vector<TexturePtr> pages_;
    std::vector<eng::Vec2> pageSizes_;
    std::vector<std::uint64_t> pageSerials_;  // the page each texture was made from
    int generation_ = -1;                     // of the registry the textures match
    std::uint64_t pagesMade_ = 0;
};

}  // namespace frontend
