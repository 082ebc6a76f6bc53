// The sprite registry: sprite ids ("demo/star") mapped to their pixels, packed into atlas pages.
//
// Sprites come from folders of PNG files (a file "demo/star.png" under the folder is the
// sprite "demo/star") or are added directly. A folder is only listed when added: a file's
// pixels are read when a scene needs them (load()), so that starting the game reads what its
// first scene draws and nothing more.
//
// pack() lays the loaded sprites into atlas pages of at most `pageSize` pixels (each page as
// big as what it holds), each sprite with a border of its own edge pixels so filtering never
// bleeds a neighbour in. Pages not painted yet are laid out again with the newcomers; painted
// ones stay as they are (their textures are up), and sprites loaded later go onto new pages.
// The renderer uploads the pages as textures, then lets their pixels go. retainOnly() lets
// go of what a new scene no longer uses; evictIdlePages() of the pages whose sprites have not
// been shown for a while (each shown sprite is stamped with the frame it showed in), so that
// the pages up are those of what the screen shows, not all the scene could.
//
// A sprite is kept trimmed to its visible pixels plus one transparent pixel around them where
// the picture has it (the asset build trims the game's files and writes where the kept part
// lies; other pictures are trimmed here). Its region remembers the whole picture's size and
// where the kept part lies in it; drawing maps the kept part to the same place as the whole
// picture. Sprites read from files let their own pixels go with the pages' and read them
// again when needed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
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

class SpriteRegistry {
  public:
    // Lists every PNG below `folder` (recursively), ids relative to it without ".png", and
    // reads their headers (not their pixels). A file that is not a PNG, or has a broken
    // header, fails the whole call with a message naming it.
    bool addFolder(const std::string& folder, std::string& error);
    // The same, but the sprites known already stay as they are (their pixels and places too):
    // only the files new to the folder are added (a level's files that came after the start).
    bool addNewInFolder(const std::string& folder, std::string& error);
    // Adds (or replaces) one sprite from a PNG file, read now.
    bool addFile(const std::string& id, const std::string& path, std::string& error);
    void add(const std::string& id, Image rgba);

    // Known: added, whether its pixels are read yet or not.
    bool contains(const std::string& id) const { return sprites_.count(id) != 0; }
    // Its pixels are read (held, or painted on a page).
    bool loaded(const std::string& id) const;
    // Its file could not be read when it was needed (it is not tried again).
    bool failed(const std::string& id) const;
    std::size_t size() const { return sprites_.size(); }
    std::vector<std::string> ids() const;
    // The sprites made in memory (not read from files).
    std::set<std::string> madeInMemory() const;
    // The ids themselves and every sprite in the same folders ("boy/head" brings all of
    // "boy/..." but not "boy/closeup/..."): a scene's code switches between the pictures of
    // the folders it shows. Unknown ids are left out.
    std::set<std::string> withTheirFolders(const std::set<std::string>& ids) const;

    // Reads the pixels of those of `ids` that are not read yet, on every core. Unknown ids are
    // skipped. False when a file cannot be read, with a message naming the first (the others
    // are read all the same; a failed one is not tried again).
    bool load(const std::set<std::string>& ids, std::string& error);
    // Lets go of every sprite read from a file that is not in `keep`, and of the pages that
    // hold no file sprite of `keep` (their sprites are laid out again by a later pack(), once
    // loaded again); true when a page went. The sprites of `keep` are the scene's (inScene()).
    bool retainOnly(const std::set<std::string>& keep);
    // Whether the sprite is one the last retainOnly() kept (all are, before the first).
    bool inScene(const std::string& id) const;

    // Stamps a sprite as shown in frame `tick`; true when it has a place on a page (false for
    // an unknown id too).
    bool markShown(const std::string& id, std::uint64_t tick);
    // Lets go of the pages of which at least half (by the area of their sprites) has not been
    // shown since frame `since` (a sprite placed counts as shown then; sprites made in memory
    // always count as shown). Their sprites lose their place: they are read again and laid
    // out anew when they show. Returns how many pages went.
    int evictIdlePages(std::uint64_t since);
    // The pixels of the pages that are laid out (up as textures, or about to be).
    std::size_t livePagePixels() const;

