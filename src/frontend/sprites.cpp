/*
 * Holds pictures by id, from folders, single files or memory, and lays them out on atlas pages. A
 * listed file starts with its header's sizes only; load() reads its pixels, pack() gives it a
 * place, and sendPage() or paintPage() passes the pixels on and drops the entry's copy, which
 * kept() can read from the file again. Pages live in three parallel vectors (pages_, serials_,
 * painted_), where serial 0 marks an empty slot, so the page indices stored in regions survive a
 * drop. generation_ rises when pages are laid out or dropped, which tells users of the pages to
 * look again.
 */
#include "frontend/sprites.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/core/threads.h"
#include "frontend/atlas_packer.h"

namespace frontend {
namespace fs = std::filesystem;

namespace {

constexpr int kPad = 2;  // border pixels around each sprite, copied from its edge

// Runs work(i) for every i below n, on up to eight cores.
void onEveryCore(std::size_t n, const std::function<void(std::size_t)>& work) {
    // The shared counter hands out each index exactly once, so work(i) may write to slot i of a
    // result vector without a lock.
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < n; i = next++) work(i);
    };
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1. Without
    // worker threads everything runs on the calling thread.
    const unsigned hw =
        eng::kWorkerThreads ? std::max(1u, std::thread::hardware_concurrency()) : 1u;
    // The calling thread is one of these: 3 items on a 16-core machine give 3, so two threads are
    // started. With n = 0 none is started and run() returns at once.
    const unsigned cores = static_cast<unsigned>(std::min<std::size_t>({8u, hw, n}));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < cores; ++t) workers.emplace_back(run);
    run();
    // The threads use `next`, `run` and the caller's `work` by reference, so they must end before
    // this returns.
    for (auto& t : workers) t.join();
}

// Gives four channels. A picture that has them already passes through; one with three gets alpha
// 255 from the fill, and the copy stops at the end of the shorter buffer.
Image toRgba(Image img) {
    if (img.channels == 4) return img;
    Image out;
    out.width = img.width;
    out.height = img.height;
    out.pixels.assign(
        static_cast<std::size_t>(std::max(0, img.width)) * std::max(0, img.height) * 4, 255);
    if (img.channels == 3)
        for (std::size_t i = 0; i * 3 + 2 < img.pixels.size() && i * 4 < out.pixels.size(); ++i)
            std::memcpy(&out.pixels[i * 4], &img.pixels[i * 3], 3);
    return out;
}

// "ui/icons/star" gives "ui/icons". An id without a slash gives the empty string, so top-level
// sprites count as one folder together.
std::string folderOf(const std::string& id) {
    const auto slash = id.rfind('/');
    return slash == std::string::npos ? std::string() : id.substr(0, slash);
}

}  // namespace

// An id that is known already gets a new entry in place of its old one.
bool SpriteRegistry::addFolder(const std::string& folder, std::string& error) {
    return listFolder(folder, error, false);
}

// Leaves known ids as they are, with their pixels and places, and does not read their headers
// again.
bool SpriteRegistry::addNewInFolder(const std::string& folder, std::string& error) {
    return listFolder(folder, error, true);
}

