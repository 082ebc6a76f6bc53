/*
 * Turns a world's draw list into SDL triangles and, while composing, keeps the finished frame in a
 * texture so that only changed regions are drawn again. A frame starts with stream(), which builds
 * the list and remembers the world, followed by draw() or drawCapture(), which use up that memory.
 * Items pass through drawItem() to a method for their kind, which maps corners to output pixels
 * and hands them to pushPolygon(), where geometry gathers until the texture changes. The same path
 * first runs in measuring mode, giving each item bounds and a digest; the caches compare these to
 * choose between copying, redrawing regions and redrawing the whole.
 */
#include "frontend/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <variant>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"
#include "frontend/fill_geometry.h"

namespace frontend {

using eng::Affine;
using eng::Vec2;

// The smaller of the two ratios lets the whole reference fit, and the spare space is halved into
// two bars. A reference of 800 x 600 on an output of 1600 x 900 gives min(2, 1.5) = 1.5, so it
// covers 1200 x 900 with offsetX 200 and offsetY 0. With a size of zero or less, scale and offsets
// keep their defaults, which avoids the division.
Letterbox Letterbox::fit(Vec2 reference, int outputWidth, int outputHeight) {
    Letterbox b;
    b.reference = reference;
    b.outputWidth = outputWidth;
    b.outputHeight = outputHeight;
    if (reference.x <= 0 || reference.y <= 0 || outputWidth <= 0 || outputHeight <= 0) return b;
    b.scale = std::min(outputWidth / reference.x, outputHeight / reference.y);
    b.offsetX = (outputWidth - reference.x * b.scale) * 0.5f;
    b.offsetY = (outputHeight - reference.y * b.scale) * 0.5f;
    return b;
}

// Rounds the two edges and subtracts, rather than rounding the size, so the rectangle ends on the
// pixel nearest its true edge. With an offset of 10.4 and a width of 100.4 the edges are 10 and
// 111, hence 101 wide; a rounded width would stop at 110.
SDL_Rect Letterbox::screenRect() const {
    const int x0 = static_cast<int>(std::lround(offsetX));
    const int y0 = static_cast<int>(std::lround(offsetY));
    const int x1 = static_cast<int>(std::lround(offsetX + reference.x * scale));
    const int y1 = static_cast<int>(std::lround(offsetY + reference.y * scale));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// The inverse of the letterbox, with y turned over: output y grows downwards, reference y upwards.
// With 800 x 600 shown at scale 1.5 and offsetX 200, output (200, 0) becomes (0, 600). Points in
// the bars give values outside the reference, as nothing is clamped here.
Vec2 Letterbox::toScreen(float outX, float outY) const {
    if (scale <= 0) return {};
    return {(outX - offsetX) / scale, reference.y - (outY - offsetY) / scale};
}

namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull, kFnvPrime = 1099511628211ull;
// Carries on from the hash in h, so calls can be chained and their order counts. Each byte is
// xored in before the multiplication, which then spreads it into the higher bits.
void mix(std::uint64_t& h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * kFnvPrime;
}
// Hashes the bytes of v as they lie in memory. A pointer therefore counts by its address and not
// by what it points to, and a type with padding would bring in bytes that are no part of its
// value.
template <class T>
void mixValue(std::uint64_t& h, const T& v) {
    mix(h, &v, sizeof v);
}

// Inherits from several lambdas and brings each call operator into scope, so that std::visit picks
// one by the type of the alternative held.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// (Spelled out for compilers without class template argument deduction for aggregates.)
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The one place the kinds of graphic are told apart: drawing and the frame digest each visit
// it, so a kind added here must be handled by both (std::visit checks that it is). The last
// kind is any graphic only added drawers know.
using GraphicKind = std::variant<const eng::Picture*, const eng::Text*, const eng::ParticleSystem*,
                                 const eng::Graphic*>;

// Classes derived from these three count as their base. The plain Graphic pointer must come last,
// since it takes whatever the casts have turned down.
GraphicKind kindOf(const eng::Graphic& g) {
    if (auto* p = dynamic_cast<const eng::Picture*>(&g)) return p;
    if (auto* t = dynamic_cast<const eng::Text*>(&g)) return t;
    if (auto* ps = dynamic_cast<const eng::ParticleSystem*>(&g)) return ps;
    return &g;
}

// Clamps before scaling, so colours beyond 0..1 cannot wrap round in the byte. It rounds to
// nearest: 0.5 gives 128, and an alpha below about 0.002 gives 0, which the drawing methods treat
// as invisible.
Uint8 toByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// The callback given to stream_ holds this, so the renderer must not change its address while
// stream_ can still call it. If the renderer info cannot be read, softwareSplit_ is false and
// triangles are not split.
Renderer::Renderer(SDL_Renderer* renderer, SpriteRegistry& sprites, eng::Log& log)
    : sdl_(renderer),
      sprites_(sprites),
      log_(log),
      stream_(renderer, sprites, log, [this](const std::string& what) { missing(what); }) {
    SDL_RendererInfo info{};
    softwareSplit_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The SDL renderer is not destroyed here. SDL_DestroyRenderer frees the textures made with it, so
// it has to be called after this destructor.
Renderer::~Renderer() {
    text_.releaseTextures();
}

// Logs each distinct text once. The drawing methods come here again each frame while a sprite or
// font is lacking, and would otherwise fill the log.
void Renderer::missing(const std::string& what) {
    if (reported_.insert(what).second) log_.write("renderer: " + what);
}

// Gives the map from a canvas's space to output pixels, using the letterbox in box_, so box_ must
// be set for the present size first. Overlay canvases, those without a camera and items without a
// canvas are taken to be in reference units already.
Affine Renderer::canvasToOutput(const eng::Canvas* canvas) const {
    // The negative y scale turns the picture over: y = 0 lands on the lower edge of the
    // letterboxed screen and y = reference_.y on the upper one.
    const Affine out{
        box_.scale, 0, 0, -box_.scale, box_.offsetX, box_.offsetY + reference_.y * box_.scale};
    if (!canvas || canvas->renderMode == eng::RenderMode::ScreenSpaceOverlay ||
        !canvas->worldCamera)
        return out;
    const eng::Camera& cam = *canvas->worldCamera.get();
    const eng::Vec3 eye = cam.transform().position();
    // Half the height the camera sees, in world units: given directly when orthographic, otherwise
    // measured on the plane at planeDistance. Only the camera's position is used besides this, not
    // its rotation.
    const float halfH = cam.orthographic ? cam.orthographicSize
                                         : std::tan(cam.fieldOfView * 0.5f * eng::kDegToRad) *
                                               canvas->planeDistance;
    // Reference units per world unit. With an orthographic size of 5 and a reference 1080 high, k
    // is 1080 / 10 = 108. A height of zero falls back to 1 to avoid the division.
    const float k = halfH > 0 ? reference_.y / (2.0f * halfH) : 1.0f;
    // Puts the camera's position at the centre of the reference. In the product below this step
    // applies first and the letterbox after it.
    const Affine view{k, 0, 0, k, reference_.x * 0.5f - eye.x * k, reference_.y * 0.5f - eye.y * k};
    return out * view;
}

// One SDL_RenderGeometry call takes one texture, so what is queued for the old one must go out
// first; this also keeps the items in their order. While measuring, the queue is empty and only
// current_ changes, which pushPolygon() then hashes.
void Renderer::use(SDL_Texture* texture) {
    if (texture != current_) {
        flush();
        current_ = texture;
    }
}

// Sends the queue as one batch. The queue is emptied even when no texture is set, so geometry
// pushed without a preceding use() is dropped and not drawn with a later texture.
void Renderer::flush() {
    if (!indices_.empty() && current_) {
        SDL_RenderGeometry(sdl_, current_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        ++stats_.batches;
    }
    vertices_.clear();
    indices_.clear();
}

void Renderer::pushTriangle(const Vertex2& a, const Vertex2& b, const Vertex2& c, SDL_Color col,
                            int depth) {
    // SDL's software renderer maps textures wrongly on triangles much over 1000 pixels wide:
    // there, big triangles are split into four by their midpoints.
    if (softwareSplit_ && depth < 6) {
        // Each split halves the extents, so a triangle 2000 pixels wide goes to 1000 and then 500,
        // making 16 pieces. The depth limit ends the recursion: six halvings bring 32768 pixels
        // down to 512, and anything larger is drawn with the pieces it has by then.
        const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
        const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
        if (maxX - minX > 512 || maxY - minY > 512) {
            // Texture coordinates are averaged along with positions, so the pieces show the same
            // texels as the undivided triangle.
            auto mid = [](const Vertex2& p, const Vertex2& q) {
                return Vertex2{(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f, (p.u + q.u) * 0.5f,
                               (p.v + q.v) * 0.5f};
            };
            const Vertex2 ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            pushTriangle(a, ab, ca, col, depth + 1);
            pushTriangle(ab, b, bc, col, depth + 1);
            pushTriangle(ca, bc, c, col, depth + 1);
            pushTriangle(ab, bc, ca, col, depth + 1);
            return;
        }
    }
    const int base = static_cast<int>(vertices_.size());
    for (const Vertex2* p : {&a, &b, &c})
        vertices_.push_back(SDL_Vertex{{p->x, p->y}, col, {p->u, p->v}});
    indices_.push_back(base);
    indices_.push_back(base + 1);
    indices_.push_back(base + 2);
}

// Takes the points in order round the outline and cuts the shape into a fan from the first one,
// which suits convex polygons. In measuring mode it records bounds and texels and queues nothing;
// otherwise it counts the filled area and queues the triangles for the texture set by use().
void Renderer::pushPolygon(const Vertex2* pts, int n, SDL_Color c) {
    if (n < 3) return;
    if (measuring_) {
        // Which texture and which of its texels: a sprite that comes up, goes or moves on
        // the atlas changes what the item shows though nothing of the item itself changed.
        mixValue(measuredTexels_, current_);
        for (int i = 0; i < n; ++i) {
            // Takes in the whole pixel holding the point, with the far edge exclusive: points at x
            // = 10.0 and 19.5 give the range 10 to 20.
            const PixelRect p{static_cast<int>(std::floor(pts[i].x)),
                              static_cast<int>(std::floor(pts[i].y)),
                              static_cast<int>(std::floor(pts[i].x)) + 1,
                              static_cast<int>(std::floor(pts[i].y)) + 1};
            measured_ = measured_.united(p);
            mixValue(measuredTexels_, pts[i].u);
            mixValue(measuredTexels_, pts[i].v);
        }
        return;
    }
    ++stats_.quads;
    // The shoelace sum gives twice the area with a sign that depends on the direction round the
    // outline, hence the abs below. It runs in double because products of large coordinates lose
    // digits in float.
    double twiceArea = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex2& p = pts[i];
        const Vertex2& q = pts[(i + 1) % n];
        twiceArea += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    double area = std::abs(twiceArea) * 0.5;
    if (countClip_) {  // drawn into a region: only what the region holds is filled
        float x0 = pts[0].x, y0 = pts[0].y, x1 = pts[0].x, y1 = pts[0].y;
        for (int i = 1; i < n; ++i) {
            x0 = std::min(x0, pts[i].x), y0 = std::min(y0, pts[i].y);
            x1 = std::max(x1, pts[i].x), y1 = std::max(y1, pts[i].y);
        }
        // The area is scaled by the share of the bounding box that lies in the region. That is
        // exact for upright rectangles and an estimate for other shapes: a 100 x 100 quad with its
        // left half inside has 50 * 100 / 10000 = 0.5, so 5000 pixels count.
        const double box = static_cast<double>(x1 - x0) * (y1 - y0);
        const double ix =
            std::min<double>(x1, countClip_->x1) - std::max<double>(x0, countClip_->x0);
        const double iy =
            std::min<double>(y1, countClip_->y1) - std::max<double>(y0, countClip_->y0);
        area = box > 0 && ix > 0 && iy > 0 ? area * std::min(1.0, ix * iy / box) : 0;
    }
    // Overlapping polygons each add their area, so the total tells of fill work and can exceed the
    // size of the output.
    stats_.pixels += area;
    if (softwareSplit_) {
        for (int i = 1; i + 1 < n; ++i) pushTriangle(pts[0], pts[i], pts[i + 1], c, 0);
        return;
    }
    // Indices count from the start of the whole queue, so they are shifted by the vertices already
    // in it. A quad adds four vertices and the indices 0, 1, 2 and 0, 2, 3 from that base.
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i)
        vertices_.push_back(SDL_Vertex{{pts[i].x, pts[i].y}, c, {pts[i].u, pts[i].v}});
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

// The order of adding matters: the drawers are asked in turn and the first to accept an item ends
// the search.
void Renderer::addDrawer(Drawer d) {
    drawers_.push_back(std::move(d));
}

// Unlike drawPicture(), this asks the stream for the sprite before drawing, and draws nothing if
// that fails. An empty name stands for the white sprite, which leaves a plain rectangle in the
// given colour.
void Renderer::spriteQuad(const std::string& sprite, const Affine& toWorld,
                          const eng::Canvas* canvas, Vec2 min, Vec2 size, eng::Color color) {
    // The conditional makes a temporary string, and binding it to the reference keeps it alive to
    // the end of the function.
    const std::string& id = sprite.empty() ? std::string(kWhiteSprite) : sprite;
    if (!stream_.ensure(id)) return;
    const SpriteRegion* r = sprites_.region(id);
    if (!r) return;
    regionQuad(stream_.regionOf(*r), toWorld, canvas, min, size, color);
}

void Renderer::regionQuad(const TextureRegion& t, const Affine& toWorld, const eng::Canvas* canvas,
                          Vec2 min, Vec2 size, eng::Color color) {
    // Only the kept part of a trimmed picture, where it lies in the whole picture.
    const Vec2 partMin{min.x + size.x * t.partX0, min.y + size.y * t.partY0};
    const Vec2 partSize{size.x * (t.partX1 - t.partX0), size.y * (t.partY1 - t.partY0)};
    textureQuad(t, toWorld, canvas, partMin, partSize, color);
}

// Stretches the region's texels over exactly the rectangle given, taking no account of trimming.
// An invisible colour returns before use(), so it does not break up a batch.
void Renderer::textureQuad(const TextureRegion& region, const Affine& toWorld,
                           const eng::Canvas* canvas, Vec2 min, Vec2 size, eng::Color color) {
    if (!region.texture) return;
    const SDL_Color c{toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    if (c.a == 0) return;
    const Affine m = canvasToOutput(canvas) * toWorld;
    const float u0 = region.u0, u1 = region.u1, vTop = region.vTop, vBottom = region.vBottom;
    const Vec2 local[4] = {min, {min.x + size.x, min.y}, min + size, {min.x, min.y + size.y}};
    // Matches the corner order of local: lower left, lower right, upper right, upper left. Local y
    // grows upwards, so min.y takes vBottom.
    const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    Vertex2 pts[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(local[i]);
        pts[i] = {p.x, p.y, uv[i].x, uv[i].y};
    }
    use(region.texture);
    pushPolygon(pts, 4, c);
}

void Renderer::drawPicture(const eng::Picture& p, const eng::DrawItem& item) {
    // Written as a negated test so that a NaN alpha is turned away too. It comes before the
    // lookup, so a faded picture reports no missing sprite.
    if (!(p.color.a * item.groupAlpha > 0)) return;  // faded out: nothing to see
    const std::string& id = p.sprite.empty() ? std::string(kWhiteSprite) : p.sprite;
    const SpriteRegion* r = sprites_.region(id);
    if (!r) {
        missing("missing sprite '" + p.sprite + "' (" + p.gameObject().path() + ")");
        return;
    }
    drawPicture(p, item, stream_.regionOf(*r));
}

// Settles the rectangle of the whole picture, fits it to the aspect if asked, then draws the shown
// polygons, which are given in fractions of that picture. It takes the region as an argument and
// so does no lookup by name.
void Renderer::drawPicture(const eng::Picture& p, const eng::DrawItem& item,
                           const TextureRegion& r) {
    if (!r.texture) return;
    const eng::Color col = p.color;
    const SDL_Color c{toByte(col.r), toByte(col.g), toByte(col.b), toByte(col.a * item.groupAlpha)};
    if (c.a == 0) return;
    const eng::Transform& t = p.transform();
    Vec2 min, size;
    if (t.isRect()) {
        min = t.rectMin();
        size = t.rectSize();
    } else {  // a world sprite: 100 pixels per unit, centred
        size = {r.width * 0.01f, r.height * 0.01f};
        min = size * -0.5f;
    }
    // Shrinks the longer side about the centre. A square picture in a 200 x 100 rectangle becomes
    // 100 x 100, with 50 left free on each side. The tests for positive sizes guard the divisions.
    if (p.preserveAspect && r.width > 0 && r.height > 0 && size.x > 0 && size.y > 0) {
        const float aspect = static_cast<float>(r.width) / r.height;
        const Vec2 centre = min + size * 0.5f;
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        min = centre - size * 0.5f;
    }
    const Affine m = canvasToOutput(item.canvas) * t.localToWorld();
    // n: a point of the whole picture (0..1, y up); the texture holds the part
    // [partX0, partX1] x [partY0, partY1] of it.
    const UnitRect kept{r.partX0, r.partY0, r.partX1, r.partY1};
    // An empty kept part would make the divisions below divide by zero; the negated form turns NaN
    // away as well.
    if (!(kept.x1 > kept.x0) || !(kept.y1 > kept.y0)) return;
    // Texture distance per unit of the whole picture. With a kept part from 0.25 to 0.75 and u
    // from 0.1 to 0.2, du is 0.2, so the middle n.x = 0.5 gives 0.1 + 0.25 * 0.2 = 0.15, halfway
    // along the region.
    const float du = (r.u1 - r.u0) / (kept.x1 - kept.x0);
    const float dv = (r.vTop - r.vBottom) / (kept.y1 - kept.y0);
    use(r.texture);
    std::vector<Vertex2> pts;
    // A picture may come out as several polygons. They share one texture and so one batch, but
    // each counts as a quad in the stats.
    for (const std::vector<Vec2>& polygon :
         shownPolygons({p.type, p.fillMethod, p.fillOrigin, p.fillAmount}, kept)) {
        pts.clear();
        for (Vec2 n : polygon) {
            const Vec2 o = m.apply({min.x + n.x * size.x, min.y + n.y * size.y});
            pts.push_back(
                {o.x, o.y, r.u0 + (n.x - kept.x0) * du, r.vBottom + (n.y - kept.y0) * dv});
        }
        pushPolygon(pts.data(), static_cast<int>(pts.size()), c);
    }
}

// Draws one quad per visible particle. The texture is set once before the loop, so the whole
// system can share a batch.
void Renderer::drawParticles(const eng::ParticleSystem& ps, const eng::DrawItem& item) {
    if (ps.particleCount() == 0) return;
    const std::string& id = ps.sprite.empty() ? std::string(kDotSprite) : ps.sprite;
    const SpriteRegion* r = sprites_.region(id);
    if (!r) {
        missing("missing sprite '" + ps.sprite + "' (" + ps.gameObject().path() + ")");
        return;
    }
    const TextureRegion tr = stream_.regionOf(*r);
    if (!tr.texture) return;
    // Local particles live in the emitter's space; world particles in the canvas's world.
    const Affine space =
        ps.space == eng::SimulationSpace::Local ? ps.transform().localToWorld() : Affine{};
    const Affine m = canvasToOutput(item.canvas) * space;
    const float u0 = tr.u0, u1 = tr.u1, vTop = tr.vTop, vBottom = tr.vBottom;
    // The kept part of a trimmed sprite, where it lies in the particle's square.
    const Vec2 corners[4] = {{tr.partX0 - 0.5f, tr.partY0 - 0.5f},
                             {tr.partX1 - 0.5f, tr.partY0 - 0.5f},
                             {tr.partX1 - 0.5f, tr.partY1 - 0.5f},
                             {tr.partX0 - 0.5f, tr.partY1 - 0.5f}};
    use(tr.texture);
    for (const eng::Particle& p : ps.particles()) {
        const SDL_Color c{toByte(p.color.r), toByte(p.color.g), toByte(p.color.b),
                          toByte(p.color.a * item.groupAlpha)};
        if (c.a == 0 || p.size <= 0) continue;
        // The corners lie within -0.5..0.5, so p.size is the side of the square and the particle
        // turns about its own position.
        const Affine q = m * Affine::trs(p.position, p.rotation, {p.size, p.size});
        const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        Vertex2 pts[4];
        for (int i = 0; i < 4; ++i) {
            const Vec2 o = q.apply(corners[i]);
            pts[i] = {o.x, o.y, uv[i].x, uv[i].y};
        }
        pushPolygon(pts, 4, c);
    }
}

// Draws the label as a single quad cut from the label atlas. One unit of local space is one pixel
// of the label's own size, so scaling comes only from the transform and the canvas.
void Renderer::drawText(const eng::Text& t, const eng::DrawItem& item) {
    if (t.text.empty()) return;
    if (!text_.hasFont()) {
        missing("no font loaded for text (" + t.gameObject().path() + ")");
        return;
    }
    const SDL_Color c{toByte(t.color.r), toByte(t.color.g), toByte(t.color.b),
                      toByte(t.color.a * item.groupAlpha)};
    if (c.a == 0) return;
    // The lookup is handed a way to flush the queue: quads already queued hold coordinates into
    // the atlas, and would show other texels if its content changed before they were drawn.
    const TextRegion* r = text_.find(sdl_, t.fontSize, t.text, [this] { flush(); });
    if (!r) return;
    const eng::Transform& tr = t.transform();
    // Without a rectangle the box is empty and sits at the origin, so a centred label lies evenly
    // about it, a left one starts there and a right one ends there.
    const Vec2 rmin = tr.isRect() ? tr.rectMin() : Vec2{};
    const Vec2 rsize = tr.isRect() ? tr.rectSize() : Vec2{};
    const float w = static_cast<float>(r->width), h = static_cast<float>(r->height);
    // Centring is the default that the two tests below replace. A label wider than its box sticks
    // out evenly: 140 in a box of 100 starts 20 before the box.
    float x0 = rmin.x + (rsize.x - w) * 0.5f;
    if (t.align == eng::TextAlign::Left) x0 = rmin.x;
    if (t.align == eng::TextAlign::Right) x0 = rmin.x + rsize.x - w;
    const float y0 = rmin.y + (rsize.y - h) * 0.5f;
    const Affine m = canvasToOutput(item.canvas) * tr.localToWorld();
    const float aw = static_cast<float>(text_.atlasWidth()),
                ah = static_cast<float>(text_.atlasHeight());
    // Dividing by the atlas size gives coordinates from 0 to 1: a label at x = 64 and 32 wide in
    // an atlas of 256 covers 0.25 to 0.375.
    const float u0 = r->x / aw, u1 = (r->x + r->width) / aw;
    const float vTop = r->y / ah, vBottom = (r->y + r->height) / ah;
    const Vec2 local[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    Vertex2 pts[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.apply(local[i]);
        pts[i] = {p.x, p.y, uv[i].x, uv[i].y};
    }
    // Unrotated, unscaled labels land on whole pixels so the glyphs stay sharp.
    if (std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f && std::abs(m.a - 1) < 1e-4f &&
        std::abs(m.d + 1) < 1e-4f) {
        // Point 0 gives the left edge and point 3 the top one. The whole quad moves by one shift,
        // for instance -0.3 for a left edge at 10.3, so its size stays the same. The condition
        // expects m.d near -1 because output y runs downwards.
        const float dx = std::round(pts[0].x) - pts[0].x, dy = std::round(pts[3].y) - pts[3].y;
        for (auto& p : pts) {
            p.x += dx;
            p.y += dy;
        }
    }
    use(text_.texture());
    pushPolygon(pts, 4, c);
}

// Must run before a frame is drawn. The list and streamed_ hold pointers into the world, so the
// world and its graphics have to stay alive until the draw is done.
void Renderer::stream(eng::World& world) {
    eng::buildDrawList(world, list_);
    // Items whose drawer brings its own pixels are left out of what the sprite stream is given;
    // they stay in list_ and are drawn in their usual place.
    const auto own = [this](const eng::DrawItem& item) {
        return std::any_of(drawers_.begin(), drawers_.end(),
                           [&](const Drawer& d) { return d.ownPixels && d.ownPixels(item); });
    };
    atlasItems_.clear();
    for (const eng::DrawItem& item : list_)
        if (!own(item)) atlasItems_.push_back(item);
    stream_.stream(world, atlasItems_);
    streamed_ = &world;
}

// Turning composition off drops the kept textures together with their caches and marks, so that a
// later start cannot compare against frames whose pixels are gone.
void Renderer::setComposing(bool on) {
    composing_ = on;
    if (on) return;
    output_ = {};
    capture_ = {};
    base_ = {};
    baseMarks_.clear();
    leadFrames_ = 0;
    inComposition_ = false;
}

// Gathers what a kept frame depends on as a whole, apart from its items. A kept picture made under
// a different key is not reused.
CompositionKey Renderer::compositionKey(int w, int h) const {
    return {w, h, reference_.x, reference_.y, stream_.texturesGone()};
}

// Brings c.texture up to date with list_ as the decision asks: nothing for a copy, the listed
// regions, or everything. It returns false if the texture cannot be made or drawn into, and the
// callers then drop what they have kept of it. A base is used only for regions, and then its first
// baseItems items are not drawn again.
bool Renderer::composeInto(const CompositionCache::Decision& d, int w, int h, Composition& c,
                           const Composition* base, std::size_t baseItems) {
    if (!c.texture || c.w != w || c.h != h) {
        c.texture.reset(
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        c.w = c.texture ? w : 0;
        c.h = c.texture ? h : 0;
        if (!c.texture) return false;
        // Without blending, copying this texture replaces the pixels beneath instead of mixing
        // with them.
        SDL_SetTextureBlendMode(c.texture.get(), SDL_BLENDMODE_NONE);
    }
    if (d.plan == CompositionCache::Plan::Copy) return true;
    if (SDL_SetRenderTarget(sdl_, c.texture.get()) != 0) return false;
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    const bool region = d.plan == CompositionCache::Plan::Region;
    std::vector<SDL_Rect> clips;
    if (region) {
        for (const PixelRect& r : d.regions)
            clips.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
    } else {
        // SDL_RenderClear ignores the clip, so the bars are blackened too; the clip to the screen
        // rectangle then keeps items out of them.
        SDL_RenderClear(sdl_);
        clips.push_back(box_.screenRect());
    }
    // A region starts from the kept first items where they are kept, else from black.
    const bool fromBase = region && base && base->texture;
    for (const SDL_Rect& clip : clips) {
        SDL_RenderSetClipRect(sdl_, &clip);
        if (fromBase) {
            // The base has the same size as this texture, so the region is copied from the same
            // place, one pixel to one.
            SDL_RenderCopy(sdl_, base->texture.get(), &clip, &clip);
        } else if (region) {
            // (A clear would ignore the clip: the region alone goes back to black.)
            SDL_BlendMode mode = SDL_BLENDMODE_NONE;
            SDL_GetRenderDrawBlendMode(sdl_, &mode);
            SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(sdl_, &clip);
            SDL_SetRenderDrawBlendMode(sdl_, mode);
        }
        // Tells pushPolygon() which pixels can really be filled, so the stats count only the part
        // of each polygon inside this clip.
        countClip_ = PixelRect{clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
        current_ = nullptr;
        const PixelRect area = *countClip_;
        for (std::size_t i = fromBase ? baseItems : 0; i < list_.size(); ++i) {
            // (An item whose pixels all lie outside the region cannot change it.)
            if (region && i < marks_.size() &&
                marks_[i].bounds.grown(CompositionCache::kMargin).intersected(area).empty())
                continue;
            ++stats_.items;
            drawItem(list_[i]);
        }
        // The queue must go out before the next turn sets another clip, or its triangles would be
        // cut to the wrong region.
        flush();
        current_ = nullptr;
    }
    countClip_.reset();
    SDL_RenderSetClipRect(sdl_, nullptr);
    // Goes back to the output itself and not to an earlier target. That is enough because draw()
    // and drawCapture() compose only when no target is set.
    SDL_SetRenderTarget(sdl_, nullptr);
    return true;
}

// The base can be used if its items are still the first ones in the list, in the same order and
// with the same digests, under the same key. Items after them do not matter. It reads marks_, so
// markItems() must have run for this frame.
bool Renderer::baseHolds(const CompositionKey& key) const {
    if (!base_.texture || !(baseKey_ == key) || baseMarks_.size() > marks_.size()) return false;
    for (std::size_t i = 0; i < baseMarks_.size(); ++i)
        if (marks_[i].graphic != baseMarks_[i].graphic || marks_[i].digest != baseMarks_[i].digest)
            return false;
    return true;
}

// Builds and discards the picture of the leading items that stay unchanged, which saves drawing
// them again beneath a changing region. It runs before the cache is told of the new frame, since
// the unchanged lead is found against the marks the cache still holds.
void Renderer::keepBase(const CompositionKey& key, int w, int h) {
    const std::size_t lead = output_.cache.unchangedLead(marks_, key);
    if (base_.texture && !baseHolds(key)) {
        base_ = {};
        baseMarks_.clear();
        leadFrames_ = 0;
    }
    if (base_.texture) return;
    // Only a lead that has stayed the same a while is worth drawing once more on its own.
    leastLead_ = leadFrames_ == 0 ? lead : std::min(leastLead_, lead);
    // leastLead_ is the shortest lead of the present run, so leads of 40, 35 and 50, if each is
    // long enough, make a base of 35 items. A lead that is too short ends the run.
    if (lead < kBaseItems) {
        leadFrames_ = 0;
        return;
    }
    if (++leadFrames_ < kBaseAfterFrames) return;
    // Reset before the attempt, so a failure waits for another full run and is not tried again on
    // the next frame.
    leadFrames_ = 0;
    const std::size_t n = std::min(leastLead_, list_.size());
    if (n < kBaseItems) return;
    CompositionCache::Decision whole;
    // composeInto() draws whatever is in list_, so the list is cut to the lead for this one call.
    // The list and the stats are put back before the result is looked at, so a failure cannot
    // leave a shortened list, and the extra drawing is not counted in the frame.
    const std::vector<eng::DrawItem> all = std::exchange(list_, {});
    list_.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
    const DrawStats kept = stats_;
    const bool made = composeInto(whole, w, h, base_);
    stats_ = kept;
    list_ = all;
    if (!made) {
        base_ = {};
        return;
    }
    // The base is copied at its own size, so nearest sampling gives back its exact pixels.
    SDL_SetTextureScaleMode(base_.texture.get(), SDL_ScaleModeNearest);
    // The marks must cover the same n items that were drawn, since baseHolds() takes their number
    // as the extent of the base.
    baseMarks_.assign(marks_.begin(), marks_.begin() + static_cast<std::ptrdiff_t>(n));
    baseKey_ = key;
}

// Sends each item through its normal drawing code with measuring_ set, so bounds and texels come
// from the same geometry that would be drawn. Drawers are called as well, and what they pass to
// pushPolygon() is measured and not queued. streamed_ must be set, because digestItem() needs the
// world.
void Renderer::markItems(int w, int h) {
    // (After the letterbox is set: a canvas's place on the output is part of each digest.)
    marks_.clear();
    measuring_ = true;
    for (const eng::DrawItem& item : list_) {
        ItemMark m;
        m.graphic = item.graphic;
        m.digest = kFnvOffset;
        digestItem(item, *streamed_, m.digest);
        measured_ = {};
        measuredTexels_ = kFnvOffset;
        drawItem(item);
        // An item wholly off the output ends up with empty bounds.
        m.bounds = measured_.intersected({0, 0, w, h});
        // Mixed in after the drawing, because the texture and its coordinates are known only once
        // the item has gone through pushPolygon().
        mixValue(m.digest, measuredTexels_);
        marks_.push_back(m);
    }
    measuring_ = false;
    vertices_.clear();
    indices_.clear();
    current_ = nullptr;
}

// Draws the streamed list by one of two ways: composed into the kept texture, or straight into the
// current target. The second serves when composition is off, a render target is set, stream() has
// not run since the last frame, or composing fails.
DrawStats Renderer::draw() {
    stats_ = {};
    int w = 0, h = 0;
    outputSize(w, h);
    box_ = Letterbox::fit(reference_, w, h);
    // Into the output itself, the last frame is kept and only what changed is drawn again (a
    // render target is a capture of its own, drawn whole).
    if (composing_ && streamed_ && !SDL_GetRenderTarget(sdl_)) {
        markItems(w, h);
        const CompositionKey key = compositionKey(w, h);
        const SDL_Rect sr = box_.screenRect();
        const CompositionCache::Decision d =
            output_.cache.plan(marks_, key, PixelRect{sr.x, sr.y, sr.x + sr.w, sr.y + sr.h});
        keepBase(key, w, h);
        // Asked after keepBase(), which may just have made a base or thrown one away.
        const bool base = baseHolds(key);
        if (base && d.plan == CompositionCache::Plan::Region)
            stats_.baseItems = static_cast<int>(baseMarks_.size());
        if (composeInto(d, w, h, output_, base ? &base_ : nullptr, baseMarks_.size())) {
            // The cache learns of the frame only once its pixels are in the texture; recorded
            // earlier, a failed draw would count as a kept frame.
            output_.cache.drawn(marks_, key);
            change_.whole = d.plan == CompositionCache::Plan::Whole;
            change_.regions = d.regions;
            inComposition_ = true;
            // When this is off, the output is left alone, and copyFrameToOutput() has to be called
            // for the frame to appear there.
            if (copyToOutput_) {
                copyFrameToOutput();
                stats_.pixels += static_cast<double>(w) * h;
            }
            stats_.cached = d.plan != CompositionCache::Plan::Whole;
            streamed_ = nullptr;
            return stats_;
        }
        // The texture may be missing or only partly drawn, so the cache must forget it. The stats
        // start afresh as the frame is now drawn straight into the output.
        output_.cache.drop();
        stats_ = {};
    }
    if (!SDL_GetRenderTarget(sdl_)) {  // (a render target's frame is a capture of its own)
        change_ = {};
        inComposition_ = false;
    }
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    // Nothing is drawn in the bars: what lies beyond the screen's edges (a panel slid out, a
    // tool sent away) stays out of sight in a window of any shape.
    const SDL_Rect screen = box_.screenRect();
    SDL_RenderSetClipRect(sdl_, &screen);
    current_ = nullptr;
    for (const eng::DrawItem& item : list_) {
        ++stats_.items;
        drawItem(item);
    }
    flush();
    SDL_RenderSetClipRect(sdl_, nullptr);
    current_ = nullptr;
    streamed_ = nullptr;
    return stats_;
}

// Pictures are offered first to the drawers that take pictures and are otherwise drawn here. Text
// and particles are not offered to drawers. Other graphics have drawers alone, so one that nobody
// accepts is reported and skipped.
void Renderer::drawItem(const eng::DrawItem& item) {
    std::visit(Overloaded{
                   [&](const eng::Picture* p) {
                       if (!drawnByDrawers(item, true)) drawPicture(*p, item);
                   },
                   [&](const eng::Text* t) { drawText(*t, item); },
                   [&](const eng::ParticleSystem* ps) { drawParticles(*ps, item); },
                   [&](const eng::Graphic* g) {
                       if (!drawnByDrawers(item, false))
                           missing("no drawer for graphic " + std::string(g->typeName()));
                   },
               },
               kindOf(*item.graphic));
}

// Asks the drawers in the order they were added until one returns true. For a picture, those not
// marked for pictures are passed over; drawers without a draw function are skipped too.
bool Renderer::drawnByDrawers(const eng::DrawItem& item, bool picture) {
    for (auto& d : drawers_)
        if ((d.pictures || !picture) && d.draw && d.draw(*this, item)) return true;
    return false;
}

// The counterpart of drawnByDrawers() for digests, with the same filter and order. A false result
// tells the caller that no drawer has vouched for the item's look.
bool Renderer::digestedByDrawers(const eng::DrawItem& item, bool picture, std::uint64_t& h) const {
    for (auto& d : drawers_)
        if ((d.pictures || !picture) && d.digest && d.digest(item, h)) return true;
    return false;
}

// Gives the size of the render target if one is set, else of the output. Both start at zero, which
// Letterbox::fit() and readPixels() handle, in case a query does not fill them in.
void Renderer::outputSize(int& w, int& h) const {
    w = h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(sdl_))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(sdl_, &w, &h);
}

// Does nothing unless the last frame drawn to the output was composed. The texture is stretched
// over the whole output, so it fits exactly only while the output keeps the size it was composed
// for.
void Renderer::copyFrameToOutput() {
    if (!inComposition_ || !output_.texture) return;
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    SDL_RenderCopy(sdl_, output_.texture.get(), nullptr, nullptr);
}

// Draws the streamed list at a size of its own, with a cache apart from the output's, so captures
// do not disturb the frame kept for the output. It gives no value when composition cannot be used.
// box_ keeps the capture's letterbox until the next draw() sets it again.
std::optional<DrawStats> Renderer::drawCapture(int w, int h) {
    if (!composing_ || !streamed_ || SDL_GetRenderTarget(sdl_) || w <= 0 || h <= 0)
        return std::nullopt;
    stats_ = {};
    box_ = Letterbox::fit(reference_, w, h);
    markItems(w, h);
    const CompositionKey key = compositionKey(w, h);
    const SDL_Rect sr = box_.screenRect();
    const CompositionCache::Decision d =
        capture_.cache.plan(marks_, key, PixelRect{sr.x, sr.y, sr.x + sr.w, sr.y + sr.h});
    // Cleared only now because markItems() still needs the world. From here the stream() call is
    // used up, even if composing fails.
    streamed_ = nullptr;
    if (!composeInto(d, w, h, capture_)) {
        capture_ = {};
        return std::nullopt;
    }
    capture_.cache.drawn(marks_, key);
    stats_.cached = d.plan != CompositionCache::Plan::Whole;
    return stats_;
}

// Reads back the last capture as tightly packed RGB, three bytes a pixel. The image is empty if
// there is no capture, a render target is set or the read fails. The target is set back to the
// output in the failing case too.
Image Renderer::readCapture() const {
    Image img;
    if (!capture_.texture || SDL_GetRenderTarget(sdl_) ||
        SDL_SetRenderTarget(sdl_, capture_.texture.get()) != 0)
        return img;
    img.width = capture_.w;
    img.height = capture_.h;
    img.channels = 3;
    img.pixels.resize(static_cast<std::size_t>(img.width) * img.height * 3);
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGB24, img.pixels.data(),
                             img.width * 3) != 0)
        img = Image{};
    SDL_SetRenderTarget(sdl_, nullptr);
    return img;
}

// Reads from the kept texture when the last frame was composed, since that frame may not have been
// copied to the output. The buffer must hold pitch bytes for each row of r. An empty rectangle
// succeeds and leaves the buffer untouched.
bool Renderer::readFrame(const PixelRect& r, Uint32 format, void* pixels, int pitch) const {
    if (r.empty()) return true;
    // (A render target set is drawn into whole: its own frame.)
    const bool fromComposition = inComposition_ && output_.texture && !SDL_GetRenderTarget(sdl_);
    if (fromComposition && SDL_SetRenderTarget(sdl_, output_.texture.get()) != 0) return false;
    const SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    const bool ok = SDL_RenderReadPixels(sdl_, &rect, format, pixels, pitch) == 0;
    // Runs whether or not the read worked, so later drawing does not end up in the kept texture.
    if (fromComposition) SDL_SetRenderTarget(sdl_, nullptr);
    return ok;
}

Image Renderer::readPixels() const {
    Image img;
    int w = 0, h = 0;
    outputSize(w, h);
    if (w <= 0 || h <= 0) return img;
    img.width = w;
    img.height = h;
    img.channels = 3;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 3);
    if (!readFrame({0, 0, w, h}, SDL_PIXELFORMAT_RGB24, img.pixels.data(), w * 3)) return Image{};
    return img;
}

// Gives one number for the look of the whole world, for comparing one moment with another. It
// rebuilds list_, so a draw() after it uses this newer list. Canvases are placed by the letterbox
// of the last draw or capture, and the output's size is mixed in separately.
std::uint64_t Renderer::digest(eng::World& world) {
    std::uint64_t h = kFnvOffset;
    eng::buildDrawList(world, list_);
    int w = 0, hh = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &hh);
    mixValue(h, w);
    mixValue(h, hh);
    // Pictures are hashed by sprite name alone, so the registry's generation is mixed in to bring
    // its changes into the digest.
    mixValue(h, sprites_.generation());
    for (const eng::DrawItem& item : list_) digestItem(item, world, h);
    return h;
}

// Mixes in what the item's look depends on. A new property that affects drawing has to be added
// here as well, or a change to it may leave the old pixels in the kept frame.
void Renderer::digestItem(const eng::DrawItem& item, const eng::World& world,
                          std::uint64_t& h) const {
    const eng::Graphic* g = item.graphic;
    mixValue(h, g);
    mixValue(h, item.groupAlpha);
    const Affine m = g->transform().localToWorld();
    mixValue(h, m);
    if (g->transform().isRect()) {
        mixValue(h, g->transform().rectSize());
        mixValue(h, g->transform().pivot());
    }
    if (item.canvas) mixValue(h, canvasToOutput(item.canvas));
    // The frame count differs from frame to frame, so mixing it in makes the item count as changed
    // each time.
    const auto everyFrame = [&] { mixValue(h, world.time().frameCount()); };
    std::visit(Overloaded{
                   [&](const eng::Picture* p) {
                       mix(h, p->sprite.data(), p->sprite.size());
                       mixValue(h, p->color);
                       mixValue(h, p->type);
                       mixValue(h, p->fillMethod);
                       mixValue(h, p->fillOrigin);
                       mixValue(h, p->fillAmount);
                       mixValue(h, p->preserveAspect);
                       // A drawer may add state of its own. The result is not needed, as the
                       // picture's own fields are already in the digest.
                       digestedByDrawers(item, true, h);
                   },
                   [&](const eng::Text* t) {
                       mix(h, t->text.data(), t->text.size());
                       mixValue(h, t->fontSize);
                       mixValue(h, t->color);
                       mixValue(h, t->align);
                   },
                   [&](const eng::ParticleSystem* ps) {
                       // A system that has ended and has no particles left draws nothing, so it
                       // may count as still; otherwise it is taken to move each frame.
                       if (ps->isAlive() || ps->particleCount() > 0) everyFrame();
                   },
                   // Other graphics may change with nothing we can see: never still.
                   [&](const eng::Graphic*) {
                       if (!digestedByDrawers(item, false, h)) everyFrame();
                   },
               },
               kindOf(*g));
}

}  // namespace frontend
