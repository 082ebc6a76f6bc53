/*
 * Stores pixels by sprite id; one counter numbers every set, so an id removed and set again still
 * gets a new generation.
 */
#include "engine/ui/runtime_images.h"

namespace eng {

std::uint64_t RuntimeImages::set(const std::string& id, RgbaImage image) {
    RuntimeImage& slot = images_[id];
    slot.image = std::move(image);
    slot.generation = next_++;
    return slot.generation;
}

const RuntimeImage* RuntimeImages::find(const std::string& id) const {
    auto it = images_.find(id);
    return it == images_.end() ? nullptr : &it->second;
}

}  // namespace eng
