#include "frontend/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "engine/ui/text.h"
#include "frontend/scene_sprites.h"

namespace frontend {

using eng::Affine;
using eng::Vec2;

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

Vec2 Letterbox::toScreen(float outX, float outY) const {
    if (scale <= 0) return {};
    return {(outX - offsetX) / scale, reference.y - (outY - offsetY) / scale};
}

namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull, kFnvPrime = 1099511628211ull;
void mix(std::uint64_t& h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * kFnvPrime;
}
template <class T>
void mixValue(std::uint64_t& h, const T& v) {
    mix(h, &v, sizeof v);
}

Uint8 toByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Point where a ray from c at `deg` leaves the unit square.
Vec2 edgePoint(Vec2 c, float deg) {
    const float dx = std::cos(deg * eng::kDegToRad), dy = std::sin(deg * eng::kDegToRad);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (t > 1e8f) t = 0;
    return {std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f)};
}

// The filled part of a radial fill as a fan in unit-square coordinates (centre first).
// Sweeps clockwise from the origin's start direction.
std::vector<Vec2> radialFan(eng::FillMethod m, int origin, float amount) {
    Vec2 c;
    float start, range;
    origin &= 3;
    switch (m) {
        case eng::FillMethod::Radial90: {
            static const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            c = corners[origin];
            start = 90.0f - 90.0f * origin;
            range = 90;
            break;
        }
        case eng::FillMethod::Radial180: {
            static const Vec2 mids[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            c = mids[origin];
            start = 180.0f - 90.0f * origin;
            range = 180;
            break;
        }
        default:
            c = {0.5f, 0.5f};
            start = -90.0f + 90.0f * origin;  // bottom, right, top, left
            range = 360;
            break;
    }
    const float sweep = range * std::clamp(amount, 0.0f, 1.0f);
    std::vector<float> angles{0.0f, sweep};  // progress along the sweep, degrees
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 k : corners) {
        const Vec2 d = k - c;
        if (d.length() < 1e-6f) continue;
        const float a = std::atan2(d.y, d.x) / eng::kDegToRad;
        float progress = std::fmod(start - a, 360.0f);  // clockwise distance from start
        if (progress < 0) progress += 360.0f;
        if (progress > 1e-4f && progress < sweep - 1e-4f) angles.push_back(progress);
    }
    std::sort(angles.begin(), angles.end());
    std::vector<Vec2> fan{c};
    for (float p : angles) fan.push_back(edgePoint(c, start - p));
    return fan;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, SpriteRegistry& sprites, eng::Log& log)
    : sdl_(renderer), sprites_(sprites), log_(log) {
    SDL_RendererInfo info{};
    softwareSplit_ =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

Renderer::~Renderer() {
    text_.releaseTextures();
    pages_.clear();
}

void Renderer::missing(const std::string& what) {
    if (reported_.insert(what).second) log_.write("renderer: " + what);
}

void Renderer::ensureAtlas(const std::vector<int>& needed) {
    if (atlasGeneration_ == sprites_.generation()) return;
    const int count = static_cast<int>(sprites_.pages().size());
    pages_.resize(count);
    pageSizes_.resize(count);
    pageSerials_.resize(count, 0);
    // The pages this frame draws from go up now (or, when it needs none, one other); the
    // rest in the frames after, so that a scene's first frame waits only for what it shows.
    // Pages already up stay; pages gone let their textures go.
    std::vector<int> stale, upload;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t serial = sprites_.pageSerial(i);
        if (serial == pageSerials_[i]) continue;
        if (serial == 0) {
            pages_[i].reset();
            pageSerials_[i] = 0;
            continue;
        }
        stale.push_back(i);
        if (std::find(needed.begin(), needed.end(), i) != needed.end()) upload.push_back(i);
    }
    if (upload.empty() && !stale.empty()) upload.push_back(stale.front());
    for (int i : upload) {
        pages_[i].reset();
        pageSerials_[i] = sprites_.pageSerial(i);
        sprites_.paintPage(i);
        const Image& page = sprites_.pages()[i];
        TexturePtr t(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                       page.width, page.height));
        if (!t) {
            missing(std::string("cannot create an atlas texture: ") + SDL_GetError());
        } else {
            SDL_UpdateTexture(t.get(), nullptr, page.pixels.data(), page.width * 4);
            SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        }
        pages_[i] = std::move(t);
        pageSizes_[i] = {static_cast<float>(page.width), static_cast<float>(page.height)};
        sprites_.releasePage(i);  // the texture holds them now
    }
    if (stale.size() == upload.size()) atlasGeneration_ = sprites_.generation();
}

