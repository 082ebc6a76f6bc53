// Text labels rendered once with SDL2_ttf and kept in a shared atlas texture.
//
// Strings are rendered white at their font size and tinted when drawn, so a label that only
// changes colour or alpha is never rendered again. The atlas starts small; when it fills up it
// starts over at twice the size, and at its largest it starts over at that size.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "frontend/sdl_handles.h"

namespace frontend {

struct TextRegion {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas, pixels
};

class TextCache {
  public:
    TextCache() = default;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens the font file (sizes are opened as they are asked for).
    bool setFont(const std::string& path, std::string& error);
    bool hasFont() const { return !fontPath_.empty(); }
    // Line height of the font at this size, pixels (0 with no font).
    int lineHeight(int size);

    // Region of the string in the atlas, rendering it when new. Before it overwrites the atlas,
    // `beforeReset` runs (the renderer draws what it has queued). nullptr when it cannot.
    const TextRegion* find(SDL_Renderer* renderer, int size, const std::string& text,
                           const std::function<void()>& beforeReset);
    SDL_Texture* texture() const { return texture_.get(); }
    int atlasWidth() const { return size_; }
    int atlasHeight() const { return size_; }
    // Drops all textures (the renderer is going away).
    void releaseTextures();
    int resets() const { return resets_; }

  private:
    static constexpr int kFirstSize = 512, kLargestSize = 2048;
    TTF_Font* font(int size);
    void reset();

    std::string fontPath_;
    std::map<int, FontPtr> fonts_;
    std::unordered_map<std::string, TextRegion> regions_;
    TexturePtr texture_;
    int cx_ = 0, cy_ = 0, shelf_ = 0;
    int resets_ = 0;  // starts over at the largest size
    int size_ = kFirstSize;
};

}  // namespace frontend
