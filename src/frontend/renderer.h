// Draws the world's draw list through an SDL renderer.
//
// The screen is the reference resolution (1920x1080 unless set), letterboxed into the
// output: the game looks the same at any window size, with black bars where the aspect
// differs. Pictures come from the sprite atlas pages and text labels from the text atlas;
// consecutive quads on the same texture go out as one SDL_RenderGeometry batch.
// Opaque pictures are drawn with full vertex alpha (no alpha modulation).
// Drawing into the output (not a render target), the renderer can keep the last frame and
// draw again only where something changed (see composition_cache.h), pixel for pixel what
// drawing it whole gives; the window turns this on. The first pictures of the list, once they
// have stayed the same a while (the room, the customer's layers), are kept drawn on their own
// as well, and a region starts from them; screenshots keep a composition of their own.
//
// Screen space: reference pixels, (0, 0) at the bottom left, y up.
// A canvas in screen-space overlay mode draws its world positions as screen points; a canvas
// with a camera maps world points through the camera (orthographic: half-height units).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/draw_list.h"
#include "frontend/composition_cache.h"
#include "frontend/image.h"
#include "frontend/sdl_handles.h"
#include "frontend/sprite_stream.h"
#include "frontend/sprites.h"
#include "frontend/text_cache.h"
#include "frontend/texture_region.h"

namespace eng {
class World;
class Canvas;
class Picture;
class Text;
class Log;
class ParticleSystem;
}  // namespace eng

namespace frontend {

class Renderer;

// Where the reference screen lies in the output.
struct Letterbox {
    float scale = 1, offsetX = 0, offsetY = 0;  // output pixel = offset + reference * scale
    int outputWidth = 0, outputHeight = 0;
    eng::Vec2 reference{1920, 1080};

    static Letterbox fit(eng::Vec2 reference, int outputWidth, int outputHeight);
    // Output pixel (top-left origin) to screen point (reference pixels, bottom-left origin).
    eng::Vec2 toScreen(float outX, float outY) const;
    // The output pixels the reference screen covers (the picture between the bars).
    SDL_Rect screenRect() const;
};

struct DrawStats {
    int batches = 0;
    int quads = 0;
    int items = 0;
    double pixels = 0;    // output pixels the quads cover, counted once per quad (overdraw)
    bool cached = false;  // what did not change came from the last frame's composition
    int baseItems = 0;    // the first items a region started from, kept drawn (0: none)
};

// Draws what the renderer does not draw itself (masked surfaces), or pictures another way.
struct Drawer {
    // Draws the item; true when handled, so that nothing else draws it.
    std::function<bool(Renderer&, const eng::DrawItem&)> draw;
    // Mixes into a frame digest what the item shows beyond its placement; true when handled.
    // Unhandled graphics of unknown kinds count as changing every frame.
    std::function<bool(const eng::DrawItem&, std::uint64_t& digest)> digest;
    // Whether pictures are offered to `draw` (and `digest`) before the renderer's own way.
    bool pictures = false;
    // Whether the drawer shows the item from pixels of its own, so that its sprite need not be
    // on the GPU for it (unset: never).
    std::function<bool(const eng::DrawItem&)> ownPixels;
};

class Renderer {
  public:
    Renderer(SDL_Renderer* renderer, SpriteRegistry& sprites, eng::Log& log);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    TextCache& text() { return text_; }
    SpriteRegistry& sprites() { return sprites_; }
    void setReferenceSize(eng::Vec2 size) { reference_ = size; }
    eng::Vec2 referenceSize() const { return reference_; }
    const Letterbox& letterbox() const { return box_; }
    SDL_Renderer* sdl() const { return sdl_; }

