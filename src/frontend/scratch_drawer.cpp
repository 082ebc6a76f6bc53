#include "frontend/scratch_drawer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/ui/picture.h"
#include "game/scratch/scratch_mask.h"
#include "game/scratch/scratch_materials.h"

namespace frontend {

namespace {

template <class T>
void mixValue(std::uint64_t& h, const T& v) {
    const auto* p = reinterpret_cast<const unsigned char*>(&v);
    for (std::size_t i = 0; i < sizeof v; ++i) h = (h ^ p[i]) * 1099511628211ull;
}

// a * (255 - m) / 255, rounded to nearest.
std::uint8_t masked(std::uint8_t a, std::uint8_t m) {
    const unsigned t = static_cast<unsigned>(a) * (255u - m) + 128u;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// The mask a carrier draws through, or nullptr (not a carrier, or no mask bound yet).
const std::shared_ptr<const game::ScratchMask>* maskOf(const eng::Graphic& g) {
    const std::shared_ptr<game::SurfaceMaterial>* material = nullptr;
    if (auto* sprite = dynamic_cast<const game::ScratchSprite*>(&g)) {
        material = &sprite->material;
    } else if (dynamic_cast<const eng::Picture*>(&g)) {
        auto* m = g.gameObject().get<game::ScratchImageMaterial>();
        if (!m) return nullptr;
        material = &m->material;
    } else {
        return nullptr;
    }
    if (!*material || !(*material)->maskTex) return nullptr;
    return &(*material)->maskTex;
}

std::string spriteOf(const game::ScratchSprite& s) {
    return s.material && !s.material->mainTexture.empty() ? s.material->mainTexture : s.sprite;
}

}  // namespace

bool ScratchDrawer::draw(Renderer& renderer, const eng::DrawItem& item) {
    if (auto* p = dynamic_cast<const eng::Picture*>(item.graphic)) {
        const auto* mask = maskOf(*p);
        if (!mask) return false;
        // Faded out, it shows nothing: its texture is made once it shows (what was rubbed
        // meanwhile is all in the mask).
        if (!(p->color.a * item.groupAlpha > 0)) return true;
        const std::string id = p->sprite.empty() ? Renderer::kWhiteSprite : p->sprite;
        const Surface* s = update(renderer, *mask, id, p->gameObject().path());
        if (!s) return false;  // the renderer reports the missing sprite
        renderer.drawPicture(*p, item, regionOf(*s));
        return true;
    }
    auto* sprite = dynamic_cast<const game::ScratchSprite*>(item.graphic);
    if (!sprite) return false;
    const std::string id = spriteOf(*sprite);
    const std::string where = sprite->gameObject().path();
    const std::optional<SpriteSize> image = sprites_.spriteSize(id);
    if (!image || image->width <= 0 || image->height <= 0) {
        renderer.missing("missing sprite '" + id + "' (" + where + ")");
        return true;
    }
    if (!(sprite->pixelsPerUnit > 0)) {
        renderer.missing("a scratch sprite with no pixels per unit (" + where + ")");
        return true;
    }
    const eng::Vec2 size{image->width / sprite->pixelsPerUnit,
                         image->height / sprite->pixelsPerUnit};
    const eng::Color color{1, 1, 1, item.groupAlpha};
    const eng::Affine toWorld = sprite->transform().localToWorld();
    const auto* mask = maskOf(*sprite);
    if (!mask) {
        renderer.spriteQuad(id, toWorld, item.canvas, size * -0.5f, size, color);
        return true;
    }
    if (const Surface* s = update(renderer, *mask, id, where))
        renderer.regionQuad(regionOf(*s), toWorld, item.canvas, size * -0.5f, size, color);
    return true;
}

bool ScratchDrawer::ownPixels(const eng::DrawItem& item) {
    // A carrier with its mask is drawn from the surface's texture; a world scratch sprite
    // without one is drawn from the atlas (see spriteQuad).
    return maskOf(*item.graphic) != nullptr;
}

bool ScratchDrawer::digest(const eng::DrawItem& item, std::uint64_t& h) const {
    const auto* sprite = dynamic_cast<const game::ScratchSprite*>(item.graphic);
    const auto* mask = maskOf(*item.graphic);
    if (sprite) {
        for (char c : spriteOf(*sprite)) mixValue(h, c);
        mixValue(h, sprite->pixelsPerUnit);
    }
    if (!mask) return sprite != nullptr;
    const game::ScratchMask& m = **mask;
    mixValue(h, &m);
    mixValue(h, m.width());
    mixValue(h, m.height());
    mixValue(h, m.sum());
    mixValue(h, m.dirty());
    return true;
}

ScratchDrawer::Surface* ScratchDrawer::update(Renderer& renderer,
                                              const std::shared_ptr<const game::ScratchMask>& mask,
                                              const std::string& sprite, const std::string& where) {
    // Masks that are gone take their textures with them; a live mask is never confused with
    // a gone one at the same address.
    std::erase_if(surfaces_, [](const Surface& s) { return s.mask.expired(); });
    const std::optional<SpriteSize> size = sprites_.spriteSize(sprite);
    if (!size || size->width <= 0 || size->height <= 0) return nullptr;
    auto it = std::find_if(surfaces_.begin(), surfaces_.end(),
                           [&](const Surface& s) { return s.key == mask.get(); });
    if (it == surfaces_.end()) {
        surfaces_.emplace_back();
        it = std::prev(surfaces_.end());
        it->mask = mask;
        it->key = mask.get();
    }
    Surface& s = *it;
    // The renderer is the mask's only reader of what changed: taking it changes no texel.
    auto& changes = const_cast<game::ScratchMask&>(*mask);
    if (!s.texture || s.sprite != sprite || s.generation != sprites_.generation() ||
        s.maskWidth != mask->width() || s.maskHeight != mask->height() ||
        s.placement.fullWidth != size->width || s.placement.fullHeight != size->height) {
        Placement placement;
        Image image = sprites_.takeKeptImage(sprite, placement);
        if (image.empty() || image.channels != 4 ||
            !build(renderer, s, *mask, image, placement, sprite, where)) {
            surfaces_.erase(it);
            return nullptr;
        }
        changes.takeDirty();
        refresh(s, *mask, 0, 0, s.width, s.height);
        return &s;
    }
    const game::MaskRect d = changes.takeDirty();
    if (d.empty()) return &s;
    // The picture pixels whose nearest mask texel lies in the changed rectangle.
    const auto c0 = std::lower_bound(s.column.begin(), s.column.end(), d.x0);
    const auto c1 = std::lower_bound(c0, s.column.end(), d.x1);
    // Rows run top down in the picture, bottom up in the mask.
    const auto r0 =
        std::partition_point(s.row.begin(), s.row.end(), [&](int y) { return y >= d.y1; });
    const auto r1 = std::partition_point(r0, s.row.end(), [&](int y) { return y >= d.y0; });
    refresh(s, *mask, static_cast<int>(c0 - s.column.begin()), static_cast<int>(r0 - s.row.begin()),
            static_cast<int>(c1 - s.column.begin()), static_cast<int>(r1 - s.row.begin()));
    return &s;
}

TextureRegion ScratchDrawer::regionOf(const Surface& s) {
    TextureRegion t{s.texture.get(), 0, 0, 1, 1, s.placement.fullWidth, s.placement.fullHeight};
    t.keepPart(s.placement.offsetX, s.placement.offsetY, s.width, s.height);
    return t;
}

bool ScratchDrawer::build(Renderer& renderer, Surface& s, const game::ScratchMask& mask,
                          Image& image, const Placement& placement, const std::string& sprite,
                          const std::string& where) {
    const int w = image.width, h = image.height;
    if (!s.texture || s.width != w || s.height != h) {
        // (Static: a streaming texture would keep a copy of its own of every pixel.)
        s.texture.reset(SDL_CreateTexture(renderer.sdl(), SDL_PIXELFORMAT_ABGR8888,
                                          SDL_TEXTUREACCESS_STATIC, w, h));
        if (!s.texture) {
            renderer.missing("cannot make the texture of scratch surface " + where + ": " +
                             SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(s.texture.get(), SDL_BLENDMODE_BLEND);
    }
    s.sprite = sprite;
    s.generation = sprites_.generation();
    s.width = w;
    s.height = h;
    s.placement = placement;
    s.maskWidth = mask.width();
    s.maskHeight = mask.height();
    s.rgba = std::move(image.pixels);
    // Nearest texel: the mask stretched over the whole picture, texel centres to pixel
    // centres.
    const std::int64_t mw = s.maskWidth, mh = s.maskHeight;
    const std::int64_t fw = placement.fullWidth, fh = placement.fullHeight;
    s.column.resize(w);
    for (int x = 0; x < w; ++x)
        s.column[x] = static_cast<int>((2 * (placement.offsetX + x) + 1) * mw / (2 * fw));
    s.row.resize(h);
    for (int y = 0; y < h; ++y)
        s.row[y] = static_cast<int>((2 * (fh - 1 - placement.offsetY - y) + 1) * mh / (2 * fh));
    return true;
}

void ScratchDrawer::refresh(Surface& s, const game::ScratchMask& mask, int x0, int y0, int x1,
                            int y1) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, s.width), y1 = std::min(y1, s.height);
    if (x1 <= x0 || y1 <= y0) return;
    // The rectangle as it shows, the picture's alpha masked, written into a buffer of its own
    // and sent (the picture keeps its own alpha).
    const int w = x1 - x0;
    upload_.resize(static_cast<std::size_t>(w) * (y1 - y0) * 4);
    const bool noTexels = mask.width() <= 0 || mask.height() <= 0;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* in = s.rgba.data() + (static_cast<std::size_t>(y) * s.width + x0) * 4;
        std::uint8_t* out = upload_.data() + static_cast<std::size_t>(y - y0) * w * 4;
        std::memcpy(out, in, static_cast<std::size_t>(w) * 4);
        if (noTexels) continue;  // nothing rubbed anywhere: the picture as it is
        const std::uint8_t* texels =
            mask.data() + static_cast<std::size_t>(s.row[y]) * mask.width();
        const int* column = s.column.data() + x0;
        for (int x = 0; x < w; ++x) out[x * 4 + 3] = masked(in[x * 4 + 3], texels[column[x]]);
    }
    const SDL_Rect rect{x0, y0, w, y1 - y0};
    SDL_UpdateTexture(s.texture.get(), &rect, upload_.data(), w * 4);
    uploaded_ += static_cast<std::uint64_t>(rect.w) * rect.h;
    // A whole picture's worth is not kept between strokes.
    if (upload_.size() > kKeptUploadBytes) upload_ = std::vector<std::uint8_t>();
}

ScratchDrawer& addScratchDrawer(Renderer& renderer) {
    auto drawer = std::make_shared<ScratchDrawer>(renderer.sprites());
    ScratchDrawer& ref = *drawer;
    renderer.addDrawer(Drawer{
        [drawer](Renderer& r, const eng::DrawItem& item) { return drawer->draw(r, item); },
        [drawer](const eng::DrawItem& item, std::uint64_t& h) { return drawer->digest(item, h); },
        true, [](const eng::DrawItem& item) { return ScratchDrawer::ownPixels(item); }});
    return ref;
}

}  // namespace frontend
