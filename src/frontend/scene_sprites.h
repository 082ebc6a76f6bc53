// Which sprites a scene needs, and making them ready before it is drawn.
//
// A scene needs the sprites its pictures, particle systems and animations name (inactive
// objects included), and every other sprite in the same folders, since the game switches a
// picture to its neighbours ("boy/hair_dirty" to "boy/hair_clean"). When a new scene is
// ready, the sprites the old one used and this one does not are let go. The sprites a scene
// shows at once are laid out on pages of their own, which its first frame uploads; the pages
// of the rest go up over the frames after.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace eng {
class World;
struct DrawItem;
}  // namespace eng

namespace frontend {

class SpriteRegistry;

// The sprite ids the world's objects name (all of them, active or not).
std::set<std::string> spritesNamedBy(const eng::World& world);

// The sprite id a draw item shows, or nullptr (none named, or a picture faded out).
const std::string* spriteShownBy(const eng::DrawItem& item);
// The sprite ids a draw list shows.
std::set<std::string> spritesShownBy(const std::vector<eng::DrawItem>& items);
// The sprite ids of what the world would draw now (active and shown).
std::set<std::string> spritesDrawnNow(const eng::World& world);

// The atlas pages that hold those of `ids` that have a place.
std::vector<int> pagesHolding(const std::set<std::string>& ids, const SpriteRegistry& sprites);

// Reads (on every core) and lays out the sprites the world's current scene needs, and paints
// the pages of what it shows at once, once per scene: nothing happens when they are ready already.
// False with a message naming a sprite whose file cannot be read (the others are made ready all the
// same).
bool prepareSceneSprites(const eng::World& world, SpriteRegistry& sprites, std::string& error);

}  // namespace frontend