// Lists the .png files, reads their headers on several cores, then registers them in order on the
// calling thread. No pixels are decoded. A header that fails ends the registration there; the
// entries made before it stay.
bool SpriteRegistry::listFolder(const std::string& folder, std::string& error, bool keepKnown) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "sprite folder '" + folder + "' does not exist";
        return false;
    }
    std::vector<fs::path> files;
    // A failed step ends the loop through `ec`, which is looked at once more after it; a partial
    // listing is not taken for a whole one.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->path().extension() != ".png") continue;
        std::error_code kind;
        if (it->is_regular_file(kind)) {
            // (Lexical: the files were listed under `folder`, and nothing here may throw.)
            if (keepKnown &&
                contains(
                    it->path().lexically_relative(folder).replace_extension().generic_string()))
                continue;
            files.push_back(it->path());
        } else if (kind) {  // a link that leads nowhere, or round in a loop
            error = "cannot read sprite folder '" + folder + "': '" + it->path().string() +
                    "': " + kind.message();
            return false;
        }
    }
    if (ec) {
        error = "cannot read sprite folder '" + folder + "': " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the first error reported the same from run to
    // run.
    std::sort(files.begin(), files.end());
    std::vector<PngHeader> headers(files.size());
    std::vector<std::string> whys(files.size());
    // Chars rather than vector<bool>, whose packed bits share bytes: threads writing neighbouring
    // flags would race.
    std::vector<char> ok(files.size(), 0);
    onEveryCore(files.size(), [&](std::size_t i) {
        ok[i] = readPngHeader(files[i].string(), headers[i], whys[i]) ? 1 : 0;
    });
    for (std::size_t i = 0; i < files.size(); ++i) {
        // (Lexical: the files were listed under `folder`, and nothing here may throw.)
        std::string id = files[i].lexically_relative(folder).replace_extension().generic_string();
        if (!ok[i]) {
            error = "sprite '" + id + "': " + whys[i];
            return false;
        }
        Entry e;
        e.source = files[i].string();
        e.fromFile = true;
        const PngHeader& h = headers[i];
        // Regions carry the size of the whole picture, so a trimmed sprite still reports the size
        // it was drawn at.
        e.region.fullWidth = h.placed ? h.placement.fullWidth : h.width;
        e.region.fullHeight = h.placed ? h.placement.fullHeight : h.height;
        if (h.placed) {  // trimmed by the asset build: the kept part is the file
            // With the kept part's size known from the header, load() can sort by it and
            // samePicture() can check it; for other files only the whole size is known until the
            // pixels are read.
            e.trimKnown = true;
            e.image.width = h.width;
            e.image.height = h.height;
            e.region.offsetX = h.placement.offsetX;
            e.region.offsetY = h.placement.offsetY;
        }
        sprites_[id] = std::move(e);
    }
    return true;
}

// Unlike a folder's files, this one is decoded at once and holds its pixels until its page is sent
// or painted, or they are let go.
bool SpriteRegistry::addFile(const std::string& id, const std::string& path, std::string& error) {
    Image img;
    PngHeader header;
    std::string why;
    if (!readPng(path, img, why, &header)) {
        error = "sprite '" + id + "': " + why;
        return false;
    }
    Entry e;
    keep(e, std::move(img), &header);
    e.source = path;
    e.fromFile = true;
    sprites_[id] = std::move(e);
    return true;
}

// The entry is not marked as coming from a file, so its pixels are kept for good: there is nowhere
// to read them from again.
void SpriteRegistry::add(const std::string& id, Image rgba) {
    Entry e;
    keep(e, std::move(rgba), nullptr);
    e.source = "(in memory)";
    sprites_[id] = std::move(e);
}

// Fills an entry with RGBA pixels and their placement. A file whose header carries a placement was
// trimmed before and is taken as it is; anything else is trimmed here, and the trimming reports
// where the kept part lies.
void SpriteRegistry::keep(Entry& e, Image rgba, const PngHeader* header) {
    rgba = toRgba(std::move(rgba));
    e.trimKnown = true;
    if (header && header->placed) {
        e.region.fullWidth = header->placement.fullWidth;
        e.region.fullHeight = header->placement.fullHeight;
        e.region.offsetX = header->placement.offsetX;
        e.region.offsetY = header->placement.offsetY;
        e.image = std::move(rgba);
        return;
    }
    Placement where;
    e.image = trimmed(std::move(rgba), where);
    e.region.fullWidth = where.fullWidth;
    e.region.fullHeight = where.fullHeight;
    e.region.offsetX = where.offsetX;
    e.region.offsetY = where.offsetY;
}

// Asks for the pixels and not the size: width and height stay set after the pixels are dropped,
// and pack() and samePicture() rely on them.
bool SpriteRegistry::holdsPixels(const Entry& e) const {
    return !e.image.pixels.empty();
}

// A placed sprite counts as loaded even when its own pixels are gone, as they went to its page.
bool SpriteRegistry::loaded(const std::string& id) const {
    auto it = sprites_.find(id);
    return it != sprites_.end() && (it->second.placed || holdsPixels(it->second));
}

bool SpriteRegistry::failed(const std::string& id) const {
    auto it = sprites_.find(id);
    return it != sprites_.end() && it->second.failed;
}

// Widens the ids to all sprites directly in the same folders: "ui/a" brings in "ui/b" but not
// "ui/icons/c". Unknown ids add nothing.
std::set<std::string> SpriteRegistry::withTheirFolders(const std::set<std::string>& ids) const {
    std::set<std::string> folders;
    for (const auto& id : ids)
        if (contains(id)) folders.insert(folderOf(id));
    std::set<std::string> out;
    for (const auto& [id, e] : sprites_)
        if (folders.count(folderOf(id))) out.insert(id);
    return out;
}