void Renderer::readySprites(eng::World& world) {
    if (!sprites_.contains(kWhiteSprite) || !sprites_.contains(kDotSprite)) {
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
                dot.at(x, y)[3] = toByte(std::clamp(16.0f - d, 0.0f, 1.0f));
            }
        sprites_.add(kDotSprite, std::move(dot));
        sprites_.pack();
    }
    if (!sprites_.region(kWhiteSprite) || !sprites_.region(kDotSprite)) sprites_.pack();
    std::string error;
    if (!prepareSceneSprites(world, sprites_, error)) missing(error);
    // Pictures switched to a sprite of a folder the scene did not name are read now.
    auto unread = [&](const std::string& id) {
        return !sprites_.region(id) && sprites_.contains(id) && !sprites_.failed(id);
    };
    const bool allRead = std::none_of(list_.begin(), list_.end(), [&](const eng::DrawItem& item) {
        const std::string* id = spriteShownBy(item);
        return id && unread(*id);
    });
    if (allRead && atlasGeneration_ == sprites_.generation()) return;  // the usual frame
    std::set<std::string> shown = spritesShownBy(list_);
    std::set<std::string> late;
    for (const auto& id : shown)
        if (unread(id)) late.insert(id);
    if (!late.empty()) {
        std::string names;
        for (const auto& id : late) names += (names.empty() ? "" : ", ") + id;
        log_.write("renderer: sprites read as they are drawn: " + names);
        if (!sprites_.load(late, error)) missing(error);
        sprites_.pack();
    }
    shown.insert(kWhiteSprite);
    shown.insert(kDotSprite);
    ensureAtlas(pagesHolding(shown, sprites_));
}

Affine Renderer::canvasToOutput(const eng::Canvas* canvas) const {
    const Affine out{
        box_.scale, 0, 0, -box_.scale, box_.offsetX, box_.offsetY + reference_.y * box_.scale};
    if (!canvas || canvas->renderMode == eng::RenderMode::ScreenSpaceOverlay ||
        !canvas->worldCamera)
        return out;
    const eng::Camera& cam = *canvas->worldCamera.get();
    const eng::Vec3 eye = cam.transform().position();
    const float halfH = cam.orthographic ? cam.orthographicSize
                                         : std::tan(cam.fieldOfView * 0.5f * eng::kDegToRad) *
                                               canvas->planeDistance;
    const float k = halfH > 0 ? reference_.y / (2.0f * halfH) : 1.0f;
    const Affine view{k, 0, 0, k, reference_.x * 0.5f - eye.x * k, reference_.y * 0.5f - eye.y * k};
    return out * view;
}

