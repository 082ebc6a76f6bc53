/*
 * Turns pointer input into stamps on a mask that hides or shows a surface. Starting the surface
 * measures it, wires the input callbacks, creates the renderer and hands its mask to the
 * materials. After that, each frame's input is mapped from the screen to image pixels and stamped
 * with a brush built from the current settings. Fills, resets and direct stamps work on the same
 * renderer, so they have no effect until a start has succeeded. The mask must be bound again
 * whenever it is replaced.
 */
#include "game/scratch/scratch_card.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/scratch/scratch_images.h"

namespace game {

namespace {

// One axis of the orthographic mapping: ((local * scale) + bounds / 2) * image / bounds.
float mapAxis(float scaledLocal, float bounds, float image) {
    // With bounds 4 and an image 200 wide, a scaled local 1 gives (1 + 2) * 200 / 4 = 150, and the
    // centre gives 100. Zero or NaN bounds give 0 instead of a division.
    if (!(std::fabs(bounds) > 0)) return 0.0f;
    const float v = (scaledLocal + bounds * 0.5f) * image / bounds;
    return std::isfinite(v) ? v : 0.0f;
}

eng::Vec2 finiteOrZero(eng::Vec2 p) {
    return (std::isfinite(p.x) && std::isfinite(p.y)) ? p : eng::Vec2{};
}

float dot(eng::Vec3 a, eng::Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

void ScratchCard::setMode(ScratchMode mode) {
    mode_ = mode;
    // The mode travels to the stamps through the eraser material: brush() reads 2 back as Subtract
    // and other values as Add. Erasing thus raises the mask and restoring lowers it.
    if (Eraser) Eraser->blendOpValue = mode == ScratchMode::Erase ? 0 : 2;
}

void ScratchCard::setIsScratched(bool on) {
    // The serial moves each time the flag is set on, even if it was on already, and stays put when
    // it is cleared.
    if (on) ++serial_;
    if (renderer_) renderer_->IsScratched = on;
}

void ScratchCard::Start() {
    startSurface();
}

// Runs again for each SetScratchTexture, so it replaces the input and renderer of an earlier
// start. Both false returns come before any member is changed, which leaves an earlier start
// intact.
bool ScratchCard::startSurface() {
    eng::GameObject* surface = Surface.get();
    if (!surface) {
        log().write("ScratchCard: no surface is set on " + gameObject().path());
        return false;
    }
    // With no camera set, the surface is measured as for an orthographic one.
    const bool ortho = !MainCamera || MainCamera->orthographic;
    const auto& images = world().system<ScratchImages>();
    if (auto* sprite = surface->get<ScratchSprite>()) {
        // A material's texture wins over the sprite's own id.
        const eng::SpriteId& tex =
            sprite->material ? sprite->material->mainTexture : sprite->sprite;
        const ScratchImage* img = images.find(tex);
        if (!img) log().write("ScratchCard: the surface picture \"" + tex + "\" is not loaded");
        imageSize_ = img ? img->pixelSize : eng::Vec2{};
        // A size of 200 x 100 pixels at 100 pixels per unit is 2 x 1 units. A missing picture or a
        // non-positive ratio gives a zero size, for which mapAxis answers 0.
        const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 0.0f;
        const eng::Vec2 local = ppu > 0 ? imageSize_ / ppu : eng::Vec2{};
        if (ortho) {
            // The world bounds of the sprite's rectangle.
            const eng::Affine m = surface->transform().localToWorld();
            // Takes the upright box around the four transformed corners: a 2 x 1 sprite turned by
            // 90 degrees has bounds of 1 x 2. The perspective branch keeps the local size, because
            // a ray's hit is brought back into local space.
            const eng::Vec2 h = local * 0.5f;
            const eng::Vec2 c[4] = {m.apply({-h.x, -h.y}), m.apply({h.x, -h.y}),
                                    m.apply({h.x, h.y}), m.apply({-h.x, h.y})};
            float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
            for (const auto& p : c) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            boundsSize_ = {x1 - x0, y1 - y0};
        } else {
            boundsSize_ = local;
        }
    } else if (surface->transform().isRect()) {
        imageSize_ = surface->transform().rectSize();
        const eng::Vec3 s = surface->transform().lossyScale();
        boundsSize_ = ortho ? eng::Vec2{imageSize_.x * s.x, imageSize_.y * s.y} : imageSize_;
    } else {
        log().write("ScratchCard: neither a renderer nor a rectangle component was found on " +
                    surface->path());
        return false;
    }
    overlay_ = false;
    // The nearest canvas at or above the surface decides, through its root's render mode; without
    // a canvas the surface is not an overlay.
    for (eng::GameObject* o = surface; o; o = o->parent())
        if (const auto* canvas = o->get<eng::Canvas>()) {
            const eng::Canvas* root = canvas->rootCanvas();
            overlay_ = (root ? root : canvas)->renderMode == eng::RenderMode::ScreenSpaceOverlay;
            break;
        }

    input_ = std::make_unique<ScratchCardInput>();
    input_->OnScratch = [this](eng::Vec2 p) { return GetScratchPosition(p); };
    input_->OnScratchStart = [this] { setIsScratched(false); };
    input_->OnScratchHole = [this](eng::Vec2 p) { stampHole(p); };
    input_->OnScratchLine = [this](eng::Vec2 a, eng::Vec2 b) { stampLine(a, b); };

    // Keeps the old renderer's draw count, plus one, before that renderer is discarded: serial 3
    // with 5 draws becomes 9.
    if (renderer_) serial_ += renderer_->draws() + 1;
    renderer_ = std::make_unique<ScratchCardRenderer>(imageSize_, RenderTextureQuality);
    // The mask starts as the surface is first meant to show (a surface to restore shows
    // nothing yet): no frame draws it otherwise before the watcher's first fill.
    const ScratchCardManager* manager = cardManager.get();
    // The manager's mode takes precedence over the card's own.
    if ((manager ? manager->Mode : mode_) == ScratchMode::Restore) renderer_->mask()->fill(255);
    if (ScratchSurface) renderer_->surfacePicture = ScratchSurface->mainTexture;
    bindMask();

    // One triangle, lower left, upper left, upper right, serves the whole rectangle, since GetUV
    // extends past its edges. The lower right corner gets weights 1, -1 and 1, which give texture
    // coordinates (1, 0).
    const float w = boundsSize_.x, h = boundsSize_.y;
    triangle_.emplace(eng::Vec2{-w / 2, -h / 2}, eng::Vec2{-w / 2, h / 2}, eng::Vec2{w / 2, h / 2},
                      eng::Vec2{0, 0}, eng::Vec2{0, 1}, eng::Vec2{1, 1});

    // A missing brush or brush picture is only logged; the surface still counts as started.
    if (!Eraser)
        log().write("ScratchCard: no brush on " + gameObject().path());
    else if (!images.find(Eraser->mainTexture))
        log().write("ScratchCard: the brush \"" + Eraser->mainTexture + "\" is not loaded");
    return true;
}

// Needed after each new renderer or recreated mask, or the materials would go on using the
// previous one. A missing progress material ends it early, but the surface material has its mask
// by then.
void ScratchCard::bindMask() {
    ScratchMask& mask = *renderer_->mask();
    if (ScratchSurface) ScratchSurface->maskTex = renderer_->mask();
    if (!Progress) {
        log().write("ScratchCard: no progress material on " + gameObject().path());
        return;
    }
    Progress->mainTex = renderer_->mask();
    if (!Progress->cutOffVariant) return;
    // The surface's picture replaces the material's own source, so the alpha looked up next
    // belongs to the picture being scratched.
    if (ScratchSurface) Progress->sourceTex = ScratchSurface->mainTexture;
    const ScratchImage* img = world().system<ScratchImages>().find(Progress->sourceTex);
    if (img && img->alpha.valid()) {
        mask.countWhereAlphaAbove(img->alpha, Progress->cutOff);
    } else {
        log().write("ScratchCard: no alpha for \"" + Progress->sourceTex +
                    "\"; progress counts the whole surface");
        mask.countAll();
    }
}

// Built afresh for each stamp, so a changed scale, eraser or mode applies from the next one. The
// image is borrowed from the loaded scratch images, not copied.
StampBrush ScratchCard::brush() const {
    StampBrush b;
    b.scale = BrushScale;
    if (!Eraser) return b;
    if (const ScratchImage* img = world().system<ScratchImages>().find(Eraser->mainTexture))
        b.image = &img->alpha;
    b.blend = Eraser->blendOpValue == 2 ? MaskBlend::Subtract : MaskBlend::Add;
    return b;
}

// The input callbacks stamp through here without moving serial_; the public ScratchHole does the
// same stamp and then sets the flag.
void ScratchCard::stampHole(eng::Vec2 position) {
    if (renderer_) renderer_->ScratchHole(position, brush());
}

void ScratchCard::stampLine(eng::Vec2 start, eng::Vec2 end) {
    if (renderer_) renderer_->ScratchLine(start, end, brush());
}

void ScratchCard::FillInstantly() {
    if (!renderer_) {
        log().write("ScratchCard: fill before the surface started on " + gameObject().path());
        return;
    }
    // 255 is the end of the mask at which nothing of the surface shows; ClearInstantly writes the
    // opposite end, 0.
    renderer_->FillRenderTextureWithColor(255);
    setIsScratched(true);
}

void ScratchCard::ClearInstantly() {
    if (!renderer_) {
        log().write("ScratchCard: clear before the surface started on " + gameObject().path());
        return;
    }
    renderer_->FillRenderTextureWithColor(0);
    setIsScratched(true);
}

void ScratchCard::ResetRenderTexture() {
    if (!renderer_) return;
    renderer_->recreateMask();
    bindMask();
    setIsScratched(true);
}

void ScratchCard::ScratchHole(eng::Vec2 position) {
    stampHole(position);
    setIsScratched(true);
}

void ScratchCard::ScratchLine(eng::Vec2 start, eng::Vec2 end) {
    stampLine(start, end);
    setIsScratched(true);
}

// Answers in image pixels counted from the lower left corner. An overlay takes the screen point as
// its world point and needs no camera; other surfaces need one, and a perspective camera goes by
// way of a ray.
eng::Vec2 ScratchCard::GetScratchPosition(eng::Vec2 screen) const {
    const eng::GameObject* surface = Surface.get();
    if (!surface) return {};
    const eng::Camera* cam = MainCamera.get();
    if (!overlay_ && !cam) return {};
    if (!overlay_ && !cam->orthographic)
        return GetScratchPositionFromRay(cam->screenPointToRay(screen));

    const eng::Vec3 world = overlay_ ? eng::Vec3{screen.x, screen.y, 0}
                                     : cam->screenToWorldPoint({screen.x, screen.y, 0});
    // The local point is scaled because the orthographic bounds include the scale. For a rectangle
    // 100 wide at scale 2 the bounds are 200, and local 25 becomes (50 + 100) * 100 / 200 = 75.
    const eng::Vec2 local = surface->transform().inverseTransformPoint(world.xy());
    const eng::Vec3 s = surface->transform().lossyScale();
    eng::Vec2 r{mapAxis(local.x * s.x, boundsSize_.x, imageSize_.x),
                mapAxis(local.y * s.y, boundsSize_.y, imageSize_.y)};
    // The tip's local position is added after the mapping, so it counts in image pixels.
    if (const eng::GameObject* tip = DragPoint.get()) r = r + tip->transform().localPosition().xy();
    return finiteOrZero(r);
}

eng::Vec2 ScratchCard::GetScratchPositionFromRay(const eng::Ray& ray) const {
    const eng::GameObject* surface = Surface.get();
    if (!surface || !triangle_) return {};
    // Surfaces turn only about the screen's normal, so they all face +z.
    eng::Vec3 n{0, 0, 1};
    const float len = n.length();
    if (len < 0.00001f) return {};
    n = n * (1.0f / len);
    const float denom = dot(ray.direction, n);
    if (!(std::fabs(denom) > 1e-6f)) return {};  // parallel (or NaN)
    const float t = dot(surface->transform().position() - ray.origin, n) / denom;
    // A plane at or behind the ray's origin is not a hit.
    if (!(t > 0) || !std::isfinite(t)) return {};
    const eng::Vec3 hit = ray.origin + ray.direction * t;
    const auto uv = triangle_->GetUV(surface->transform().inverseTransformPoint(hit.xy()));
    // GetUV finds nothing when the triangle has no area, as with a surface of zero size.
    if (!uv) return {};
    return finiteOrZero({uv->x * imageSize_.x, uv->y * imageSize_.y});
}

std::unique_ptr<ScratchMask> ScratchCard::GetScratchTexture() const {
    if (!renderer_) return nullptr;
    auto copy = std::make_unique<ScratchMask>(*renderer_->mask());
    // Called on the copy alone, so the live mask's own dirty state is not taken.
    copy->takeDirty();
    return copy;
}

void ScratchCard::SetScratchTexture(const AlphaImage& texture) {
    if (!startSurface()) return;
    const ScratchCardManager* manager = cardManager.get();
    const ScratchMode m = manager ? manager->Mode : mode_;
    log().write(std::string("ScratchCard: manager mode ") +
                (m == ScratchMode::Restore ? "Restore" : "Erase"));
    // The fill must come before copyFrom, or it would overwrite the texture just loaded.
    if (m == ScratchMode::Restore)
        FillInstantly();
    else
        ClearInstantly();
    renderer_->mask()->copyFrom(texture);
    setIsScratched(true);
}

void ScratchCard::Update() {
    processFrame();
}

void ScratchCard::processFrame() {
    const std::uint64_t frame = world().time().frameCount();
    // EraseProgress calls this ahead of reading the mask, and the card's own Update calls it too;
    // whichever comes first does the work and the other returns here, so input is not applied
    // twice in a frame.
    if (lastFrame_ == frame) return;
    lastFrame_ = frame;
    if (!input_) return;
    const auto* pointer = world().findSystem<ScratchPointer>();
    input_->Update(pointer ? pointer->source() : nullptr, InputEnabled, canReset, log());
    // A reset request lasts for one processed frame: the input has just received it, so it is
    // dropped here.
    canReset = false;
    // Scratch() stamps through the callbacks wired in startSurface; a frame without scratching
    // clears the flag.
    if (input_->IsScratching())
        input_->Scratch();
    else
        setIsScratched(false);
}

}  // namespace game