// Decodes on several cores, then updates the entries on the calling thread. Ids that are unknown,
// in memory, placed, already held or failed before are passed over, so repeated calls cost little.
// One failure does not stop the others from loading.
bool SpriteRegistry::load(const std::set<std::string>& ids, std::string& error) {
    std::vector<std::pair<const std::string*, Entry*>> todo;
    for (const auto& id : ids) {
        auto it = sprites_.find(id);
        if (it == sprites_.end()) continue;
        Entry& e = it->second;
        if (e.fromFile && !e.placed && !holdsPixels(e) && !e.failed)
            todo.emplace_back(&it->first, &e);
    }
    // The biggest first: one big picture read last would keep the others waiting.
    auto pixels = [](const Entry& e) {
        // Uses the size of the kept part where it is known, since that is what the file holds;
        // otherwise the whole picture's.
        return e.trimKnown ? static_cast<long>(e.image.width) * e.image.height
                           : static_cast<long>(e.region.fullWidth) * e.region.fullHeight;
    };
    std::stable_sort(todo.begin(), todo.end(), [&](const auto& a, const auto& b) {
        return pixels(*a.second) > pixels(*b.second);
    });
    std::vector<Image> images(todo.size());
    std::vector<PngHeader> headers(todo.size());
    std::vector<std::string> whys(todo.size());
    std::vector<char> ok(todo.size(), 0);
    onEveryCore(todo.size(), [&](std::size_t i) {
        ok[i] = readPng(todo[i].second->source, images[i], whys[i], &headers[i]) ? 1 : 0;
    });
    bool all = true;
    for (std::size_t i = 0; i < todo.size(); ++i) {
        Entry& e = *todo[i].second;
        if (ok[i]) {
            // The new pixels go into a copy first, so that the known entry stays whole if the file
            // turns out to hold another picture.
            Entry again = e;
            keep(again, std::move(images[i]), &headers[i]);
            ok[i] = samePicture(e, again);  // the header read at start-up still holds
            if (ok[i])
                e = std::move(again);
            else
                whys[i] = "'" + e.source + "' changed since the game started";
        }
        if (!ok[i]) {
            // The mark keeps load() and pack() from trying this sprite again, so a broken file is
            // not read every frame.
            e.failed = true;
            // Only the first failure is reported, in the order of size and not of id.
            if (all) error = "sprite '" + *todo[i].first + "': " + whys[i];
            all = false;
        }
    }
    return all;
}

// Sets which file sprites belong to the scene and drops every page that holds none of them. One
// wanted sprite keeps its whole page. In-memory sprites do not hold a page, but they keep their
// pixels and can be packed again.
bool SpriteRegistry::retainOnly(const std::set<std::string>& keep) {
    std::vector<char> wanted(pages_.size(), 0);
    for (auto& [id, e] : sprites_) {
        if (!e.fromFile) continue;
        e.inScene = keep.count(id) != 0;
        // A placed sprite is left alone here: its page may not be painted yet and would still need
        // the pixels. If the page goes, dropPage() frees them.
        if (!e.inScene && !e.placed) e.image.pixels = std::vector<std::uint8_t>();
        if (e.inScene && e.placed) wanted[e.region.page] = 1;
    }
    bool dropped = false;
    for (std::size_t p = 0; p < pages_.size(); ++p)
        if (serials_[p] != 0 && !wanted[p]) {
            dropPage(p);
            dropped = true;
        }
    if (dropped) ++generation_;
    return dropped;
}

bool SpriteRegistry::inScene(const std::string& id) const {
    auto it = sprites_.find(id);
    return it != sprites_.end() && it->second.inScene;
}

// False means the sprite has no place on a page, or that the id is unknown; callers must tell the
// two apart.
bool SpriteRegistry::markShown(const std::string& id, std::uint64_t tick) {
    auto it = sprites_.find(id);
    if (it == sprites_.end()) return false;
    it->second.lastShown = tick;
    // pack() stamps newly placed sprites with this latest tick, so that a fresh page does not look
    // idle at the next sweep.
    packTick_ = std::max(packTick_, tick);
    return it->second.placed;
}

