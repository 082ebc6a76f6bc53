// The pictures of our own house ads: a banner (a panel with one of our customers and an
// "Ad" mark in its corner) and its full-screen content (the customer large, with a close
// button). Both are root objects on screen-space overlay canvases above the game, kept
// across scene loads; the caller destroys them.
#pragma once

#include <functional>

#include "engine/core/math.h"

namespace eng {
class GameObject;
class Text;
class World;
}  // namespace eng

namespace services {

// Anchor and pivot of an ad position (top 0, bottom 1, top-left 2, top-right 3,
// bottom-left 4, bottom-right 5, centre 6; anything else: centre).
eng::Vec2 adPositionAnchor(int position);

// A banner of `size` reference pixels at `position`; a tap on it calls `onTap`.
// `customer` picks which of our customers it shows (0 the girl, 1 the boy).
eng::GameObject& buildHouseBanner(eng::World& world, eng::Vec2 size, int position, int customer,
                                  std::function<void()> onTap);
// Moves a banner built above to another position.
void placeHouseBanner(eng::GameObject& banner, int position);
// The full-screen content; its close button calls `onClose`.
eng::GameObject& buildHouseAdPanel(eng::World& world, int customer, std::function<void()> onClose);

// The page of a full-screen ad, above everything (the banners and their panels too): the
// customer large, a line inviting to the salon, the "Ad" mark, a round countdown label
// ("Timer/Text") and the close button ("Close", built hidden unless `closeFromStart`).
// `rewarded` pages say what watching earns. The close button calls `onClose`.
struct FullScreenPage {
    eng::GameObject* root = nullptr;
    eng::GameObject* close = nullptr;
    eng::GameObject* timer = nullptr;
    eng::Text* countdown = nullptr;
};
FullScreenPage buildFullScreenAdPage(eng::World& world, int customer, bool rewarded,
                                     bool closeFromStart, std::function<void()> onClose);

}  // namespace services
