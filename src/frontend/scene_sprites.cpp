/*
 * Works out which sprites a world names, which it shows now, and prepares a new scene from the two
 * answers. The wide set, gathered by walking the object tree, decides what stays registered; the
 * narrow one, taken from a freshly built draw list, decides what is read and laid out at once. The
 * registry remembers the prepared scene's handle, so that later calls for it return early.
 */
#include "frontend/scene_sprites.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/picture.h"
#include "frontend/sprites.h"

namespace frontend {
namespace {

void collect(const eng::GameObject& o, std::set<std::string>& out) {
    auto note = [&](const std::string& id) {
        if (!id.empty()) out.insert(id);
    };
    for (const auto* p : o.getAll<eng::Picture>()) note(p->sprite);
    for (const auto* ps : o.getAll<eng::ParticleSystem>()) note(ps->sprite);
    // Every state's clip counts, not just the playing one, since any of them may put its key
    // sprites on a picture later.
    for (const auto* a : o.getAll<eng::Animator>())
        for (const auto& state : a->controller().states())
            for (const auto& track : state.clip.tracks)
                for (const auto& key : track.sprites) note(key.sprite);
    for (const eng::GameObject* c : o.children()) collect(*c, out);
}

}  // namespace

std::set<std::string> spritesNamedBy(const eng::World& world) {
    std::set<std::string> out;
    for (const eng::GameObject* r : world.roots()) collect(*r, out);
    return out;
}

const std::string* spriteShownBy(const eng::DrawItem& item) {
    const std::string* id = nullptr;
    if (auto* p = dynamic_cast<const eng::Picture*>(item.graphic)) {
        // The product decides: a colour alpha of 1 under a group alpha of 0 gives 0, and no sprite
        // is reported.
        if (p->color.a * item.groupAlpha > 0) id = &p->sprite;  // faded out, it shows nothing
    } else if (auto* ps = dynamic_cast<const eng::ParticleSystem*>(item.graphic)) {
        id = &ps->sprite;
    }
    return id && !id->empty() ? id : nullptr;
}

std::set<std::string> spritesShownBy(const std::vector<eng::DrawItem>& items) {
    std::set<std::string> out;
    for (const eng::DrawItem& item : items)
        if (const std::string* id = spriteShownBy(item)) out.insert(*id);
    return out;
}

std::set<std::string> spritesDrawnNow(const eng::World& world) {
    std::vector<eng::DrawItem> items;
    eng::buildDrawList(world, items);
    return spritesShownBy(items);
}

// Ids without a region are skipped, and the set leaves each page once in ascending order: regions
// on pages 2, 0 and 2 give {0, 2}.
std::vector<int> pagesHolding(const std::set<std::string>& ids, const SpriteRegistry& sprites) {
    std::set<int> pages;
    for (const auto& id : ids)
        if (const SpriteRegion* r = sprites.region(id)) pages.insert(r->page);
    return {pages.begin(), pages.end()};
}

bool prepareSceneSprites(const eng::World& world, SpriteRegistry& sprites, std::string& error,
                         const std::set<std::string>& ownPixels) {
    if (sprites.preparedScene() == world.sceneHandle()) return true;
    // Set before loading, so a scene with an unreadable sprite reports it once and isn't prepared
    // again on the next call.
    sprites.setPreparedScene(world.sceneHandle());
    sprites.retainOnly(sprites.withTheirFolders(spritesNamedBy(world)));
    // Only what the scene shows at once is read and laid out now, so that its first frame
    // waits for nothing else; the rest is read as it shows. (Sprites made in memory are few
    // and small: they go with the first.)
    std::set<std::string> first = spritesDrawnNow(world);
    // Marks them with the current frame before they are read, as sprites in use now.
    for (const auto& id : first) sprites.markShown(id, world.time().frameCount());
    const bool ok = sprites.load(first, error);
    // Must follow the load and precede the pack: these sprites are read, but get no place on a
    // page.
    for (const auto& id : ownPixels) first.erase(id);
    first.merge(sprites.madeInMemory());
    sprites.pack(2048, &first);
    // The load's result is returned only after packing, so one failed file doesn't keep the others
    // from being laid out.
    return ok;
}

}  // namespace frontend