// Empties the slot instead of erasing it, because erasing would shift the page indices held in
// other sprites' regions. In-memory sprites keep their pixels. The caller has to raise
// generation_.
void SpriteRegistry::dropPage(std::size_t page) {
    pages_[page] = Image{};
    serials_[page] = 0;
    painted_[page] = 0;
    for (auto& [id, e] : sprites_) {
        if (!e.placed || e.region.page != static_cast<int>(page)) continue;
        e.placed = false;
        if (e.fromFile) e.image.pixels = std::vector<std::uint8_t>();
    }
}

// Drops painted pages of which at least half the sprite area was last shown before `since`. With
// 10000 pixels placed, 5000 idle ones drop the page and 4000 do not. In-memory sprites add to the
// total but never count as idle, so they help to hold a page.
int SpriteRegistry::evictIdlePages(std::uint64_t since) {
    std::vector<double> all(pages_.size(), 0), idle(pages_.size(), 0);
    for (const auto& [id, e] : sprites_) {
        if (!e.placed) continue;
        const double area = static_cast<double>(e.region.width) * e.region.height;
        all[e.region.page] += area;
        if (e.fromFile && e.lastShown < since) idle[e.region.page] += area;
    }
    int dropped = 0;
    // The test for idle area above 0 matters for a page with no sprites left on it, where 0 >= 0
    // would otherwise hold.
    for (std::size_t p = 0; p < pages_.size(); ++p)
        if (serials_[p] != 0 && painted_[p] && idle[p] > 0 && 2 * idle[p] >= all[p]) {
            dropPage(p);
            ++dropped;
        }
    if (dropped) ++generation_;
    return dropped;
}

std::size_t SpriteRegistry::livePagePixels() const {
    std::size_t n = 0;
    for (std::size_t p = 0; p < pages_.size(); ++p)
        if (serials_[p] != 0) n += static_cast<std::size_t>(pages_[p].width) * pages_[p].height;
    return n;
}

// Finds a sprite's kept pixels: the entry's own if held, otherwise the file read again into
// `scratch`. The result may point into `scratch`, which must outlive it. A file that cannot be
// read or has changed gives an empty result. No entry is altered, so paint() can call this from
// several threads.
SpriteRegistry::Kept SpriteRegistry::kept(const Entry& e, Image& scratch) const {
    if (holdsPixels(e) || !e.fromFile) return {&e.image, e.region.offsetX, e.region.offsetY};
    Image img;
    PngHeader header;
    std::string why;
    if (!readPng(e.source, img, why, &header)) return {};
    Entry again;
    keep(again, std::move(img), &header);
    if (!samePicture(e, again)) return {};  // the file must still be the picture packed
    scratch = std::move(again.image);
    return {&scratch, again.region.offsetX, again.region.offsetY};
}

// The whole size must always match. The kept part is compared only if it was known before, since a
// file listed without a placement learns it when it is first read.
bool SpriteRegistry::samePicture(const Entry& known, const Entry& again) {
    if (again.region.fullWidth != known.region.fullWidth ||
        again.region.fullHeight != known.region.fullHeight)
        return false;
    return !known.trimKnown ||
           (again.image.width == known.image.width && again.image.height == known.image.height &&
            again.region.offsetX == known.region.offsetX &&
            again.region.offsetY == known.region.offsetY);
}

std::vector<std::string> SpriteRegistry::ids() const {
    std::vector<std::string> out;
    for (const auto& [id, e] : sprites_) out.push_back(id);
    return out;
}

std::set<std::string> SpriteRegistry::madeInMemory() const {
    std::set<std::string> out;
    for (const auto& [id, e] : sprites_)
        if (!e.fromFile) out.insert(id);
    return out;
}

// Copies held pixels, or moves out those just read from the file. `where` is set only on success.
Image SpriteRegistry::keptImage(const std::string& id, Placement& where) const {
    auto it = sprites_.find(id);
    if (it == sprites_.end()) return {};
    const Entry& e = it->second;
    Image scratch;
    const Kept part = kept(e, scratch);
    if (!part.pixels || part.pixels->pixels.empty()) return {};
    where = Placement{e.region.fullWidth, e.region.fullHeight, part.offsetX, part.offsetY};
    return part.pixels == &scratch ? std::move(scratch) : *part.pixels;
}

