/*
 * Shows pictures whose pixels are held by the world's RuntimeImages instead of an atlas page. On
 * each draw the picture's sprite id is looked up there, a texture kept under that id is brought up
 * to date, and the renderer's drawPicture places it with the picture's own rectangle and colour.
 * The image's generation ties the two passes together: the digest mixes it in, and drawing
 * compares it to decide on an upload.
 */
#include "frontend/runtime_image_drawer.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/ui/picture.h"
#include "engine/ui/runtime_images.h"

namespace frontend {
namespace {

// rfind with position 0 can only match at the very start, so this is a prefix test that doesn't
// search the rest of the id.
const eng::Picture* runtimePicture(const eng::DrawItem& item) {
    const auto* p = dynamic_cast<const eng::Picture*>(item.graphic);
    if (!p || p->sprite.rfind(eng::RuntimeImages::kPrefix, 0) != 0) return nullptr;
    return p;
}

// Textures of ids whose pixels are gone are let go once there are this many.
constexpr std::size_t kPruneAt = 64;

}  // namespace

bool RuntimeImageDrawer::draw(Renderer& renderer, const eng::DrawItem& item) {
    const eng::Picture* p = runtimePicture(item);
    if (!p) return false;
    auto& images = p->world().system<eng::RuntimeImages>();
    const eng::RuntimeImage* img = images.find(p->sprite);
    // Claimed though nothing is drawn, so that the renderer doesn't go on to draw the picture its
    // own way.
    if (!img || img->image.empty()) return true;
    if (textures_.size() >= kPruneAt)
        std::erase_if(textures_, [&](const auto& e) { return !images.find(e.first); });
    // Makes an empty entry for a new id; its null texture, not its generation of 0, is what forces
    // the first upload.
    Entry& e = textures_[p->sprite];
    if (!e.texture || e.generation != img->generation) {
        // New pixels of the same size reuse the texture; only a change of size needs another.
        if (!e.texture || e.width != img->image.width || e.height != img->image.height) {
            e.texture.reset(SDL_CreateTexture(renderer.sdl(), SDL_PIXELFORMAT_ABGR8888,
                                              SDL_TEXTUREACCESS_STATIC, img->image.width,
                                              img->image.height));
            if (!e.texture) {
                renderer.missing("cannot make a texture for '" + p->sprite + "'");
                // Drops the entry just looked up, so the next draw of this id tries again; `e`
                // must not be used after this.
                textures_.erase(p->sprite);
                return true;
            }
            SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
            e.width = img->image.width;
            e.height = img->image.height;
        }
        // Rows are tightly packed at four bytes a pixel: a width of 200 gives a pitch of 800.
        SDL_UpdateTexture(e.texture.get(), nullptr, img->image.pixels.data(), e.width * 4);
        e.generation = img->generation;
    }
    TextureRegion region{e.texture.get(), 0, 0, 1, 1, e.width, e.height};
    renderer.drawPicture(*p, item, region);
    return true;
}

bool RuntimeImageDrawer::digest(const eng::DrawItem& item, std::uint64_t& h) const {
    const eng::Picture* p = runtimePicture(item);
    if (!p) return false;
    const eng::RuntimeImage* img = p->world().system<eng::RuntimeImages>().find(p->sprite);
    // An id without an image counts as generation 0.
    h = (h ^ (img ? img->generation : 0)) * 1099511628211ull;
    h = (h ^ std::hash<std::string>{}(p->sprite)) * 1099511628211ull;
    return false;  // its placement, colour and fill are digested as any picture's
}

RuntimeImageDrawer& addRuntimeImageDrawer(Renderer& renderer) {
    // Both lambdas share ownership, so the returned reference lasts as long as the renderer keeps
    // the drawer.
    auto drawer = std::make_shared<RuntimeImageDrawer>();
    RuntimeImageDrawer& ref = *drawer;
    renderer.addDrawer(Drawer{
        [drawer](Renderer& r, const eng::DrawItem& item) { return drawer->draw(r, item); },
        [drawer](const eng::DrawItem& item, std::uint64_t& h) { return drawer->digest(item, h); },
        true, [](const eng::DrawItem& item) { return runtimePicture(item) != nullptr; }});
    return ref;
}

}  // namespace frontend
