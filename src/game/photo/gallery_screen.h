// The in-game gallery: the screen that answers a pick from the photo gallery. While its
// scene runs it is the gallery's picker; a pick shows it over everything else: the album's
// photos as thumbnails, newest first, in a grid of four columns that scrolls up and down,
// and a back button. Tapping a thumbnail closes the screen and answers with that photo's
// path; back answers with nothing. A pick that comes while the screen is open answers the
// earlier one with nothing.
//
// Thumbnails are read one a frame as they come into view, so opening a large album never
// stalls a frame; a photo that does not read stays an empty frame (and a tap on it still
// answers with its path, which then fails to load where it is shown).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "services/gallery/gallery_service.h"

namespace game {

class GalleryScreen : public eng::Component {
  public:
    ENG_COMPONENT(GalleryScreen)

    // --- authored with the scene (build() sets them)
    eng::Ref<eng::GameObject> panel;     // the screen, hidden until a pick
    eng::Ref<eng::GameObject> content;   // the scrolling grid's content: one child a photo
    eng::Ref<eng::GameObject> viewport;  // the grid's visible area
    eng::Ref<eng::GameObject> empty;     // the "no photos yet" line

    // Builds the screen (hidden) as the last child of `canvas`, drawn above everything.
    static GalleryScreen& build(eng::GameObject& canvas);

    static constexpr int kColumns = 4;
    static constexpr float kCellWidth = 384, kCellHeight = 216, kGap = 24;
    static constexpr int kThumbSide = 384;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void check(eng::SceneCheck& check) const override;

    // Shows the album's photos and answers `answer` once the player chose.
    void open(const std::string& album, services::GalleryService::PickAnswer answer);
    bool isOpen() const { return answer_ != nullptr; }
    // The paths shown, in their order on the screen.
    const std::vector<std::string>& shown() const { return paths_; }
    // The thumbnail object of the shown photo `i`, or nullptr.
    eng::GameObject* cell(std::size_t i) const;

  private:
    void choose(std::optional<std::string> path);
    void clearCells();
    bool cellInView(const eng::GameObject& cell) const;
    static std::string thumbId(std::size_t i);

    services::GalleryService::PickAnswer answer_;
    std::vector<std::string> paths_;
    std::vector<eng::Ref<eng::GameObject>> cells_;
    std::vector<bool> loaded_;
};

}  // namespace game
