// One changeable part of the customer's look (a shirt, a beard, the colour in the bowl):
// the picture on the customer that shows it and the choices, by item index.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/picture.h"

namespace game {

struct ItemSelected {
    eng::Ref<eng::Picture> change_Image;         // the picture on the customer
    std::vector<eng::SpriteId> change_Image_Sp;  // the choices, by item index
};

}  // namespace game
