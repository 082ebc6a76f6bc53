// A canvas: the root of a UI tree, or a drawing-order override inside one.
//
// The drawing order is the hierarchy order, changed by a canvas with overrideSorting:
// its subtree is drawn by (sorting layer, sorting order) among the other sorted groups.
// Sorting layers, bottom to top: "Default", "Customer", "UI", "Drag" ("Drag" lies above
// all layers of the customer and the tool table).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Index of a sorting layer by name (unknown names sort as "Default").
int sortingLayerIndex(const std::string& name);

class Canvas : public Component {
public:
    ENG_COMPONENT(Canvas)
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Ref<Camera> worldCamera;          // for ScreenSpaceCamera and WorldSpace
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;  // scaler: 0 width, 1 height
    float planeDistance = 100.0f;
    bool overrideSorting = false;     // for a nested canvas: sort this subtree on its own
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    // Scale from reference pixels to screen pixels for the current screen size.
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float f) { scaleFactor_ = f; }
    bool isRootCanvas() const;
    // The root canvas this one belongs to (itself when it is a root).
    const Canvas* rootCanvas() const;

private:
    float scaleFactor_ = 1.0f;
};

}  // namespace eng