// Moves the pixels out instead of copying them, but only for an unplaced file sprite: a placed one
// may still owe them to its page, and an in-memory one could not get them back. Other cases fall
// back to the copy.
Image SpriteRegistry::takeKeptImage(const std::string& id, Placement& where) {
    auto it = sprites_.find(id);
    if (it == sprites_.end()) return {};
    Entry& e = it->second;
    if (!e.fromFile || e.placed || !holdsPixels(e)) return keptImage(id, where);
    where = Placement{e.region.fullWidth, e.region.fullHeight, e.region.offsetX, e.region.offsetY};
    Image out;
    out.width = e.image.width;
    out.height = e.image.height;
    out.channels = e.image.channels;
    out.pixels = std::move(e.image.pixels);
    // A moved-from vector's content is unspecified; a fresh one makes sure that holdsPixels() says
    // no and the file is read next time.
    e.image.pixels = std::vector<std::uint8_t>();
    return out;
}

// Frees pixels that were read but not packed. Placed sprites are skipped, as sendPage() may still
// need theirs.
void SpriteRegistry::letGoOfHeld(const std::set<std::string>& ids) {
    for (const auto& id : ids) {
        auto it = sprites_.find(id);
        if (it != sprites_.end() && it->second.fromFile && !it->second.placed)
            it->second.image.pixels = std::vector<std::uint8_t>();
    }
}

// The whole picture, with the trimmed margins put back around the kept part.
Image SpriteRegistry::image(const std::string& id) const {
    Placement where;
    const Image part = keptImage(id, where);
    return part.empty() ? Image{} : untrimmed(part, where);
}

std::optional<SpriteSize> SpriteRegistry::spriteSize(const std::string& id) const {
    auto it = sprites_.find(id);
    if (it == sprites_.end()) return std::nullopt;
    return SpriteSize{it->second.region.fullWidth, it->second.region.fullHeight};
}

// Counts capacity and not size, so memory a vector still reserves shows up; four bytes make a
// pixel.
std::size_t SpriteRegistry::heldSpritePixels() const {
    std::size_t n = 0;
    for (const auto& [id, e] : sprites_) n += e.image.pixels.capacity() / 4;
    return n;
}

// Null until pack() has placed the sprite. A region does not mean that the page has been painted
// or sent.
const SpriteRegion* SpriteRegistry::region(const std::string& id) const {
    auto it = sprites_.find(id);
    return it == sprites_.end() || !it->second.placed ? nullptr : &it->second.region;
}

// An index out of range answers 0, just like a dropped page, so callers need one test for both.
std::uint64_t SpriteRegistry::pageSerial(int page) const {
    return page < 0 || page >= static_cast<int>(serials_.size()) ? 0 : serials_[page];
}

namespace {

// Copies a sprite with its edge repeated kPad pixels outwards, so that filtering at the rim does
// not blend in a neighbour. For height 10, y runs from -2 to 11: rows -2 and -1 repeat row 0, rows
// 10 and 11 repeat row 9. (dx, dy) is the corner inside the border, so it must lie at least kPad
// from the page's edges.
void blitExtruded(Image& page, const Image& src, int dx, int dy) {
    const std::size_t row = static_cast<std::size_t>(src.width) * 4;
    for (int y = -kPad; y < src.height + kPad; ++y) {
        const int sy = std::clamp(y, 0, src.height - 1);
        const std::uint8_t* from = src.at(0, sy);
        std::uint8_t* to = page.at(dx, dy + y);
        std::memcpy(to, from, row);
        for (int x = 1; x <= kPad; ++x) {
            std::memcpy(to - 4 * x, from, 4);
            std::memcpy(to + row + 4 * (x - 1), from + row - 4, 4);
        }
    }
}

// Has a size but no pixels; needsPaint() takes that as a page still to be painted.
Image blankPage(int w, int h) {
    Image p;
    p.width = w;
    p.height = h;
    p.channels = 4;
    return p;
}

}  // namespace

