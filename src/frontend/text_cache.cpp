/*
 * Renders a string the first time it is asked for, copies it into the atlas texture and hands out
 * its place there. Labels go left to right in rows, each row as high as its tallest label.
 * Starting over forgets every region, so a pointer from find() must not be kept past a later call.
 */
#include "frontend/text_cache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace frontend {

bool TextCache::setFont(const std::string& path, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    // Opened before anything is dropped, so a bad path leaves the previous font and its labels in
    // use.
    FontPtr probe(TTF_OpenFont(path.c_str(), 24));
    if (!probe) {
        error = "font '" + path + "' is missing or corrupt: " + TTF_GetError();
        return false;
    }
    fonts_.clear();
    regions_.clear();
    fonts_.emplace(24, std::move(probe));
    fontPath_ = path;
    reset();
    return true;
}

TTF_Font* TextCache::font(int size) {
    size = std::clamp(size, 1, 512);
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second.get();
    FontPtr f(TTF_OpenFont(fontPath_.c_str(), size));
    TTF_Font* raw = f.get();
    // A failed open is stored too, as null, so that size is not tried again until setFont() clears
    // the map.
    fonts_.emplace(size, std::move(f));
    return raw;
}

int TextCache::lineHeight(int size) {
    if (!hasFont()) return 0;
    TTF_Font* f = font(size);
    return f ? TTF_FontHeight(f) : 0;
}

void TextCache::reset() {
    regions_.clear();
    cx_ = cy_ = shelf_ = 0;
}

void TextCache::releaseTextures() {
    texture_.reset();
    reset();
}

const TextRegion* TextCache::find(SDL_Renderer* renderer, int size, const std::string& text,
                                  const std::function<void()>& beforeReset) {
    if (!hasFont() || text.empty()) return nullptr;
    std::string key = std::to_string(size);
    // Keeps size and text apart: without it, size 1 with "23" and size 12 with "3" would share a
    // key.
    key += '\x1f';
    key += text;
    if (auto it = regions_.find(key); it != regions_.end()) return &it->second;
    TTF_Font* f = font(size);
    if (!f) return nullptr;
    SurfacePtr rendered(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!rendered) return nullptr;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!rgba) return nullptr;
    // A label too big for the atlas as it is makes it start over bigger.
    while (size_ < kLargestSize && (rgba->w > size_ || rgba->h > size_)) {
        if (texture_ && beforeReset) beforeReset();
        texture_.reset();
        size_ *= 2;
        reset();
    }
    // Only at the largest size can a label still be too big here; its right and bottom are cut
    // off.
    const int w = std::min(rgba->w, size_), h = std::min(rgba->h, size_);
    // The extra pixel is the gap to the next label: in a 512 atlas with cx_ at 500, a label 20
    // wide needs 521 and starts a new row.
    if (cx_ + w + 1 > size_) {
        cx_ = 0;
        cy_ += shelf_ + 1;
        shelf_ = 0;
    }
    if (cy_ + h > size_) {
        // Draws already queued refer to the old pixels, so they must run before the texture goes
        // or is overwritten.
        if (beforeReset) beforeReset();
        if (size_ < kLargestSize) {
            texture_.reset();
            size_ *= 2;
        } else {
            ++resets_;
        }
        reset();
    }
    if (!texture_) {
        texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                         SDL_TEXTUREACCESS_STATIC, size_, size_));
        if (!texture_) return nullptr;
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
        // Cleared a band at a time: the gaps between labels stay transparent.
        constexpr int kBand = 32;
        const std::vector<Uint32> clear(static_cast<std::size_t>(size_) * kBand, 0);
        for (int y = 0; y < size_; y += kBand) {
            const SDL_Rect band{0, y, size_, std::min(kBand, size_ - y)};
            SDL_UpdateTexture(texture_.get(), &band, clear.data(), size_ * 4);
        }
    }
    const SDL_Rect dst{cx_, cy_, w, h};
    SDL_UpdateTexture(texture_.get(), &dst, rgba->pixels, rgba->pitch);
    cx_ += w + 1;
    shelf_ = std::max(shelf_, h);
    return &regions_.emplace(std::move(key), TextRegion{dst.x, dst.y, w, h}).first->second;
}

}  // namespace frontend
