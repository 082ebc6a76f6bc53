/*
 * Stores pictures by sprite key; both add forms end in one map write.
 */
#include "game/scratch/scratch_images.h"

namespace game {

void ScratchImages::add(const eng::SpriteId& id, ScratchImage image) {
    // With no valid alpha, an empty size stays empty.
    if (image.pixelSize == eng::Vec2{} && image.alpha.valid())
        image.pixelSize = {static_cast<float>(image.alpha.width),
                           static_cast<float>(image.alpha.height)};
    images_[id] = std::move(image);
}

void ScratchImages::add(const eng::SpriteId& id, AlphaImage alpha) {
    add(id, ScratchImage{{}, std::move(alpha)});
}

const ScratchImage* ScratchImages::find(const eng::SpriteId& id) const {
    const auto it = images_.find(id);
    // Later adds don't move map entries, but re-adding this key overwrites the image behind the
    // pointer.
    return it == images_.end() ? nullptr : &it->second;
}

}  // namespace game
