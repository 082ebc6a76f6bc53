// The pixels the scratch surfaces need from their pictures: each surface picture's size and
// alpha (for the cut-off progress), each brush's strength.
//
// The asset loader (or a test) registers them by sprite key; cards look them up.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/ui/picture.h"
#include "game/scratch/scratch_mask.h"

namespace game {

struct ScratchImage {
    eng::Vec2 pixelSize;  // the picture's size in pixels
    AlphaImage alpha;     // its alpha (a brush: its strength); may be empty
};

class ScratchImages : public eng::System {
  public:
    explicit ScratchImages(eng::World&) {}
    eng::FramePhase phase() const override { return eng::FramePhase::EndOfFrame; }
    void step(eng::World&) override {}

    // Registers (or replaces) a picture. An empty size is taken from the alpha image.
    void add(const eng::SpriteId& id, ScratchImage image);
    // Shorthand for a picture that is its alpha image.
    void add(const eng::SpriteId& id, AlphaImage alpha);
    // The picture, or nullptr when it is not registered.
    const ScratchImage* find(const eng::SpriteId& id) const;

  private:
    std::unordered_map<eng::SpriteId, ScratchImage> images_;
};

}  // namespace game
