// The sprite registry: sprite ids ("demo/star") mapped to their pixels, packed into atlas pages.
//
// Sprites come from folders of PNG files (a file "demo/star.png" under the folder is the
// sprite "demo/star") or are added directly. pack() lays every sprite into atlas pages of
// at most `pageSize` pixels (each page as big as what it holds), each sprite with a border of
// its own edge pixels so filtering never bleeds a neighbour in. The renderer uploads the
// pages as textures, then lets their pixels go.
//
// A sprite is kept trimmed to its visible pixels (those with alpha above 0) plus one
// transparent pixel around them where the picture has it, so that filtering at the cut sees
// what it saw before. Its region remembers the whole picture's size and where the kept part
// lies in it; drawing maps the kept part to the same place as the whole picture. Sprites read
// from files let their own pixels go with the pages' and read them again when needed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/image.h"

namespace frontend {

struct SpriteRegion {
    int page = 0;                       // atlas page index
    int x = 0, y = 0;                   // top-left of the sprite's kept pixels in the page
    int width = 0, height = 0;          // the kept pixels
    int fullWidth = 0, fullHeight = 0;  // the whole picture
    int offsetX = 0, offsetY = 0;       // top-left of the kept pixels in the whole picture
};

struct SpriteSize {
    int width = 0, height = 0;
};

// The bounding box of `rgba`'s pixels with alpha above 0, grown by `margin` pixels within the
// image; an empty box (all zero) for an image with nothing visible.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};
PixelBox visibleBox(const Image& rgba, int margin);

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
    // A sprite's whole picture (RGBA, untrimmed), made again from the kept pixels (read from
    // its file again when they were let go); an empty image for an unknown id or a file that
    // cannot be read any more.
    Image image(const std::string& id) const;
    // The size of a sprite's whole picture, or nothing.
    std::optional<SpriteSize> spriteSize(const std::string& id) const;
    // Pixels held for the sprites themselves (kept parts), for checks of memory use.
    std::size_t heldSpritePixels() const;
    // Where a sprite came from (for messages), or "".
    std::string sourceOf(const std::string& id) const;

    // Lays all sprites out into pages (not painted yet: see restorePagePixels and
    // paintPage); call again after adding sprites.
    void pack(int pageSize = 2048);
    const std::vector<Image>& pages() const { return pages_; }
    // Frees the pages' pixels once they are uploaded (sizes and regions stay), and paints
    // them again, the same, for another upload.
    void releasePagePixels();
    void restorePagePixels();
    // The same for one page, so that only one page's pixels need be held at a time. Once a
    // page is painted, the file sprites on it let their own pixels go (read again when
    // needed); the ones made in memory have nowhere else to live.
    void paintPage(int page);
    void releasePage(int page);
    bool pagePixelsReleased() const { return released_; }
    const SpriteRegion* region(const std::string& id) const;
    // Bumped by every pack(); the renderer re-uploads when it changes.
    int generation() const { return generation_; }

  private:
    struct Entry {
        Image image;  // the kept pixels; empty when let go (file sprites only)
        std::string source;
        bool fromFile = false;
        SpriteRegion region;  // sizes and offset always; place once packed
    };
    static void keep(Entry& e, Image rgba);
    // The kept pixels of `e`, read again from its file when let go; nullptr when unreadable.
    const Image* kept(const Entry& e, Image& scratch) const;
    std::map<std::string, Entry, std::less<>> sprites_;
    std::vector<Image> pages_;
    int generation_ = 0;
    bool packed_ = false;
    bool released_ = false;
};

}  // namespace frontend
