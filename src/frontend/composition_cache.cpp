#include "frontend/composition_cache.h"

#include <algorithm>

namespace frontend {

namespace {

std::size_t commonStart(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

}  // namespace

CompositionCache::Decision CompositionCache::plan(const std::vector<std::uint64_t>& digests,
                                                  const CompositionKey& key) {
    const std::size_t stable = commonStart(digests, previous_);
    // Unchanged for two frames running: three frames alike, so that a picture that changes
    // every other frame does not have the composition made again each time.
    const std::size_t settled = std::min(stable, previousStable_);
    previous_ = digests;
    previousStable_ = stable;
    const bool holds = !held_.empty() && key == key_ && held_.size() <= digests.size() &&
                       std::equal(held_.begin(), held_.end(), digests.begin());
    if (holds) {
        if (settled >= held_.size() + kGrowBy) return {Plan::Compose, settled};
        return {Plan::Use, held_.size()};
    }
    held_.clear();
    if (settled >= kMinItems) return {Plan::Compose, settled};
    return {};
}

void CompositionCache::composed(const std::vector<std::uint64_t>& digests, std::size_t items,
                                const CompositionKey& key) {
    items = std::min(items, digests.size());
    held_.assign(digests.begin(), digests.begin() + static_cast<std::ptrdiff_t>(items));
    key_ = key;
}

}  // namespace frontend