// Lays out sprites that have pixels but no place, all of them or those in `only`, on new pages.
// Painted pages are not touched, so textures made from them stay valid. Nothing is drawn here; the
// pixels follow in sendPage() or paintPage().
void SpriteRegistry::pack(int pageSize, const std::set<std::string>* only) {
    bool changed = false;
    // Pages not painted yet have no texture: their sprites are laid out again with the new.
    std::set<const Entry*> again;
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        if (painted_[p] || serials_[p] == 0) continue;
        pages_[p] = Image{};
        serials_[p] = 0;
        changed = true;
        for (auto& [id, e] : sprites_)
            if (e.placed && e.region.page == static_cast<int>(p)) {
                e.placed = false;
                again.insert(&e);
            }
    }
    // Only empty slots at the end can go; one in the middle stays, because later pages are known
    // by their index.
    while (!serials_.empty() && serials_.back() == 0) {
        pages_.pop_back();
        serials_.pop_back();
        painted_.pop_back();
    }
    // Tallest first along each page's skyline; a sprite too big for a page gets a page of
    // its own.
    std::vector<Entry*> order;
    // Sprites taken off unpainted pages above join even if `only` does not name them, or they
    // would lose their place.
    for (auto& [id, e] : sprites_)
        if (!e.placed && !e.failed && (holdsPixels(e) || !e.fromFile) &&
            (!only || only->count(id) || again.count(&e)))
            order.push_back(&e);
    if (order.empty()) {
        if (changed) ++generation_;
        return;
    }
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        return a->image.height > b->image.height;
    });
    struct Page {
        SkylinePacker packer;
        int ownW = 0, ownH = 0;  // one oversized sprite
    };
    const int first = static_cast<int>(pages_.size());
    std::vector<Page> layout;
    // Places every sprite first, so that each page is made once, at the size it uses.
    for (Entry* e : order) {
        const int w = e->image.width + 2 * kPad, h = e->image.height + 2 * kPad;
        e->placed = true;
        e->lastShown = std::max(e->lastShown, packTick_);
        e->region.width = e->image.width;
        e->region.height = e->image.height;
        // On a page size of 2048, a sprite 2044 wide just fits with its border; one 2045 wide
        // needs 2049 and gets a page of exactly its own size.
        if (w > pageSize || h > pageSize) {
            layout.push_back(Page{SkylinePacker(0), w, h});
            e->region.page = first + static_cast<int>(layout.size()) - 1;
            e->region.x = e->region.y = kPad;
            continue;
        }
        std::optional<SkylinePacker::Spot> spot;
        std::size_t p = 0;
        for (; p < layout.size(); ++p) {
            // A page made for one oversized sprite takes no others.
            if (layout[p].ownW != 0) continue;
            spot = layout[p].packer.place(w, h);
            if (spot) break;
        }
        if (!spot) {
            layout.push_back(Page{SkylinePacker(pageSize)});
            p = layout.size() - 1;
            spot = layout[p].packer.place(w, h);
        }
        e->region.page = first + static_cast<int>(p);
        e->region.x = spot->x + kPad;
        e->region.y = spot->y + kPad;
    }
    // A shared page is as big as what it holds, rounded up to a multiple of 4 pixels.
    for (const Page& c : layout) {
        // A used width of 101 becomes (101 + 3) / 4 * 4 = 104; the page size caps the result.
        const int w = c.ownW ? c.ownW : std::min(pageSize, (c.packer.usedWidth() + 3) / 4 * 4);
        const int h = c.ownH ? c.ownH : std::min(pageSize, (c.packer.usedHeight() + 3) / 4 * 4);
        pages_.push_back(blankPage(w, h));
        // Serials are not handed out twice, so a page that takes over an old index is still seen
        // as a new one.
        serials_.push_back(nextSerial_++);
        painted_.push_back(0);
    }
    ++generation_;
}

// Frees the pixels only. Size, serial and sprite places stay, so a texture made from the page
// remains usable.
void SpriteRegistry::releasePage(int page) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return;
    // (Assigning {} would keep the vector's memory: a fresh one lets it go.)
    pages_[page].pixels = std::vector<std::uint8_t>();
}