void Renderer::use(SDL_Texture* texture) {
    if (texture != current_) {
        flush();
        current_ = texture;
    }
}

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
        const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
        const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
        if (maxX - minX > 512 || maxY - minY > 512) {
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

void Renderer::pushPolygon(const Vertex2* pts, int n, SDL_Color c) {
    if (n < 3) return;
    ++stats_.quads;
    if (softwareSplit_) {
        for (int i = 1; i + 1 < n; ++i) pushTriangle(pts[0], pts[i], pts[i + 1], c, 0);
        return;
    }
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i)
        vertices_.push_back(SDL_Vertex{{pts[i].x, pts[i].y}, c, {pts[i].u, pts[i].v}});
    for (int i = 1; i + 1 < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void Renderer::addDrawer(Drawer d) {
    pictureDrawers_ = pictureDrawers_ || d.pictures;
    drawers_.push_back(std::move(d));
}

void Renderer::spriteQuad(const std::string& sprite, const Affine& toWorld,
                          const eng::Canvas* canvas, Vec2 min, Vec2 size, eng::Color color) {
    const SpriteRegion* r = sprites_.region(sprite.empty() ? kWhiteSprite : sprite);
    if (!r) return;
    regionQuad(regionOf(*r), toWorld, canvas, min, size, color);
}

void Renderer::regionQuad(const TextureRegion& t, const Affine& toWorld, const eng::Canvas* canvas,
                          Vec2 min, Vec2 size, eng::Color color) {
    // Only the kept part of a trimmed picture, where it lies in the whole picture.
    const Vec2 partMin{min.x + size.x * t.partX0, min.y + size.y * t.partY0};
    const Vec2 partSize{size.x * (t.partX1 - t.partX0), size.y * (t.partY1 - t.partY0)};
    textureQuad(t, toWorld, canvas, partMin, partSize, color);
}

TextureRegion Renderer::regionOf(const SpriteRegion& r) const {
    if (r.page < 0 || r.page >= static_cast<int>(pages_.size()) || !pages_[r.page]) return {};
    const Vec2 ps = pageSizes_[r.page];
    TextureRegion t{pages_[r.page].get(),    r.x / ps.x,  r.y / ps.y,  (r.x + r.width) / ps.x,
                    (r.y + r.height) / ps.y, r.fullWidth, r.fullHeight};
    t.keepPart(r.offsetX, r.offsetY, r.width, r.height);
    return t;
}

void TextureRegion::keepPart(int offsetX, int offsetY, int w, int h) {
    if (width <= 0 || height <= 0) return;
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    partX0 = offsetX / fw;
    partX1 = (offsetX + w) / fw;
    partY0 = (fh - offsetY - h) / fh;
    partY1 = (fh - offsetY) / fh;
}

void Renderer::textureQuad(const TextureRegion& region, const Affine& toWorld,
                           const eng::Canvas* canvas, Vec2 min, Vec2 size, eng::Color color) {
    if (!region.texture) return;
    const SDL_Color c{toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    if (c.a == 0) return;
    const Affine m = canvasToOutput(canvas) * toWorld;
    const float u0 = region.u0, u1 = region.u1, vTop = region.vTop, vBottom = region.vBottom;
    const Vec2 local[4] = {min, {min.x + size.x, min.y}, min + size, {min.x, min.y + size.y}};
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
    if (!(p.color.a * item.groupAlpha > 0)) return;  // faded out: nothing to see
    const std::string& id = p.sprite.empty() ? std::string(kWhiteSprite) : p.sprite;
    const SpriteRegion* r = sprites_.region(id);
    if (!r) {
        missing("missing sprite '" + p.sprite + "' (" + p.gameObject().path() + ")");
        return;
    }
    drawPicture(p, item, regionOf(*r));
}

namespace {

// The part of the convex polygon `in` (unit-square coordinates) inside [x0, x1] x [y0, y1].
std::vector<Vec2> clipToRect(std::vector<Vec2> in, float x0, float y0, float x1, float y1) {
    auto clip = [&](auto inside, auto cross) {
        std::vector<Vec2> out;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Vec2 a = in[i], b = in[(i + 1) % in.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cross(a, b));
        }
        in = std::move(out);
    };
    auto atX = [](Vec2 a, Vec2 b, float x) {
        const float t = (x - a.x) / (b.x - a.x);
        return Vec2{x, a.y + (b.y - a.y) * t};
    };
    auto atY = [](Vec2 a, Vec2 b, float y) {
        const float t = (y - a.y) / (b.y - a.y);
        return Vec2{a.x + (b.x - a.x) * t, y};
    };
    clip([&](Vec2 p) { return p.x >= x0; }, [&](Vec2 a, Vec2 b) { return atX(a, b, x0); });
    clip([&](Vec2 p) { return p.x <= x1; }, [&](Vec2 a, Vec2 b) { return atX(a, b, x1); });
    clip([&](Vec2 p) { return p.y >= y0; }, [&](Vec2 a, Vec2 b) { return atY(a, b, y0); });
    clip([&](Vec2 p) { return p.y <= y1; }, [&](Vec2 a, Vec2 b) { return atY(a, b, y1); });
    return in;
}

}  // namespace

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
    const float px0 = r.partX0, py0 = r.partY0, px1 = r.partX1, py1 = r.partY1;
    if (!(px1 > px0) || !(py1 > py0)) return;
    const bool whole = px0 == 0 && py0 == 0 && px1 == 1 && py1 == 1;
    const float du = (r.u1 - r.u0) / (px1 - px0), dv = (r.vTop - r.vBottom) / (py1 - py0);
    auto at = [&](Vec2 n) {
        const Vec2 o = m.apply({min.x + n.x * size.x, min.y + n.y * size.y});
        return Vertex2{o.x, o.y, r.u0 + (n.x - px0) * du, r.vBottom + (n.y - py0) * dv};
    };
    // The part [a, b] x [c, d] of the whole picture, cut to what the texture holds.
    auto rect = [&](float a, float c0, float b, float d) {
        a = std::max(a, px0), b = std::min(b, px1), c0 = std::max(c0, py0), d = std::min(d, py1);
        if (!(b > a) || !(d > c0)) return;
        const Vertex2 q[4] = {at({a, c0}), at({b, c0}), at({b, d}), at({a, d})};
        pushPolygon(q, 4, c);
    };
    use(r.texture);
    if (p.type != eng::ImageType::Filled) {
        rect(0, 0, 1, 1);
        return;
    }
    const float amount = std::clamp(p.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    switch (p.fillMethod) {
        case eng::FillMethod::Horizontal: {
            const float a = p.fillOrigin == 1 ? 1 - amount : 0, b = p.fillOrigin == 1 ? 1 : amount;
            rect(a, 0, b, 1);
            break;
        }
        case eng::FillMethod::Vertical: {
            const float a = p.fillOrigin == 1 ? 1 - amount : 0, b = p.fillOrigin == 1 ? 1 : amount;
            rect(0, a, 1, b);
            break;
        }
        default: {
            const std::vector<Vec2> fan = radialFan(p.fillMethod, p.fillOrigin, amount);
            std::vector<Vertex2> pts;
            if (whole) {
                pts.reserve(fan.size());
                for (Vec2 n : fan) pts.push_back(at(n));
                pushPolygon(pts.data(), static_cast<int>(pts.size()), c);
                break;
            }
            // The fan is star-shaped about its centre: each of its triangles is cut apart.
            for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
                const std::vector<Vec2> part =
                    clipToRect({fan[0], fan[i], fan[i + 1]}, px0, py0, px1, py1);
                pts.clear();
                for (Vec2 n : part) pts.push_back(at(n));
                pushPolygon(pts.data(), static_cast<int>(pts.size()), c);
            }
            break;
        }
    }
}

void Renderer::drawParticles(const eng::ParticleSystem& ps, const eng::DrawItem& item) {
    if (ps.particleCount() == 0) return;
    const std::string& id = ps.sprite.empty() ? std::string(kDotSprite) : ps.sprite;
    const SpriteRegion* r = sprites_.region(id);
    if (!r) {
        missing("missing sprite '" + ps.sprite + "' (" + ps.gameObject().path() + ")");
        return;
    }
    const TextureRegion tr = regionOf(*r);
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

void Renderer::drawText(const eng::Text& t, const eng::DrawItem& item) {
    if (t.text.empty()) return;
    if (!text_.hasFont()) {
        missing("no font loaded for text (" + t.gameObject().path() + ")");
        return;
    }
    const SDL_Color c{toByte(t.color.r), toByte(t.color.g), toByte(t.color.b),
                      toByte(t.color.a * item.groupAlpha)};
    if (c.a == 0) return;
    const TextRegion* r = text_.find(sdl_, t.fontSize, t.text, [this] { flush(); });
    if (!r) return;
    const eng::Transform& tr = t.transform();
    const Vec2 rmin = tr.isRect() ? tr.rectMin() : Vec2{};
    const Vec2 rsize = tr.isRect() ? tr.rectSize() : Vec2{};
    const float w = static_cast<float>(r->width), h = static_cast<float>(r->height);
    float x0 = rmin.x + (rsize.x - w) * 0.5f;
    if (t.align == eng::TextAlign::Left) x0 = rmin.x;
    if (t.align == eng::TextAlign::Right) x0 = rmin.x + rsize.x - w;
    const float y0 = rmin.y + (rsize.y - h) * 0.5f;
    const Affine m = canvasToOutput(item.canvas) * tr.localToWorld();
    const float aw = static_cast<float>(text_.atlasWidth()),
                ah = static_cast<float>(text_.atlasHeight());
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
        const float dx = std::round(pts[0].x) - pts[0].x, dy = std::round(pts[3].y) - pts[3].y;
        for (auto& p : pts) {
            p.x += dx;
            p.y += dy;
        }
    }
    use(text_.texture());
    pushPolygon(pts, 4, c);
}

DrawStats Renderer::draw(eng::World& world) {
    stats_ = {};
    int w = 0, h = 0;
    outputSize(w, h);
    box_ = Letterbox::fit(reference_, w, h);
    eng::buildDrawList(world, list_);
    readySprites(world);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    current_ = nullptr;
    for (const eng::DrawItem& item : list_) {
        ++stats_.items;
        if (auto* p = dynamic_cast<const eng::Picture*>(item.graphic)) {
            bool handled = false;
            if (pictureDrawers_)
                for (auto& d : drawers_)
                    if (d.pictures && d.draw && (handled = d.draw(*this, item))) break;
            if (!handled) drawPicture(*p, item);
        } else if (auto* t = dynamic_cast<const eng::Text*>(item.graphic)) {
            drawText(*t, item);
        } else if (auto* ps = dynamic_cast<const eng::ParticleSystem*>(item.graphic)) {
            drawParticles(*ps, item);
        } else {
            bool handled = false;
            for (auto& d : drawers_)
                if (d.draw && (handled = d.draw(*this, item))) break;
            if (!handled)
                missing(std::string("no drawer for graphic ") +
                        std::string(item.graphic->typeName()));
        }
    }
    flush();
    current_ = nullptr;
    return stats_;
}

void Renderer::outputSize(int& w, int& h) const {
    w = h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(sdl_))
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    else
        SDL_GetRendererOutputSize(sdl_, &w, &h);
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
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGB24, img.pixels.data(), w * 3) != 0)
        return Image{};
    return img;
}

