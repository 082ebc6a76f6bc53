// The photo corner of a level: the photographer (TakeScreenshot) and the camera button's
// script on an object that stays on the screen, the flash, the picture a photo picked from
// the gallery shows on, the in-game gallery, and a gallery button that rides with the
// camera button (it flies in with it and leaves the photo with it). The flash and the
// picked photo are drawn above everything else.
#pragma once

#include "scenes/scene_kit.h"

namespace eng {
class Button;
}

namespace game {
class CameraScript;
class GalleryScreen;
class TakeScreenshot;
}  // namespace game

namespace scenes {

// The album and the file names' prefix of every level's photos.
inline constexpr const char* kPhotoAlbum = "SalonMakeover";
inline constexpr const char* kPhotoPrefix = "Salon_";

struct PhotoPieces {
    game::TakeScreenshot* shot = nullptr;
    game::CameraScript* camera = nullptr;
    game::GalleryScreen* gallery = nullptr;
    GameObject* galleryButton = nullptr;
};

// Builds the pieces and binds the camera button to the photo and the gallery button to the
// pick.
PhotoPieces addPhotoPieces(Kit& kit, eng::Button& camera, eng::Button& next);

}  // namespace scenes
