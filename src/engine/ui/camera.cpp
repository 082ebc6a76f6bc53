/*
 * Converts between pixels and world points in both projections and picks the scene's main camera.
 * Each conversion passes through coordinates running from -1 to 1 across the screen, so the
 * results depend on screenSize being current. Rays are built on the pixel-to-world conversion.
 */
#include "engine/ui/camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

// The camera looks along +z from its position; world y is up; the screen's bottom left is
// pixel (0, 0).
Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Vec3 eye = transform().position();
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    // On a 1920-pixel width, pixel 0 gives -1, 960 gives 0 and 1920 gives 1; a screen without
    // width gives the centre.
    const float nx = screenSize.x > 0 ? screen.x / screenSize.x * 2.0f - 1.0f : 0.0f;
    const float ny = screenSize.y > 0 ? screen.y / screenSize.y * 2.0f - 1.0f : 0.0f;
    if (orthographic)
        return {eye.x + nx * orthographicSize * aspect, eye.y + ny * orthographicSize,
                eye.z + screen.z};
    // The visible half-height grows with depth: at 60 degrees and depth 10 it is tan(30°) * 10,
    // about 5.77.
    const float halfH = std::tan(fieldOfView * 0.5f * kDegToRad) * screen.z;
    return {eye.x + nx * halfH * aspect, eye.y + ny * halfH, eye.z + screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 eye = transform().position();
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    const float depth = world.z - eye.z;
    float halfH = orthographicSize;
    if (!orthographic) halfH = std::tan(fieldOfView * 0.5f * kDegToRad) * depth;
    // In perspective, a point level with the eye has no projection; returning here avoids dividing
    // by zero.
    if (halfH == 0.0f) return {0, 0, depth};
    const float nx = (world.x - eye.x) / (halfH * aspect);
    const float ny = (world.y - eye.y) / halfH;
    return {(nx + 1.0f) * 0.5f * screenSize.x, (ny + 1.0f) * 0.5f * screenSize.y, depth};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    if (orthographic) return {screenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}};
    const Vec3 eye = transform().position();
    const Vec3 p = screenToWorldPoint({screen.x, screen.y, 1.0f});
    Vec3 d = p - eye;
    const float len = d.length();
    if (len > 0) d = d * (1.0f / len);
    return {eye, d};
}

Camera* mainCamera(const World& world) {
    for (GameObject* o : world.findAllWithTag("MainCamera"))
        for (Camera* c : o->getAll<Camera>())
            if (c->isActiveAndEnabled()) return c;
    Camera* any = world.findComponent<Camera>();
    return any && any->isActiveAndEnabled() ? any : nullptr;
}

}  // namespace eng
