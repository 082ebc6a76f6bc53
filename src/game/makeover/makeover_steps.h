// The small steps both makeovers are made of, each checked at use: an empty reference or an
// index past a sprite list's end writes one line to the debug log ("ItemSelection:
// black_Hair[7] is missing, skipped") and that step is skipped, the rest of the choice goes on.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/picture.h"
#include "game/makeover/item_selected.h"

namespace game {
class ScratchCardManager;
}

namespace game::makeover {

// Where a next button slides to, and how long it takes (linear).
inline constexpr float kNextX = 420.0f, kNextY = -200.0f, kNextSlide = 0.5f;

// Shows entry `index` of `sprites` on `image`. Returns false (with a log line) when the
// image is empty or the list has no such entry; the image is then left as it was.
bool showEntry(const eng::Component& owner, eng::Picture* image,
               const std::vector<eng::SpriteId>& sprites, int index, std::string_view listName);

// Shows the part's picture and makes it show choice `index` (field: the part's name).
void showItem(const eng::Component& owner, const ItemSelected& item, int index,
              std::string_view field);

// Hides the part's picture.
void hideItem(const eng::Component& owner, const ItemSelected& item, std::string_view field);

// Draws a praise index uniformly from 12 to 18, plays it as a one-shot and returns it.
int playPraise(const eng::Component& owner);

// Shows a next button and slides it to (420, -200, 0) over 0.5 s, linear; a press of it
// counts again from now on (NextButtonGuard).
void slideInNext(const eng::Component& owner, eng::GameObject* next);

// The scratch surface's picture and the pictures of its two carriers become `sprite`.
void setSurfacePicture(const eng::Component& owner, ScratchCardManager* surface,
                       const eng::SpriteId& sprite);

// The picture on the surface's SpriteCard carrier (nullptr with a log line).
eng::Picture* surfaceCardPicture(const eng::Component& owner, ScratchCardManager* surface);

// The steamer's work on the paste, both makeovers alike: the surface's SpriteCard picture fades
// to 0 and `fillbar` fills to 1, both over `seconds`, linear (each skipped with a log line
// when its reference is empty).
void steamPasteAway(const eng::Component& owner, ScratchCardManager* surface,
                    const eng::Ref<eng::Picture>& fillbar, float seconds);

// Activates the object and restarts its tween preset `id`.
void showAndRestart(eng::GameObject* obj, std::string_view id);

}  // namespace game::makeover