    // A frame is drawn in two steps, in this order:
    // 1. takes the world's draw list and makes the sprites it shows ready (see SpriteStream);
    void stream(eng::World& world);
    // 2. clears the output and draws that list (no present).
    DrawStats draw();
    // Whether the last frame is kept and only where something changed is drawn again (off:
    // every item is drawn every frame). Off by default.
    void setComposing(bool on);
    bool composing() const { return composing_; }
    // What the last draw changed in the picture of the output: all of it, or the regions
    // listed (none: the frame is the one before).
    struct FrameChange {
        bool whole = true;
        std::vector<PixelRect> regions;
    };
    const FrameChange& lastChange() const { return change_; }
    // Whether a composed frame is also copied into the output (on by default). Off, the frame
    // stays in the composition, for a caller that takes its pixels from there (readFrame) and
    // does not present the output; a frame drawn whole still goes into the output.
    void setCopyToOutput(bool on) { copyToOutput_ = on; }
    // Copies the kept frame into the output, as a draw with copying on would have.
    void copyFrameToOutput();
    // The pixels `r` of the last frame drawn (from the composition when it holds it, else
    // from what is drawn into), in `format`, into `pixels` (its rows `pitch` bytes apart);
    // false when they could not be read.
    bool readFrame(const PixelRect& r, Uint32 format, void* pixels, int pitch) const;
    // The last frame drawn as readFrame reads it, RGB of the output's size.
    Image readPixels() const;
    // While composing, and drawing into the output: draws the streamed list at w x h into a
    // composition kept for captures (its own, so that a capture costs what changed since the
    // last), nothing else touched; nothing when it cannot (then draw into a target instead).
    std::optional<DrawStats> drawCapture(int w, int h);
    // The capture drawCapture drew, RGB (empty when there is none).
    Image readCapture() const;
    // Size of what is drawn into: the render target, or the renderer's output.
    void outputSize(int& w, int& h) const;

    // A digest of everything the draw list would show; equal digests draw equal frames.
    std::uint64_t digest(eng::World& world);

    // Another kind of graphic: return true when handled.
    using GraphicDrawer = std::function<bool(Renderer&, const eng::DrawItem&)>;
    void addDrawer(GraphicDrawer d) { addDrawer(Drawer{std::move(d), {}, false, {}}); }
    void addDrawer(Drawer d);

    // For drawers: one sprite quad, `local` corners min/size in the object's space,
    // `toWorld` its placement, drawn through `canvas` (nullptr: screen space).
    void spriteQuad(const std::string& sprite, const eng::Affine& toWorld,
                    const eng::Canvas* canvas, eng::Vec2 min, eng::Vec2 size, eng::Color color);
    // For drawers: the quad of a whole picture whose pixels are `region` (only the part the
    // region holds is drawn, where it lies in the picture), as spriteQuad.
    void regionQuad(const TextureRegion& region, const eng::Affine& toWorld,
                    const eng::Canvas* canvas, eng::Vec2 min, eng::Vec2 size, eng::Color color);
    // For drawers: one quad of a texture region, as spriteQuad.
    void textureQuad(const TextureRegion& region, const eng::Affine& toWorld,
                     const eng::Canvas* canvas, eng::Vec2 min, eng::Vec2 size, eng::Color color);
    // For drawers: a picture (its rectangle, colour, fill, aspect) with its pixels from
    // `region` in place of its sprite's.
    void drawPicture(const eng::Picture& p, const eng::DrawItem& item, const TextureRegion& region);
    // Writes "renderer: <what>" to the log, once for each text.
    void missing(const std::string& what);
    // World-to-output transform of a canvas for the current frame.
    eng::Affine canvasToOutput(const eng::Canvas* canvas) const;

    // The screen the game is laid out for, unless set otherwise.
    static constexpr eng::Vec2 kReferenceSize{1920, 1080};
    static constexpr const char* kWhiteSprite = SpriteStream::kWhiteSprite;
    static constexpr const char* kDotSprite = SpriteStream::kDotSprite;

