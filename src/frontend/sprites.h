// The sprite registry: sprite ids ("demo/star") mapped to their pixels, packed into atlas pages.
//
// Sprites come from folders of PNG files (a file "demo/star.png" under the folder is the
// sprite "demo/star") or are added directly. pack() lays every sprite into atlas pages of
// at most `pageSize` pixels (each page as big as what it holds), each sprite with a border of
// its own edge pixels so filtering never bleeds a neighbour in. The renderer uploads the
// pages as textures, then lets their pixels go.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/image.h"

namespace frontend {

struct SpriteRegion {
    int page = 0;      // atlas page index
    int x = 0, y = 0;  // top-left of the sprite's pixels in the page
    int width = 0, height = 0;
};

class SpriteRegistry {
  public:
    // Adds every PNG below `folder` (recursively), ids relative to it without ".png".
    // A corrupt file fails the whole call with a message naming it.
    bool addFolder(const std::string& folder, std::string& error);
    // Adds (or replaces) one sprite from a PNG file.
    bool addFile(const std::string& id, const std::string& path, std::string& error);
    void add(const std::string& id, Image rgba);

    bool contains(const std::string& id) const { return sprites_.count(id) != 0; }
    std::size_t size() const { return sprites_.size(); }
    std::vector<std::string> ids() const;
    // A sprite's own pixels (RGBA), or nullptr.
    const Image* image(const std::string& id) const;
    // Where a sprite came from (for messages), or "".
    std::string sourceOf(const std::string& id) const;

    // Packs all sprites into pages; call again after adding sprites.
    void pack(int pageSize = 2048);
    const std::vector<Image>& pages() const { return pages_; }
    // Frees the pages' pixels once they are uploaded (sizes and regions stay), and paints
    // them again, the same, for another upload.
    void releasePagePixels();
    void restorePagePixels();
    bool pagePixelsReleased() const { return released_; }
    const SpriteRegion* region(const std::string& id) const;
    // Bumped by every pack(); the renderer re-uploads when it changes.
    int generation() const { return generation_; }

  private:
    struct Entry {
        Image image;
        std::string source;
        SpriteRegion region;
    };
    std::map<std::string, Entry, std::less<>> sprites_;
    std::vector<Image> pages_;
    int generation_ = 0;
    bool packed_ = false;
    bool released_ = false;
};

}  // namespace frontend
