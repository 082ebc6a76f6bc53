/*
 * Readies a frame's sprites for drawing, keeping one texture per atlas page of the registry.
 * stream() stamps what is shown, drops idle pages, places what has no page and ends in upload(),
 * so the textures match the layout before drawing starts; ensure() does the same for one sprite
 * during a frame. upload() compares the registry's generation and then each page's serial with
 * those it last saw, and remakes only the pages that differ.
 */
#include "frontend/sprite_stream.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "frontend/scene_sprites.h"

namespace frontend {
namespace {
// Real strings, because the shown list in stream() holds pointers to std::string.
const std::string kWhite = SpriteStream::kWhiteSprite, kDot = SpriteStream::kDotSprite;
}  // namespace

SpriteStream::SpriteStream(SDL_Renderer* renderer, SpriteRegistry& sprites, eng::Log& log,
                           std::function<void(const std::string&)> report)
    : sdl_(renderer), sprites_(sprites), log_(log), report_(std::move(report)) {}

void SpriteStream::addBuiltInSprites() {
    Image white;
    white.width = white.height = 4;
    white.pixels.assign(64, 255);
    sprites_.add(kWhiteSprite, std::move(white));
    // A soft round dot for particles without a sprite.
    Image dot;
    dot.width = dot.height = 32;
    // White all over; only the alpha byte is changed below, so the soft rim does not darken.
    dot.pixels.assign(32 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Distance from the pixel's centre to the dot's centre. Alpha is full up to radius 15
            // and falls to 0 at 16: pixel (15, 0) lies 15.51 away, which gives 0.49 x 255, about
            // 125.
            const float d = std::hypot(x + 0.5f - 16.0f, y + 0.5f - 16.0f);
            dot.at(x, y)[3] =
                static_cast<std::uint8_t>(std::lround(std::clamp(16.0f - d, 0.0f, 1.0f) * 255.0f));
        }
    sprites_.add(kDotSprite, std::move(dot));
}

void SpriteStream::stream(const eng::World& world, const std::vector<eng::DrawItem>& shownItems) {
    if (!sprites_.contains(kWhiteSprite) || !sprites_.contains(kDotSprite)) addBuiltInSprites();
    std::string error;
    if (!prepareSceneSprites(world, sprites_, error)) report_(error);
    const std::uint64_t tick = world.time().frameCount();
    std::vector<const std::string*> shown{&kWhite, &kDot};
    for (const eng::DrawItem& item : shownItems)
        if (const std::string* id = spriteShownBy(item)) shown.push_back(id);
    bool allPlaced = true;
    // markShown() stands before the && so that every sprite is stamped, even once one was found
    // without a page.
    for (const std::string* id : shown) allPlaced = sprites_.markShown(*id, tick) && allPlaced;
    // Pages of what has not shown for a while go; what still shows of them is read again below.
    if (tick >= nextSweep_) {
        nextSweep_ = tick + kSweepFrames;
        // The first test keeps the unsigned subtraction from wrapping in the first 300 frames. At
        // frame 600, sprites last shown before frame 300 count as idle.
        if (tick >= kIdleFrames && sprites_.evictIdlePages(tick - kIdleFrames) > 0)
            allPlaced = false;
    }
    std::set<std::string> unplaced;
    if (!allPlaced)
        for (const std::string* id : shown)
            if (!sprites_.region(*id) && sprites_.contains(*id) && !sprites_.failed(*id))
                unplaced.insert(*id);
    if (!unplaced.empty()) place(unplaced);
    upload();
}

bool SpriteStream::ensure(const std::string& id) {
    if (!sprites_.region(id) && sprites_.contains(id) && !sprites_.failed(id)) place({id});
    upload();
    const SpriteRegion* r = sprites_.region(id);
    // A region alone is not enough: its page may have no texture if creating one failed.
    return r && r->page < static_cast<int>(pages_.size()) && pages_[r->page];
}

void SpriteStream::place(const std::set<std::string>& ids) {
    // A picture switched to a sprite of a folder the scene did not name is worth a line.
    std::string names;
    for (const auto& id : ids)
        if (!sprites_.inScene(id)) names += (names.empty() ? "" : ", ") + id;
    if (!names.empty()) log_.write("renderer: sprites read as they are drawn: " + names);
    std::string error;
    if (!sprites_.load(ids, error)) report_(error);
    // Only these ids are laid out, besides sprites of pages not painted yet; painted pages keep
    // their places and textures.
    sprites_.pack(2048, &ids);
}

void SpriteStream::upload() {
    if (generation_ == sprites_.generation()) return;
    const int count = static_cast<int>(sprites_.pages().size());
    for (std::size_t i = static_cast<std::size_t>(count); i < pages_.size(); ++i)
        if (pages_[i]) ++texturesGone_;
    pages_.resize(count);
    pageSizes_.resize(count);
    pageSerials_.resize(count, 0);
    // Pages already up stay; pages gone let their textures go; pages laid out go up (they
    // hold what shows now).
    for (int i = 0; i < count; ++i) {
        const std::uint64_t serial = sprites_.pageSerial(i);
        // A new slot starts at serial 0, which differs from that of any live page, so a live page
        // always goes up the first time.
        if (serial == pageSerials_[i]) continue;
        if (pages_[i]) ++texturesGone_;
        pages_[i].reset();
        pageSerials_[i] = serial;
        // Serial 0 is a dropped page: its slot stays, without a texture, so that the indices of
        // later pages hold.
        if (serial == 0) continue;
        const Image& page = sprites_.pages()[i];
        TexturePtr t(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                       page.width, page.height));
        if (!t) {
            report_(std::string("cannot create an atlas texture: ") + SDL_GetError());
        } else {
            // Sprite by sprite into the texture: the page's pixels are never all made at once.
            sprites_.sendPage(i, [&](const SpriteRegistry::PageBlock& b) {
                const SDL_Rect rect{b.x, b.y, b.width, b.height};
                SDL_UpdateTexture(t.get(), &rect, b.pixels, b.pitch);
            });
            SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        }
        pages_[i] = std::move(t);
        ++pagesMade_;
        pageSizes_[i] = {static_cast<float>(page.width), static_cast<float>(page.height)};
    }
    generation_ = sprites_.generation();
}

TextureRegion SpriteStream::regionOf(const SpriteRegion& r) const {
    if (r.page < 0 || r.page >= static_cast<int>(pages_.size()) || !pages_[r.page]) return {};
    // Pixels become fractions of the page: a sprite 32 wide at x = 2 on a page 64 wide spans 2/64
    // = 0.03125 to 34/64 = 0.53125.
    const eng::Vec2 ps = pageSizes_[r.page];
    TextureRegion t{pages_[r.page].get(),    r.x / ps.x,  r.y / ps.y,  (r.x + r.width) / ps.x,
                    (r.y + r.height) / ps.y, r.fullWidth, r.fullHeight};
    t.keepPart(r.offsetX, r.offsetY, r.width, r.height);
    return t;
}

}  // namespace frontend
