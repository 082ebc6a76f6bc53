#include "frontend/sprite_stream.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "frontend/scene_sprites.h"

namespace frontend {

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
    dot.pixels.assign(32 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(x + 0.5f - 16.0f, y + 0.5f - 16.0f);
            dot.at(x, y)[3] =
                static_cast<std::uint8_t>(std::lround(std::clamp(16.0f - d, 0.0f, 1.0f) * 255.0f));
        }
    sprites_.add(kDotSprite, std::move(dot));
    sprites_.pack();
}

void SpriteStream::stream(const eng::World& world, const std::vector<eng::DrawItem>& shownItems) {
    if (!sprites_.contains(kWhiteSprite) || !sprites_.contains(kDotSprite)) addBuiltInSprites();
    if (!sprites_.region(kWhiteSprite) || !sprites_.region(kDotSprite)) sprites_.pack();
    std::string error;
    if (!prepareSceneSprites(world, sprites_, error)) report_(error);
    // Pictures switched to a sprite of a folder the scene did not name are read now.
    auto unread = [&](const std::string& id) {
        return !sprites_.region(id) && sprites_.contains(id) && !sprites_.failed(id);
    };
    const bool allRead =
        std::none_of(shownItems.begin(), shownItems.end(), [&](const eng::DrawItem& item) {
            const std::string* id = spriteShownBy(item);
            return id && unread(*id);
        });
    if (allRead && generation_ == sprites_.generation()) return;  // the usual frame
    std::set<std::string> shown = spritesShownBy(shownItems);
    std::set<std::string> late;
    for (const auto& id : shown)
        if (unread(id)) late.insert(id);
    if (!late.empty()) {
        std::string names;
        for (const auto& id : late) names += (names.empty() ? "" : ", ") + id;
        log_.write("renderer: sprites read as they are drawn: " + names);
        if (!sprites_.load(late, error)) report_(error);
        sprites_.pack();
    }
    shown.insert(kWhiteSprite);
    shown.insert(kDotSprite);
    upload(pagesHolding(shown, sprites_));
}

void SpriteStream::upload(const std::vector<int>& needed) {
    if (generation_ == sprites_.generation()) return;
    const int count = static_cast<int>(sprites_.pages().size());
    pages_.resize(count);
    pageSizes_.resize(count);
    pageSerials_.resize(count, 0);
    // Pages already up stay; pages gone let their textures go.
    std::vector<int> stale, now;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t serial = sprites_.pageSerial(i);
        if (serial == pageSerials_[i]) continue;
        if (serial == 0) {
            pages_[i].reset();
            pageSerials_[i] = 0;
            continue;
        }
        stale.push_back(i);
        if (std::find(needed.begin(), needed.end(), i) != needed.end()) now.push_back(i);
    }
    if (now.empty() && !stale.empty()) now.push_back(stale.front());
    for (int i : now) {
        pages_[i].reset();
        pageSerials_[i] = sprites_.pageSerial(i);
        sprites_.paintPage(i);
        const Image& page = sprites_.pages()[i];
        TexturePtr t(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                       page.width, page.height));
        if (!t) {
            report_(std::string("cannot create an atlas texture: ") + SDL_GetError());
        } else {
            SDL_UpdateTexture(t.get(), nullptr, page.pixels.data(), page.width * 4);
            SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        }
        pages_[i] = std::move(t);
        ++pagesMade_;
        pageSizes_[i] = {static_cast<float>(page.width), static_cast<float>(page.height)};
        sprites_.releasePage(i);  // the texture holds them now
    }
    if (stale.size() == now.size()) generation_ = sprites_.generation();
}

TextureRegion SpriteStream::regionOf(const SpriteRegion& r) const {
    if (r.page < 0 || r.page >= static_cast<int>(pages_.size()) || !pages_[r.page]) return {};
    const eng::Vec2 ps = pageSizes_[r.page];
    TextureRegion t{pages_[r.page].get(),    r.x / ps.x,  r.y / ps.y,  (r.x + r.width) / ps.x,
                    (r.y + r.height) / ps.y, r.fullWidth, r.fullHeight};
    t.keepPart(r.offsetX, r.offsetY, r.width, r.height);
    return t;
}

}  // namespace frontend
