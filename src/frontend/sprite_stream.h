// The step before a frame is drawn: the sprites it shows made ready on the GPU.
//
// The scene's sprites it shows at once are read and laid out once per scene (see
// scene_sprites.h); any other sprite is read, laid out and uploaded as it is first shown, on
// pages of its own (the log names those of folders the scene did not name). Each shown sprite
// is stamped with the frame; now and then the pages of which half has not shown for
// kIdleFrames go, so that what is up is what the screen shows, not all the scene could. Atlas
// pages go up as textures when they change; pages gone let their textures go. Two built-in
// sprites are always there: a white square and a soft round dot.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <set>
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
    // For drawers, mid-frame: reads, lays out and uploads one sprite not up yet; false when it
    // cannot be had.
    bool ensure(const std::string& id);
    // The texture region of a packed sprite: one with no texture while its page is not up.
    TextureRegion regionOf(const SpriteRegion& r) const;
    // How many atlas pages have been made into textures so far (a page made again counts).
    std::uint64_t pagesMade() const { return pagesMade_; }
    // How many atlas textures have been let go so far (a page gone or made again).
    std::uint64_t texturesGone() const { return texturesGone_; }

    static constexpr const char* kWhiteSprite = "__white";
    static constexpr const char* kDotSprite = "__dot";
    // A page half of which has not shown for this many frames goes (checked every
    // kSweepFrames).
    static constexpr std::uint64_t kIdleFrames = 300, kSweepFrames = 60;

  private:
    void addBuiltInSprites();
    // Reads and lays out sprites not on a page, onto new pages.
    void place(const std::set<std::string>& ids);
    // Uploads the pages changed since the last call; textures of pages gone go.
    void upload();

    SDL_Renderer* sdl_;
    SpriteRegistry& sprites_;
    eng::Log& log_;
    std::function<void(const std::string&)> report_;
    std::vector<TexturePtr> pages_;
    std::vector<eng::Vec2> pageSizes_;
    std::vector<std::uint64_t> pageSerials_;  // the page each texture was made from
    int generation_ = -1;                     // of the registry the textures match
    std::uint64_t pagesMade_ = 0;
    std::uint64_t texturesGone_ = 0;
    std::uint64_t nextSweep_ = 0;
};

}  // namespace frontend
