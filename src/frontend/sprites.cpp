#include "frontend/sprites.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

namespace frontend {
namespace fs = std::filesystem;

bool SpriteRegistry::addFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "sprite folder '" + folder + "' does not exist";
        return false;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".png") files.push_back(it->path());
    if (ec) {
        error = "cannot read sprite folder '" + folder + "': " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    // Decoding is most of the start-up: the files are read on every core, then added in
    // their sorted order, so the result is the same as one by one.
    std::vector<Image> images(files.size());
    std::vector<std::string> whys(files.size());
    std::vector<char> ok(files.size(), 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++)
            ok[i] = readPng(files[i].string(), images[i], whys[i]) ? 1 : 0;
    };
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < cores; ++t) workers.emplace_back(work);
    work();
    for (auto& t : workers) t.join();
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string id = fs::relative(files[i], folder).replace_extension().generic_string();
        if (!ok[i]) {
            error = "sprite '" + id + "': " + whys[i];
            return false;
        }
        add(id, std::move(images[i]));
        Entry& e = sprites_[id];
        e.source = files[i].string();
        e.fromFile = true;
    }
    return true;
}

bool SpriteRegistry::addFile(const std::string& id, const std::string& path, std::string& error) {
    Image img;
    std::string why;
    if (!readPng(path, img, why)) {
        error = "sprite '" + id + "': " + why;
        return false;
    }
    add(id, std::move(img));
    Entry& e = sprites_[id];
    e.source = path;
    e.fromFile = true;
    return true;
}

PixelBox visibleBox(const Image& rgba, int margin) {
    if (rgba.empty() || rgba.channels != 4 ||
        rgba.pixels.size() < static_cast<std::size_t>(rgba.width) * rgba.height * 4)
        return {};
    int x0 = rgba.width, y0 = rgba.height, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba.height; ++y) {
        const std::uint8_t* row = rgba.at(0, y);
        int first = -1, last = -1;
        for (int x = 0; x < rgba.width; ++x)
            if (row[x * 4 + 3] != 0) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        x0 = std::min(x0, first), x1 = std::max(x1, last);
        y0 = std::min(y0, y), y1 = y;
    }
    if (x1 < 0) return {};
    x0 = std::max(0, x0 - margin), y0 = std::max(0, y0 - margin);
    x1 = std::min(rgba.width - 1, x1 + margin), y1 = std::min(rgba.height - 1, y1 + margin);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

namespace {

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

Image crop(const Image& src, const PixelBox& b) {
    Image out;
    out.width = b.width;
    out.height = b.height;
    out.pixels.resize(static_cast<std::size_t>(b.width) * b.height * 4);
    for (int y = 0; y < b.height; ++y)
        std::memcpy(out.at(0, y), src.at(b.x, b.y + y), static_cast<std::size_t>(b.width) * 4);
    return out;
}

}  // namespace

void SpriteRegistry::keep(Entry& e, Image rgba) {
    rgba = toRgba(std::move(rgba));
    e.region.fullWidth = std::max(0, rgba.width);
    e.region.fullHeight = std::max(0, rgba.height);
    PixelBox box = visibleBox(rgba, 1);
    if (box.width == 0) {  // nothing to see: one clear pixel stands for it
        e.image = Image{};
        e.image.width = e.image.height = 1;
        e.image.pixels.assign(4, 0);
        e.region.offsetX = e.region.offsetY = 0;
        return;
    }
    e.region.offsetX = box.x;
    e.region.offsetY = box.y;
    if (box.width == rgba.width && box.height == rgba.height)
        e.image = std::move(rgba);
    else
        e.image = crop(rgba, box);
}

void SpriteRegistry::add(const std::string& id, Image rgba) {
    Entry& e = sprites_[id];
    keep(e, std::move(rgba));
    e.source = "(in memory)";
    e.fromFile = false;
    packed_ = false;
}

const Image* SpriteRegistry::kept(const Entry& e, Image& scratch) const {
    if (!e.image.pixels.empty() || !e.fromFile) return &e.image;
    Image img;
    std::string why;
    if (!readPng(e.source, img, why)) return nullptr;
    Entry again;
    keep(again, std::move(img));
    // The file must still be the picture that was packed.
    if (again.image.width != e.image.width || again.image.height != e.image.height ||
        again.region.offsetX != e.region.offsetX || again.region.offsetY != e.region.offsetY)
        return nullptr;
    scratch = std::move(again.image);
    return &scratch;
}

std::vector<std::string> SpriteRegistry::ids() const {
    std::vector<std::string> out;
    for (const auto& [id, e] : sprites_) out.push_back(id);
    return out;
}

Image SpriteRegistry::image(const std::string& id) const {
    auto it = sprites_.find(id);
    if (it == sprites_.end()) return {};
    const Entry& e = it->second;
    Image scratch;
    const Image* part = kept(e, scratch);
    if (!part || part->pixels.empty()) return {};
    Image out;
    out.width = e.region.fullWidth;
    out.height = e.region.fullHeight;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    const int w = std::min(part->width, out.width - e.region.offsetX);
    for (int y = 0; y < part->height && e.region.offsetY + y < out.height && w > 0; ++y)
        std::memcpy(out.at(e.region.offsetX, e.region.offsetY + y), part->at(0, y),
                    static_cast<std::size_t>(w) * 4);
    return out;
}

