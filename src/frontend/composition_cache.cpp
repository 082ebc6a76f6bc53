#include "frontend/composition_cache.h"

#include <algorithm>

namespace frontend {

PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect PixelRect::intersected(const PixelRect& o) const {
    const PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1),
                      std::min(y1, o.y1)};
    return r.empty() ? PixelRect{} : r;
}

PixelRect PixelRect::grown(int by) const {
    if (empty()) return {};
    return {x0 - by, y0 - by, x1 + by, y1 + by};
}

CompositionCache::Decision CompositionCache::plan(const std::vector<ItemMark>& items,
                                                  const CompositionKey& key,
                                                  const PixelRect& screen) const {
    if (!held_ || !(key == key_) || items.size() != last_.size()) return {};
    std::vector<PixelRect> regions;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].graphic != last_[i].graphic) return {};
        if (items[i].digest == last_[i].digest) continue;
        // Where it was and where it is: one region when they touch, two when apart.
        for (const PixelRect& r : {last_[i].bounds, items[i].bounds}) {
            PixelRect g = r.grown(kMargin).intersected(screen);
            if (g.empty()) continue;
            // Regions that overlap become one (which may then overlap others).
            for (bool merged = true; merged;) {
                merged = false;
                for (auto it = regions.begin(); it != regions.end(); ++it)
                    if (!it->intersected(g).empty()) {
                        g = g.united(*it);
                        regions.erase(it);
                        merged = true;
                        break;
                    }
            }
            regions.push_back(g);
        }
    }
    if (regions.empty()) return {Plan::Copy, {}};
    if (regions.size() > kMaxRegions) {
        PixelRect all;
        for (const PixelRect& r : regions) all = all.united(r);
        regions = {all};
    }
    long long area = 0;
    for (const PixelRect& r : regions) area += r.area();
    if (area * 2 > screen.area()) return {};
    return {Plan::Region, regions};
}

void CompositionCache::drawn(const std::vector<ItemMark>& items, const CompositionKey& key) {
    last_ = items;
    key_ = key;
    held_ = true;
}

}  // namespace frontend