std::uint64_t Renderer::digest(eng::World& world) {
    std::uint64_t h = kFnvOffset;
    eng::buildDrawList(world, list_);
    int w = 0, hh = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &hh);
    mixValue(h, w);
    mixValue(h, hh);
    mixValue(h, sprites_.generation());
    for (const eng::DrawItem& item : list_) {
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
        if (auto* p = dynamic_cast<const eng::Picture*>(g)) {
            mix(h, p->sprite.data(), p->sprite.size());
            mixValue(h, p->color);
            mixValue(h, p->type);
            mixValue(h, p->fillMethod);
            mixValue(h, p->fillOrigin);
            mixValue(h, p->fillAmount);
            mixValue(h, p->preserveAspect);
            if (pictureDrawers_)
                for (auto& d : drawers_)
                    if (d.pictures && d.digest && d.digest(item, h)) break;
        } else if (auto* ps = dynamic_cast<const eng::ParticleSystem*>(g)) {
            if (ps->isAlive() || ps->particleCount() > 0) mixValue(h, world.time().frameCount());
        } else if (auto* t = dynamic_cast<const eng::Text*>(g)) {
            mix(h, t->text.data(), t->text.size());
            mixValue(h, t->fontSize);
            mixValue(h, t->color);
            mixValue(h, t->align);
        } else {
            bool handled = false;
            for (auto& d : drawers_)
                if (d.digest && (handled = d.digest(item, h))) break;
            // Other graphics may change with nothing we can see: never still.
            if (!handled) mixValue(h, world.time().frameCount());
        }
    }
    return h;
}

}  // namespace frontend
