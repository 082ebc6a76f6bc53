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
    if (!held_ || !(key == key_) || lastListedTwice_) return {};
    std::vector<PixelRect> regions;
    const auto add = [&](const PixelRect& r) {
        PixelRect g = r.grown(kMargin).intersected(screen);
        if (g.empty()) return;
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
    };
    // Each item is matched to the last frame's item of its graphic, in the last frame's
    // order. What is matched and unchanged covers the same pixels in the same order as
    // before; everything else (changed, new, gone, or out of order) is drawn again where it
    // was and where it is.
    std::vector<bool> used(last_.size(), false);
    std::size_t next = 0;  // the first item of the last frame not yet passed
    for (const ItemMark& item : items) {
        const auto found = lastIndex_.find(item.graphic);
        if (found == lastIndex_.end() || found->second < next) {
            if (found != lastIndex_.end()) {
                if (used[found->second]) return {};  // the graphic twice in this frame
                used[found->second] = true;          // (where it was was added as it was passed)
            }
            add(item.bounds);
            continue;
        }
        const std::size_t j = found->second;
        for (; next < j; ++next)
            if (!used[next]) add(last_[next].bounds);  // gone (or further on now)
        used[j] = true;
        next = j + 1;
        if (item.digest == last_[j].digest) continue;
        add(last_[j].bounds);
        add(item.bounds);
    }
    for (; next < last_.size(); ++next)
        if (!used[next]) add(last_[next].bounds);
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

std::size_t CompositionCache::unchangedLead(const std::vector<ItemMark>& items,
                                            const CompositionKey& key) const {
    if (!held_ || !(key == key_)) return 0;
    std::size_t n = 0;
    while (n < items.size() && n < last_.size() && items[n].graphic == last_[n].graphic &&
           items[n].digest == last_[n].digest)
        ++n;
    return n;
}

void CompositionCache::drawn(const std::vector<ItemMark>& items, const CompositionKey& key) {
    last_ = items;
    key_ = key;
    held_ = true;
    lastIndex_.clear();
    lastListedTwice_ = false;
    for (std::size_t i = 0; i < last_.size(); ++i)
        if (!lastIndex_.emplace(last_[i].graphic, i).second) lastListedTwice_ = true;
}

}  // namespace frontend
