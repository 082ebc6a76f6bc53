/*
 * Keeps the page's outline as segments ordered by x that together span its full width. Placing a
 * rectangle tries each segment's left edge, takes the lowest resulting top, then rebuilds the
 * outline around it. A failed placement changes nothing.
 */
#include "frontend/atlas_packer.h"

#include <algorithm>

namespace frontend {

int SkylinePacker::restingHeight(std::size_t i, int w, int h) const {
    const int x = skyline_[i].x;
    if (x + w > size_) return -1;
    int y = 0;
    // The highest segment under the rectangle holds it up; space left below over lower ones is
    // never offered again.
    for (std::size_t j = i; j < skyline_.size() && skyline_[j].x < x + w; ++j)
        y = std::max(y, skyline_[j].y);
    return y + h > size_ ? -1 : y;
}

std::optional<SkylinePacker::Spot> SkylinePacker::place(int w, int h) {
    if (w <= 0 || h <= 0 || w > size_ || h > size_) return std::nullopt;
    std::size_t best = skyline_.size();
    int bestTop = 0, bestY = 0;
    for (std::size_t i = 0; i < skyline_.size(); ++i) {
        const int y = restingHeight(i, w, h);
        if (y < 0) continue;
        // Strictly lower, so on a tie the leftmost spot stays.
        if (best == skyline_.size() || y + h < bestTop) {
            best = i;
            bestTop = y + h;
            bestY = y;
        }
    }
    if (best == skyline_.size()) return std::nullopt;
    const int x = skyline_[best].x;
    // The new segment covers [x, x + w); what it overlaps is cut back or goes.
    std::vector<Segment> next;
    next.reserve(skyline_.size() + 2);
    for (std::size_t i = 0; i < best; ++i) next.push_back(skyline_[i]);
    next.push_back({x, bestTop, w});
    for (std::size_t i = best; i < skyline_.size(); ++i) {
        const Segment& s = skyline_[i];
        const int end = s.x + s.width;
        if (end <= x + w) continue;
        // A partly covered segment keeps its right end: 30 wide at x 0 on {0, 0, 100} leaves {30,
        // 0, 70}.
        const int start = std::max(s.x, x + w);
        next.push_back({start, s.y, end - start});
    }
    // Neighbours at the same height become one.
    skyline_.clear();
    for (const Segment& s : next) {
        if (!skyline_.empty() && skyline_.back().y == s.y)
            skyline_.back().width += s.width;
        else
            skyline_.push_back(s);
    }
    usedW_ = std::max(usedW_, x + w);
    usedH_ = std::max(usedH_, bestTop);
    return Spot{x, bestY};
}

}  // namespace frontend
