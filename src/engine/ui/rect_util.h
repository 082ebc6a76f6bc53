// Screen points and UI rectangles.
//
// Screen points are pixels with (0, 0) at the bottom left. A rectangle's local space has its
// pivot at (0, 0) and is in reference pixels for objects under a canvas. `cam` is the camera
// through which the screen sees the rectangle (Canvas::eventCamera()); nullptr means an
// overlay canvas, whose world space is screen pixels.
#pragma once

#include <array>

#include "engine/core/math.h"

namespace eng {

class Camera;
class Canvas;
class GameObject;
class Transform;

// The world point under a screen point on the rectangle's plane (z = the rectangle's world z).
// False when the camera's ray through the point misses that plane.
bool screenPointToWorldPointInRectangle(const Transform& rect, Vec2 screen, const Camera* cam,
                                        Vec3& world);
// The same point in the rectangle's local space.
bool screenPointToLocalPointInRectangle(const Transform& rect, Vec2 screen, const Camera* cam,
                                        Vec2& local);
// Whether a local point lies inside the rectangle (edges included).
bool rectContainsLocalPoint(const Transform& rect, Vec2 local);
// Whether the screen point falls inside the rectangle as the screen sees it.
bool rectangleContainsScreenPoint(const Transform& rect, Vec2 screen, const Camera* cam);
// The rectangle's corners in world space: bottom left, top left, top right, bottom right.
std::array<Vec3, 4> worldCorners(const Transform& rect);
// Where a world point appears on the screen.
Vec2 worldToScreenPoint(const Camera* cam, Vec3 world);
// The root canvas an object is drawn by (nearest canvas up the chain, then its root), or
// nullptr for an object outside any canvas.
const Canvas* rootCanvasOf(const GameObject& object);
// The event camera for an object under a canvas (nullptr: overlay or no canvas).
const Camera* eventCameraOf(const GameObject& object);
// Where an object appears on the screen: the centre of its rectangle (of its position when
// it has none), seen through its canvas, or through the main camera outside any canvas.
// Canvases must have been laid out (after a frame, or InputSystem::layout()).
Vec2 screenPointOf(const GameObject& object);

}  // namespace eng
