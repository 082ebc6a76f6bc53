/*
 * Maps screen points onto UI rectangles and back, for hit tests and for finding where an object
 * appears. The screen-to-local path goes through the world point on the rectangle's plane, then
 * the inverse of its transform. Throughout, a null camera means that world x and y are already
 * screen pixels.
 */
#include "engine/ui/rect_util.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"

namespace eng {

bool screenPointToWorldPointInRectangle(const Transform& rect, Vec2 screen, const Camera* cam,
                                        Vec3& world) {
    const float planeZ = rect.position().z;
    if (!cam) {
        world = {screen.x, screen.y, planeZ};
        return true;
    }
    const Ray ray = cam->screenPointToRay(screen);
    // Orthographic rays run straight along z, so x and y are the same at any depth and no
    // intersection is needed.
    if (cam->orthographic) {
        world = {ray.origin.x, ray.origin.y, planeZ};
        return true;
    }
    if (std::fabs(ray.direction.z) < 1e-6f) return false;
    const float t = (planeZ - ray.origin.z) / ray.direction.z;
    // At zero or below, the plane is level with the camera or behind it; writing the test as a
    // negation also rejects NaN.
    if (!(t > 0)) return false;
    world = ray.origin + ray.direction * t;
    return true;
}

bool screenPointToLocalPointInRectangle(const Transform& rect, Vec2 screen, const Camera* cam,
                                        Vec2& local) {
    Vec3 w;
    // On failure local is left unwritten, so callers must check the result before using it.
    if (!screenPointToWorldPointInRectangle(rect, screen, cam, w)) return false;
    local = rect.inverseTransformPoint(w.xy());
    return true;
}

bool rectContainsLocalPoint(const Transform& rect, Vec2 local) {
    const Vec2 min = rect.rectMin();
    const Vec2 size = rect.rectSize();
    return local.x >= min.x && local.x <= min.x + size.x && local.y >= min.y &&
           local.y <= min.y + size.y;
}

bool rectangleContainsScreenPoint(const Transform& rect, Vec2 screen, const Camera* cam) {
    Vec2 local;
    return screenPointToLocalPointInRectangle(rect, screen, cam, local) &&
           rectContainsLocalPoint(rect, local);
}

std::array<Vec3, 4> worldCorners(const Transform& rect) {
    const Vec2 min = rect.rectMin();
    const Vec2 size = rect.rectSize();
    const Affine m = rect.localToWorld();
    // The transform applied below is two-dimensional, so all four corners take the rectangle's own
    // z.
    const float z = rect.position().z;
    const Vec2 local[4] = {
        min, {min.x, min.y + size.y}, {min.x + size.x, min.y + size.y}, {min.x + size.x, min.y}};
    std::array<Vec3, 4> out;
    for (int i = 0; i < 4; ++i) {
        const Vec2 w = m.apply(local[i]);
        out[i] = {w.x, w.y, z};
    }
    return out;
}

Vec2 worldToScreenPoint(const Camera* cam, Vec3 world) {
    if (!cam) return world.xy();
    return cam->worldToScreenPoint(world).xy();
}

const Canvas* rootCanvasOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const Canvas* c = o->get<Canvas>()) return c->rootCanvas();
    return nullptr;
}

const Camera* eventCameraOf(const GameObject& object) {
    const Canvas* c = rootCanvasOf(object);
    return c ? c->eventCamera() : nullptr;
}

Vec2 screenPointOf(const GameObject& object) {
    const Transform& t = object.transform();
    // The centre differs from the pivot: a minimum of (0, 0) and a size of (100, 40) give (50,
    // 20). Without a rectangle, the local origin is used.
    const Vec2 local = t.isRect() ? t.rectMin() + t.rectSize() * 0.5f : Vec2{};
    const Vec2 w = t.transformPoint(local);
    const Canvas* c = rootCanvasOf(object);
    // eventCameraOf would not do here: it returns nullptr both for an overlay, which needs no
    // camera, and for no canvas, which needs the main one.
    const Camera* cam = c ? c->eventCamera() : mainCamera(object.world());
    return worldToScreenPoint(cam, {w.x, w.y, t.position().z});
}

}  // namespace eng
