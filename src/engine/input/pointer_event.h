// What a pointer event tells its receiver: which pointer, where it is, where it was pressed,
// how far it moved since its last event, and which object it pressed.
//
// Screen positions are pixels with (0, 0) at the bottom left of the screen, as the game code
// expects (the front-end flips the window's top-left coordinates before handing them in).
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class GameObject;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// Pointer ids: the mouse buttons are -1 (left), -2 (right), -3 (middle); a finger is its
// small touch index (0, 1, 2 ...), the lowest one free when it touched down.
constexpr int kMousePointerId = -1;
constexpr int mousePointerId(PointerButton b) {
    return -1 - static_cast<int>(b);
}

struct PointerEventData {
    int pointerId = kMousePointerId;
    Vec2 position;                 // screen pixels, now
    Vec2 pressPosition;            // screen pixels, where the press began
    Vec2 delta;                    // screen pixels moved since this pointer's last event
    Ref<GameObject> pointerPress;  // the object that received the press (may be empty)
    Ref<GameObject> pointerDrag;   // the object that receives the drag (may be empty)
    Ref<GameObject> hitObject;     // what lies under the pointer now (UI or trigger area)
    PointerButton button = PointerButton::Left;
    bool dragging = false;
    bool eligibleForClick = false;
};

// Which pointer events a component wants, for components that want only some of them (a
// button takes press and click but lets a drag go to the scroll list around it). A component
// that only answers handlesPointer() with true takes them all.
enum PointerEventKinds : unsigned {
    kPointerPressEvents = 1u,  // OnPointerDown, OnPointerUp
    kPointerClickEvents = 2u,  // OnPointerClick
    kPointerDragEvents = 4u,   // OnBeginDrag, OnDrag, OnEndDrag
    kAllPointerEvents = 7u,
};

class PointerReceiver {
  public:
    virtual ~PointerReceiver() = default;
    virtual unsigned pointerEvents() const = 0;
};

}  // namespace eng
