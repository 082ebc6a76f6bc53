#include "frontend/sprites.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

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
    for (const auto& f : files) {
        std::string id = fs::relative(f, folder).replace_extension().generic_string();
        if (!addFile(id, f.string(), error)) return false;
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
    sprites_[id].source = path;
    return true;
}

void SpriteRegistry::add(const std::string& id, Image rgba) {
    Entry& e = sprites_[id];
    e.image = std::move(rgba);
    e.source = "(in memory)";
    packed_ = false;
}

std::vector<std::string> SpriteRegistry::ids() const {
    std::vector<std::string> out;
    for (const auto& [id, e] : sprites_) out.push_back(id);
    return out;
}

const Image* SpriteRegistry::image(const std::string& id) const {
    auto it = sprites_.find(id);
    return it == sprites_.end() ? nullptr : &it->second.image;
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
            e->region = {static_cast<int>(layout.size()) - 1, kPad, kPad, e->image.width,
                         e->image.height};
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
        e->region = {chosen, c.x + kPad, c.y + kPad, e->image.width, e->image.height};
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
    released_ = true;
    packed_ = true;
    restorePagePixels();
}

void SpriteRegistry::releasePagePixels() {
    for (Image& p : pages_) p.pixels = {};
    released_ = true;
}

void SpriteRegistry::restorePagePixels() {
    if (!released_ || !packed_) return;
    for (Image& p : pages_)
        if (p.pixels.empty()) p.pixels.assign(static_cast<std::size_t>(p.width) * p.height * 4, 0);
    for (const auto& [id, e] : sprites_)
        blitExtruded(pages_[e.region.page], e.image, e.region.x, e.region.y);
    released_ = false;
}

}  // namespace frontend
