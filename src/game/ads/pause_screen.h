// The look of the short break before an interstitial: a friendly full-screen page in the
// salon's colours ("A short break", our customers waving, a bar filling), and the
// fake-loading panel. Both are built hidden under `parent` on a canvas of their own above
// the game (the banners and the ads above them) and handed to `screen`.
#pragma once

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace game {

class InterAd_Calling;

void buildPauseScreen(eng::World& world, eng::GameObject& parent, InterAd_Calling& screen);

}  // namespace game