    // A sprite's whole picture (RGBA, untrimmed), made again from the kept pixels (read from
    // its file when they are not held); an empty image for an unknown id or a file that
    // cannot be read any more.
    Image image(const std::string& id) const;
    // Only its kept pixels (RGBA), and where they lie in the whole picture; an empty image as
    // for image().
    Image keptImage(const std::string& id, Placement& where) const;
    // As keptImage(), but a file sprite's pixels held and not on a page are handed over (it
    // is read again from its file if it is needed again), not copied.
    Image takeKeptImage(const std::string& id, Placement& where);
    // Lets go of the pixels held for those of `ids` read from files and not on a page.
    void letGoOfHeld(const std::set<std::string>& ids);
    // The size of a sprite's whole picture, or nothing.
    std::optional<SpriteSize> spriteSize(const std::string& id) const;
    // Pixels held for the sprites themselves (kept parts), for checks of memory use.
    std::size_t heldSpritePixels() const;

    // Lays the loaded sprites that have no place yet (those of `only`, when given) out into
    // pages (not painted yet: see paintPage), together with all those on pages not painted
    // yet.
    void pack(int pageSize = 2048, const std::set<std::string>* only = nullptr);
    const std::vector<Image>& pages() const { return pages_; }
    // Each page's serial: a page laid out again gets a new one, so that a renderer knows
    // which textures to make again. 0 for a page that is gone.
    std::uint64_t pageSerial(int page) const;
    // Frees the pages' pixels once they are uploaded (sizes and regions stay), and paints
    // them again, the same, for another upload.
    void releasePagePixels();
    void restorePagePixels();
    // The same for one page, so that only one page's pixels need be held at a time. Once a
    // page is painted, the file sprites on it let their own pixels go (read again when
    // needed); the ones made in memory have nowhere else to live.
    void paintPage(int page);
    // Paints the given pages (all when empty) that are laid out but never painted, their
    // sprites copied on every core (their textures are not up yet: a renderer uploads them
    // next).
    void paintPages(const std::vector<int>& only = {});
    void releasePage(int page);
    // A rectangle of a page's pixels, rows `pitch` bytes apart.
    struct PageBlock {
        int x = 0, y = 0, width = 0, height = 0;
        const std::uint8_t* pixels = nullptr;
        int pitch = 0;
    };
    // Hands a page's pixels to `send` without painting the whole page: each sprite's kept
    // pixels as they are, and its border in strips, so that only one sprite's pixels need be
    // at hand at a time (what lies between the sprites is never sampled, and not sent). A page
    // painted already goes whole, and its pixels go. Once sent, a page counts as painted, and
    // its file sprites let their pixels go.
    void sendPage(int page, const std::function<void(const PageBlock&)>& send);
    bool pagePixelsReleased() const;
    // Where a sprite lies in the pages; nullptr when it has no place (unknown, not loaded,
    // or not packed since).
    const SpriteRegion* region(const std::string& id) const;
    // Bumped whenever the pages change; the renderer re-uploads what changed.
    int generation() const { return generation_; }

    // The scene whose sprites were last made ready (see scene_sprites.h), -1 for none.
    int preparedScene() const { return preparedScene_; }
    void setPreparedScene(int handle) { preparedScene_ = handle; }

  private:
    bool listFolder(const std::string& folder, std::string& error, bool keepKnown);
    struct Entry {
        Image image;  // the kept pixels; empty when let go or not read yet (file sprites only)
        std::string source;
        bool fromFile = false;
        bool trimKnown = false;  // image's size and the region's offset are the kept part's
        bool placed = false;     // region's page and place are set
        bool failed = false;
        bool inScene = true;          // kept by the last retainOnly()
        std::uint64_t lastShown = 0;  // the frame it last showed in (or was placed)
        SpriteRegion region;          // the whole picture's size always; the rest once known
    };
    // Lets page `page` go: its sprites lose their place (file sprites their pixels too).
    void dropPage(std::size_t page);
    static void keep(Entry& e, Image rgba, const PngHeader* header);
    // The kept pixels of `e` (read again from its file when not held; nullptr when that
    // fails or the file is no longer the picture that was packed) and where they lie.
    struct Kept {
        const Image* pixels = nullptr;
        int offsetX = 0, offsetY = 0;
    };
    Kept kept(const Entry& e, Image& scratch) const;
    bool holdsPixels(const Entry& e) const;
    bool needsPaint(int page) const;
    // Paints a page's pixels.
    void paint(int page);
    // The pixels `known` keeps are still those read again into `again` (same sizes and place).
    static bool samePicture(const Entry& known, const Entry& again);
    std::map<std::string, Entry, std::less<>> sprites_;
    std::vector<Image> pages_;
    std::vector<std::uint64_t> serials_;
    std::vector<char> painted_;  // a page painted once: kept as it is laid out
    std::uint64_t nextSerial_ = 1;
    int generation_ = 0;
    int preparedScene_ = -1;
    std::uint64_t packTick_ = 0;  // the latest frame stamped: what pack() places counts as shown
};

}  // namespace frontend