// Hands a page to `send` in blocks. If the page has pixels they go as one block and are freed;
// otherwise each sprite goes straight from its own pixels, then its borders, without a full page
// in memory. A sprite whose pixels cannot be had is passed over.
void SpriteRegistry::sendPage(int page, const std::function<void(const PageBlock&)>& send) {
    if (page < 0 || page >= static_cast<int>(pages_.size()) || serials_[page] == 0) return;
    Image& p = pages_[page];
    if (!p.pixels.empty()) {
        send({0, 0, p.width, p.height, p.pixels.data(), p.width * 4});
        releasePage(page);
        return;
    }
    // One buffer serves all the border blocks and is overwritten for the next, so `send` must be
    // done with the pixels when it returns.
    std::vector<std::uint8_t> strip;
    for (auto& [id, e] : sprites_) {
        if (!e.placed || e.region.page != page) continue;
        Image scratch;
        const Kept part = kept(e, scratch);
        if (!part.pixels || part.pixels->empty()) continue;
        const Image& src = *part.pixels;
        const int w = src.width, h = src.height, x = e.region.x, y = e.region.y;
        send({x, y, w, h, src.pixels.data(), w * 4});
        // Above and below: the first and last rows, widened by their end pixels.
        const int wide = w + 2 * kPad;
        strip.resize(static_cast<std::size_t>(wide) * kPad * 4);
        for (const int row : {0, h - 1}) {
            const std::uint8_t* from = src.at(0, row);
            for (int r = 0; r < kPad; ++r) {
                std::uint8_t* to = strip.data() + static_cast<std::size_t>(r) * wide * 4;
                for (int i = 0; i < kPad; ++i) {
                    std::memcpy(to + 4 * i, from, 4);
                    std::memcpy(to + 4 * (kPad + w + i), from + 4 * (w - 1), 4);
                }
                std::memcpy(to + 4 * kPad, from, static_cast<std::size_t>(w) * 4);
            }
            send({x - kPad, row == 0 ? y - kPad : y + h, wide, kPad, strip.data(), wide * 4});
        }
        // Left and right: each row's end pixel.
        strip.resize(static_cast<std::size_t>(h) * kPad * 4);
        for (const int column : {0, w - 1}) {
            for (int r = 0; r < h; ++r)
                for (int i = 0; i < kPad; ++i)
                    std::memcpy(strip.data() + (static_cast<std::size_t>(r) * kPad + i) * 4,
                                src.at(column, r), 4);
            send({column == 0 ? x - kPad : x + w, y, kPad, h, strip.data(), kPad * 4});
        }
        // Sent pixels are no longer needed here; a file sprite can be read again, an in-memory one
        // has to stay.
        if (e.fromFile) e.image.pixels = std::vector<std::uint8_t>();
    }
    // From now on pack() leaves this page in place, and evictIdlePages() may drop it.
    painted_[page] = 1;
}

bool SpriteRegistry::pagePixelsReleased() const {
    return std::all_of(pages_.begin(), pages_.end(),
                       [](const Image& p) { return p.pixels.empty(); });
}

void SpriteRegistry::paint(int page) {
    Image& p = pages_[page];
    // Cleared to transparent, so the gaps between sprites show nothing.
    p.pixels.assign(static_cast<std::size_t>(p.width) * p.height * 4, 0);
    // Gathered first, so that the threads share a fixed list and each copies into a rectangle of
    // its own.
    std::vector<const Entry*> on;
    for (const auto& [id, e] : sprites_)
        if (e.placed && e.region.page == page) on.push_back(&e);
    // Each sprite has its own rectangle of the page: they are copied side by side.
    onEveryCore(on.size(), [&](std::size_t i) {
        Image scratch;
        if (const Kept part = kept(*on[i], scratch); part.pixels)
            blitExtruded(p, *part.pixels, on[i]->region.x, on[i]->region.y);
    });
}

// Also true for a page painted before whose pixels were released, which is how restorePagePixels()
// gets them back.
bool SpriteRegistry::needsPaint(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) && serials_[page] != 0 &&
           pages_[page].pixels.empty();
}

void SpriteRegistry::paintPage(int page) {
    if (!needsPaint(page)) return;
    paint(page);
    // The page holds them now; a file sprite is read again if it is ever needed.
    for (auto& [id, e] : sprites_)
        if (e.fromFile && e.placed && e.region.page == page)
            e.image.pixels = std::vector<std::uint8_t>();
    painted_[page] = 1;
}

// An empty `only` means all pages. Dropped slots are unpainted too, but needsPaint() turns them
// away by their serial.
void SpriteRegistry::paintPages(const std::vector<int>& only) {
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i)
        if (!painted_[i] && (only.empty() || std::find(only.begin(), only.end(), i) != only.end()))
            paintPage(i);
}

void SpriteRegistry::releasePagePixels() {
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) releasePage(i);
}

// Paints each live page without pixels, whether it was painted before or not. File sprites whose
// pixels were dropped are read from disk again, so this can be slow.
void SpriteRegistry::restorePagePixels() {
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) paintPage(i);
}

}  // namespace frontend
