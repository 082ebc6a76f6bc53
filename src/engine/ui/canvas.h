// A canvas: the root of a UI tree, or a drawing-order override inside one.
//
// The drawing order is the hierarchy order, changed by a canvas with overrideSorting:
// its subtree is drawn by (sorting layer, sorting order) among the other sorted groups.
// Sorting layers, bottom to top: "Default", "Customer", "UI", "Drag" ("Drag" lies above
// all layers of the customer and the tool table).
//
// A root canvas is laid out for the screen (updateLayout, or layoutCanvases for all of them;
// the input system does it at the start of each frame): its scale factor comes from the
// reference resolution against the screen size, matched between width and height, and its
// rectangle covers the screen. In overlay mode world space is screen pixels; in camera mode
// the canvas lies planeDistance in front of its camera and fills the camera's view, so with
// the level camera (half-height 5.4) one world unit is 100 reference pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Camera;
class World;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Index of a sorting layer by name (unknown names sort as "Default").
int sortingLayerIndex(const std::string& name);

class Canvas : public Component {
  public:
    ENG_COMPONENT(Canvas)
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Ref<Camera> worldCamera;  // for ScreenSpaceCamera and WorldSpace
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // scaler: 0 width, 1 height
    float planeDistance = 100.0f;
    bool overrideSorting = false;  // for a nested canvas: sort this subtree on its own
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    // Scale from reference pixels to screen pixels for the current screen size (a nested
    // canvas reports its root's).
    float scaleFactor() const;
    bool isRootCanvas() const;
    // The root canvas this one belongs to (itself when it is a root).
    const Canvas* rootCanvas() const;

    // The scaler's factor: 2 ^ lerp(log2(screen.x / ref.x), log2(screen.y / ref.y), match).
    static float scaleFactorFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);
    // Lays out a root canvas for this screen size (pixels): the scale factor, and in overlay
    // and camera modes the root's rectangle and placement. World-space canvases keep their
    // authored placement and a scale factor of 1. Nested canvases are left alone.
    void updateLayout(Vec2 screenSize);
    // The camera through which screen points reach this canvas; nullptr for an overlay (and
    // for a camera-mode canvas without a camera, which behaves as an overlay).
    const Camera* eventCamera() const;

  private:
    float scaleFactor_ = 1.0f;
};

// Appends the root canvases of the world (found on root objects and their subtrees down to
// the first canvas) and the cameras met on the way.
void collectRootCanvases(const World& world, std::vector<Canvas*>& canvases,
                         std::vector<Camera*>& cameras);
// Lays out every root canvas of the world (root objects and their subtrees down to the first
// canvas) and gives every camera found there the screen size.
void layoutCanvases(World& world, Vec2 screenSize);

}  // namespace eng
