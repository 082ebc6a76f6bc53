/*
 * Builds the photo objects under one node and cross-links two scripts: the camera script gets both
 * buttons, and the screenshot script gets the flash, the picture for a picked photo and the camera
 * script itself. A press of the camera button goes to the camera script, a press of the gallery
 * button to the screenshot script.
 */
#include "scenes/photo_pieces.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/photo/camera_script.h"
#include "game/photo/gallery_screen.h"
#include "game/photo/take_screenshot.h"

namespace scenes {
namespace {

// Drawn above the scene's own layers, the gallery screen included.
void drawnOnTop(GameObject& o, int order) {
    auto& c = o.add<eng::Canvas>();
    c.overrideSorting = true;
    c.sortingLayerName = "Drag";
    c.sortingOrder = order;
}

}  // namespace

PhotoPieces addPhotoPieces(Kit& kit, eng::Button& camera, eng::Button& next) {
    PhotoPieces p;
    GameObject& holder = kit.node("Photo", nullptr, {0, 0}, {0, 0});
    p.camera = &holder.add<game::CameraScript>();
    p.camera->_camera = &camera;
    p.camera->_next = &next;
    // The lambda holds a copy of the script pointer, not a reference to p, which is a local that
    // ends with this call.
    camera.onClick.AddListener(*p.camera, [cs = p.camera] { cs->OnClickCamera(); });

    GameObject& picked = kit.picture("ScreenImg", &holder, "", {0, 0}, {1152, 648}, 1.0f, false);
    picked.get<eng::Picture>()->preserveAspect = true;
    drawnOnTop(picked, 1100);
    GameObject& flash = kit.picture("Blink", &holder, "", {0, 0}, {1920, 1080}, 1.0f, false);
    // Order 1200 against the picked photo's 1100 in the same sorting layer, so the flash covers
    // the photo when both show.
    drawnOnTop(flash, 1200);

    p.shot = &holder.add<game::TakeScreenshot>();
    p.shot->blink = &flash;
    p.shot->GameName = kPhotoAlbum;
    p.shot->ScreenShotName = kPhotoPrefix;
    p.shot->ScreenImg = picked.get<eng::Picture>();
    p.shot->CS = p.camera;

    GameObject& button = kit.touchable("Gallery_Btn", &camera.gameObject(),
                                       "makeover/gallery_button", {-230, 0}, {180, 180});
    auto& b = button.add<eng::Button>();
    b.onClick.AddListener(*p.shot, [shot = p.shot] { shot->GetFromGaller(); });
    p.galleryButton = &button;

    p.gallery = &game::GalleryScreen::build(kit.canvas());
    return p;
}

}  // namespace scenes
