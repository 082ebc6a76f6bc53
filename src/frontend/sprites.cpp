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
    p.pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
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
    struct Cursor {
        int x = 0, y = 0, shelf = 0;
    };
    std::vector<Cursor> cursors;  // one per shared page
    std::vector<std::pair<Entry*, int>> placed;
    std::vector<int> pageHeights;
    for (Entry* e : order) {
        const int w = e->image.width + 2 * kPad, h = e->image.height + 2 * kPad;
        if (w > pageSize || h > pageSize) {
            pages_.push_back(blankPage(w, h));
            cursors.push_back(Cursor{pageSize, pageSize, 0});  // full: nothing else goes here
            e->region = {static_cast<int>(pages_.size()) - 1, kPad, kPad, e->image.width,
                         e->image.height};
            blitExtruded(pages_.back(), e->image, kPad, kPad);
            continue;
        }
        bool done = false;
        for (std::size_t p = 0; p < cursors.size() && !done; ++p) {
            Cursor& c = cursors[p];
            if (pages_[p].width != pageSize) continue;
            if (c.x + w > pageSize) {
                c.x = 0;
                c.y += c.shelf;
                c.shelf = 0;
            }
            if (c.y + h > pageSize) continue;
            e->region = {static_cast<int>(p), c.x + kPad, c.y + kPad, e->image.width,
                         e->image.height};
            c.x += w;
            c.shelf = std::max(c.shelf, h);
            done = true;
        }
        if (!done) {
            pages_.push_back(blankPage(pageSize, pageSize));
            cursors.push_back(Cursor{w, 0, h});
            e->region = {static_cast<int>(pages_.size()) - 1, kPad, kPad, e->image.width,
                         e->image.height};
        }
        if (pages_[e->region.page].width == pageSize)
            blitExtruded(pages_[e->region.page], e->image, e->region.x, e->region.y);
    }
    // Shrink shared pages to the rows they use (a small registry makes a small texture).
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        if (pages_[p].width != pageSize || cursors[p].x == pageSize) continue;
        const int used = std::min(pageSize, cursors[p].y + cursors[p].shelf);
        int h = 1;
        while (h < used) h *= 2;
        if (h < pages_[p].height) {
            pages_[p].height = h;
            pages_[p].pixels.resize(static_cast<std::size_t>(pageSize) * h * 4);
        }
    }
    packed_ = true;
}

}  // namespace frontend
