// Which sprites a scene needs, and making them ready before it is drawn.
//
// A scene needs the sprites its pictures, particle systems and animations name (inactive
// objects included), and every other sprite in the same folders, since the game switches a
// picture to its neighbours ("boy/hair_dirty" to "boy/hair_clean"). When a new scene is
// ready, the sprites the old one used and this one does not are let go. Of the scene's own,
// only those it shows at once are read before its first frame, onto pages of their own; the
// others are read as they first show (see sprite_stream.h).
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

// Once per scene (nothing happens when it is ready already): lets go of what the scene does
// not need, and reads (on every core) and lays out the sprites it shows at once, held until
// their pages go up sprite by sprite (see SpriteRegistry::sendPage). False with a message naming a
// sprite whose file cannot be read (the others are made ready all the same). Those of `ownPixels`
// it shows are read but not laid out: a drawer shows them from pixels of its own (a scratch surface
// takes its picture from the registry).
bool prepareSceneSprites(const eng::World& world, SpriteRegistry& sprites, std::string& error,
                         const std::set<std::string>& ownPixels = {});

}  // namespace frontend
