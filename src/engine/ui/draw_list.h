// The drawing order: every graphic on an active object, back to front.
//
// Hierarchy order (a parent before its children, children in order), changed by canvases:
// each root canvas and each nested canvas with overrideSorting makes a group of its own,
// and groups are ordered by (sorting layer, sorting order), ties by hierarchy order.
// Graphics outside any canvas belong to a group of layer "Default", order 0. Groups drawn
// by a screen-space overlay canvas come after all others (an overlay lies on top).
// The renderer draws this list; pointer input hit-tests it from the end (topmost first).
#pragma once

#include <vector>

namespace eng {

class World;
class Graphic;
class Canvas;

struct DrawItem {
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas it is drawn by (nullptr: none)
    float groupAlpha = 1.0f;         // product of the canvas groups above it
    bool hitsAllowed = true;         // no canvas group above it turns hit blocking off
    int layer = 0;                   // sorting layer index of its group
    int order = 0;                   // sorting order of its group
};

// Fills `out` (cleared first; its capacity is reused) with the current drawing order.
void buildDrawList(const World& world, std::vector<DrawItem>& out);

}  // namespace eng
