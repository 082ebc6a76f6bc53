// The main menu's album: its button opens the in-game gallery on the game's album, and a
// photo picked there fills the screen, over a dimmed menu, until a tap anywhere closes it.
// Going back from the gallery, or a photo that does not read, shows nothing (the latter
// with a log line).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/picture.h"

namespace game {

class PhotoViewer : public eng::Component {
  public:
    ENG_COMPONENT(PhotoViewer)

    // --- authored with the scene
    eng::Ref<eng::GameObject> viewer;  // the full-screen dim that holds the photo; a tap closes
    eng::Ref<eng::Picture> photo;      // where the picked photo shows
    std::string album;                 // the gallery's album of the game's photos

    static constexpr const char* kShownSprite = "runtime:gallery/viewed";
    static constexpr int kShownSide = 1600;  // a shown photo's longest side, at most

    // Bound to the gallery button.
    void Open();
    // Bound to the viewer: hides the photo.
    void Close();
    bool showing() const;
    void check(eng::SceneCheck& check) const override;

  private:
    void show(const std::string& path);
};

}  // namespace game