  private:
    struct Vertex2 {
        float x, y, u, v;
    };
    // Draws one item the way its kind of graphic is drawn.
    void drawItem(const eng::DrawItem& item);
    // Mixes into `h` what the item shows, the way its kind of graphic is digested.
    void digestItem(const eng::DrawItem& item, const eng::World& world, std::uint64_t& h) const;
    // Offers the item to the added drawers (for a picture: those that ask for pictures); true
    // when one took it.
    bool drawnByDrawers(const eng::DrawItem& item, bool picture);
    bool digestedByDrawers(const eng::DrawItem& item, bool picture, std::uint64_t& h) const;
    void drawPicture(const eng::Picture& p, const eng::DrawItem& item);
    void drawText(const eng::Text& t, const eng::DrawItem& item);
    void drawParticles(const eng::ParticleSystem& ps, const eng::DrawItem& item);
    void use(SDL_Texture* texture);
    void pushPolygon(const Vertex2* pts, int n, SDL_Color c);
    void pushTriangle(const Vertex2& a, const Vertex2& b, const Vertex2& c, SDL_Color col,
                      int depth);
    void flush();
    // A kept frame: what it shows and its texture.
    struct Composition {
        CompositionCache cache;
        TexturePtr texture;
        int w = 0, h = 0;
    };
    // Brings the composition up to this frame as planned; false when its texture could not
    // be had (then the frame is drawn whole into the output).
    // A region starts from `base`, when given, and draws the items after its `baseItems`.
    bool composeInto(const CompositionCache::Decision& d, int w, int h, Composition& c,
                     const Composition* base = nullptr, std::size_t baseItems = 0);
    // The first items of the list, when they have stayed the same for a while, are kept drawn
    // on their own (base_): a region then starts from them instead of drawing them again (the
    // room and the customer's many layers under a moving hint). Drops the base once one of
    // them changes.
    void keepBase(const CompositionKey& key, int w, int h);
    // Whether base_ holds this frame's first items.
    bool baseHolds(const CompositionKey& key) const;
    // The digest and the output pixels of each item of the list, into marks_ (nothing drawn).
    void markItems(int w, int h);
    CompositionKey compositionKey(int w, int h) const;

    SDL_Renderer* sdl_;
    SpriteRegistry& sprites_;
    eng::Log& log_;
    TextCache text_;
    SpriteStream stream_;
    eng::Vec2 reference_ = kReferenceSize;
    Letterbox box_;
    std::vector<eng::DrawItem> list_;
    std::vector<eng::DrawItem> atlasItems_;  // of list_, those drawn from the atlas pages
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* current_ = nullptr;
    bool softwareSplit_ = false;
    DrawStats stats_;
    std::set<std::string> reported_;
    std::vector<Drawer> drawers_;
    bool composing_ = false;
    const eng::World* streamed_ = nullptr;  // the world list_ was taken from, until drawn
    std::vector<ItemMark> marks_;           // of list_, when composing
    bool measuring_ = false;                // quads only widen measured_, nothing is drawn
    PixelRect measured_;
    std::uint64_t measuredTexels_ = 0;    // the textures and texels the measured quads take
    std::optional<PixelRect> countClip_;  // drawing into a region: the pixels counted
    Composition output_;                  // the output's last frame
    Composition capture_;                 // the last capture's
    Composition base_;                    // the first items alone (keepBase)
    std::vector<ItemMark> baseMarks_;
    CompositionKey baseKey_;
    std::size_t leastLead_ = 0;  // the fewest first items unchanged, over leadFrames_ frames
    int leadFrames_ = 0;
    // A base is kept of at least this many items, unchanged for this many frames.
    static constexpr std::size_t kBaseItems = 4;
    static constexpr int kBaseAfterFrames = 20;
    FrameChange change_;
    bool copyToOutput_ = true;
    bool inComposition_ = false;  // the last frame drawn is in output_ (not only the output)
};

}  // namespace frontend