std::optional<SpriteSize> SpriteRegistry::spriteSize(const std::string& id) const {
    auto it = sprites_.find(id);
    if (it == sprites_.end()) return std::nullopt;
    return SpriteSize{it->second.region.fullWidth, it->second.region.fullHeight};
}

std::size_t SpriteRegistry::heldSpritePixels() const {
    std::size_t n = 0;
    for (const auto& [id, e] : sprites_) n += e.image.pixels.capacity() / 4;
    return n;
}

std::string SpriteRegistry::sourceOf(const std::string& id) const {
    auto it = sprites_.find(id);
    return it == sprites_.end() ? std::string() : it->second.source;
}

const SpriteRegion* SpriteRegistry::region(const std::string& id) const {
    auto it = sprites_.find(id);
    return it == sprites_.end() || !packed_ ? nullptr : &it->second.region;
}

namespace {

constexpr int kPad = 2;  // border pixels around each sprite, copied from its edge

void blitExtruded(Image& page, const Image& src, int dx, int dy) {
    for (int y = -kPad; y < src.height + kPad; ++y) {
        const int sy = std::clamp(y, 0, src.height - 1);
        for (int x = -kPad; x < src.width + kPad; ++x) {
            const int sx = std::clamp(x, 0, src.width - 1);
            std::memcpy(page.at(dx + x, dy + y), src.at(sx, sy), 4);
        }
    }
}

Image blankPage(int w, int h) {
    Image p;
    p.width = w;
    p.height = h;
    p.channels = 4;
    return p;
}

}  // namespace

void SpriteRegistry::pack(int pageSize) {
    pages_.clear();
    ++generation_;
    // Tallest first onto shelves; a sprite too big for a page gets a page of its own.
    std::vector<Entry*> order;
    for (auto& [id, e] : sprites_) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        return a->image.height > b->image.height;
    });
    struct Page {
        int x = 0, y = 0, shelf = 0;  // the shelf cursor
        int usedW = 0, usedH = 0;     // extent of what is placed
        bool own = false;             // one oversized sprite
    };
    std::vector<Page> layout;
    // Places every sprite first, so that each page is made once, at the size it uses.
    for (Entry* e : order) {
        const int w = e->image.width + 2 * kPad, h = e->image.height + 2 * kPad;
        if (w > pageSize || h > pageSize) {
            layout.push_back(Page{0, 0, 0, w, h, true});
            e->region.page = static_cast<int>(layout.size()) - 1;
            e->region.x = e->region.y = kPad;
            e->region.width = e->image.width;
            e->region.height = e->image.height;
            continue;
        }
        int chosen = -1;
        for (std::size_t p = 0; p < layout.size() && chosen < 0; ++p) {
            Page& c = layout[p];
            if (c.own) continue;
            int x = c.x, y = c.y, shelf = c.shelf;
            if (x + w > pageSize) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            if (y + h > pageSize) continue;
            c.x = x, c.y = y, c.shelf = shelf;
            chosen = static_cast<int>(p);
        }
        if (chosen < 0) {
            layout.push_back(Page{});
            chosen = static_cast<int>(layout.size()) - 1;
        }
        Page& c = layout[chosen];
        e->region.page = chosen;
        e->region.x = c.x + kPad;
        e->region.y = c.y + kPad;
        e->region.width = e->image.width;
        e->region.height = e->image.height;
        c.x += w;
        c.shelf = std::max(c.shelf, h);
        c.usedW = std::max(c.usedW, c.x);
        c.usedH = std::max(c.usedH, c.y + c.shelf);
    }
    // A shared page is as big as what it holds, rounded up to a multiple of 4 pixels.
    for (const Page& c : layout) {
        const int w = c.own ? c.usedW : std::min(pageSize, (c.usedW + 3) / 4 * 4);
        const int h = c.own ? c.usedH : std::min(pageSize, (c.usedH + 3) / 4 * 4);
        pages_.push_back(blankPage(w, h));
    }
    released_ = true;  // painted when asked for
    packed_ = true;
}

void SpriteRegistry::releasePage(int page) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return;
    // (Assigning {} would keep the vector's memory: a fresh one lets it go.)
    pages_[page].pixels = std::vector<std::uint8_t>();
    released_ =
        std::all_of(pages_.begin(), pages_.end(), [](const Image& p) { return p.pixels.empty(); });
}

void SpriteRegistry::paintPage(int page) {
    if (!packed_ || page < 0 || page >= static_cast<int>(pages_.size())) return;
    Image& p = pages_[page];
    if (!p.pixels.empty()) return;
    p.pixels.assign(static_cast<std::size_t>(p.width) * p.height * 4, 0);
    for (const auto& [id, e] : sprites_) {
        if (e.region.page != page) continue;
        Image scratch;
        if (const Image* part = kept(e, scratch)) blitExtruded(p, *part, e.region.x, e.region.y);
    }
    // The page holds them now; a file sprite is read again if it is ever needed.
    for (auto& [id, e] : sprites_)
        if (e.fromFile && e.region.page == page) e.image.pixels = std::vector<std::uint8_t>();
    released_ = false;
}

void SpriteRegistry::releasePagePixels() {
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) releasePage(i);
    released_ = true;
}

void SpriteRegistry::restorePagePixels() {
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) paintPage(i);
}

}  // namespace frontend
