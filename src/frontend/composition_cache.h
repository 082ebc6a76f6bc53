// Which part of a frame may come from the composition of the last frames, and when to
// compose it again.
//
// A frame's draw list is drawn back to front. The items at its start that have not changed
// for a few frames (the room, the furniture, the customer's many layers) are composed once
// into a texture the size of the output; each frame then copies that texture and draws only
// the items after it. Which items changed is told by a digest per item (what it shows and
// where); the composition also belongs to one output size, one set of sprite pages and one
// reference screen (the key). This class holds only the decision; the renderer owns the
// texture.
//
// Rules: a composition is used while every item it holds is unchanged and the key is the
// same; it is made (again) when at least kMinItems leading items have been unchanged for two
// frames running, and made longer when that unchanged start has grown by kGrowBy items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace frontend {

struct CompositionKey {
    int width = 0, height = 0;  // of the output
    float referenceW = 0, referenceH = 0;
    int spriteGeneration = 0;       // of the sprite registry
    std::uint64_t pageUploads = 0;  // atlas pages made into textures so far
    bool operator==(const CompositionKey&) const = default;
};

class CompositionCache {
  public:
    enum class Plan { Direct, Compose, Use };
    struct Decision {
        Plan plan = Plan::Direct;
        std::size_t items = 0;  // Compose / Use: how many leading items the composition holds
    };
    static constexpr std::size_t kMinItems = 2;
    static constexpr std::size_t kGrowBy = 4;

    // The plan for a frame whose items digest to `digests`, in drawing order.
    Decision plan(const std::vector<std::uint64_t>& digests, const CompositionKey& key);
    // The composition planned was made: it holds the first `items` of `digests`.
    void composed(const std::vector<std::uint64_t>& digests, std::size_t items,
                  const CompositionKey& key);
    // The composition is gone (or could not be made).
    void drop() { held_.clear(); }
    std::size_t heldItems() const { return held_.size(); }

  private:
    std::vector<std::uint64_t> previous_;  // the last frame's digests
    std::size_t previousStable_ = 0;       // leading items the last frame had unchanged
    std::vector<std::uint64_t> held_;      // the digests the composition was made of
    CompositionKey key_;
};

}  // namespace frontend
