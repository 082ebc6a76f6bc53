// A camera: maps screen points to world points and casts rays through them.
//
// The level scenes use an orthographic camera of half-height 5.4 world units at the
// 1920x1080 reference resolution, so one world unit is 100 reference pixels.
// Screen coordinates are pixels with (0, 0) at the bottom left, as the game code expects.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class World;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Camera : public Component {
  public:
    ENG_COMPONENT(Camera)
    bool orthographic = true;
    float orthographicSize = 5.4f;  // half-height in world units
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float nearClip = 0.3f, farClip = 1000.0f;
    Vec2 screenSize{1920, 1080};  // pixels; the front-end keeps it current

    Vec3 screenToWorldPoint(Vec3 screen) const;  // screen.z: distance from the camera
    Vec3 worldToScreenPoint(Vec3 world) const;
    Ray screenPointToRay(Vec2 screen) const;
};

// The scene's main camera: the first enabled camera on an active object tagged "MainCamera",
// else the first enabled camera on an active object, else nullptr.
Camera* mainCamera(const World& world);

}  // namespace eng
