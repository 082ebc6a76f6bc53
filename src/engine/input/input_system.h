// Pointer input: raw mouse and touch events in, pointer events and polled state out.
//
// Raw events come from the front-end (the window) or from a ScriptedInput (tests, the bot),
// in screen pixels with (0, 0) at the bottom left. They are queued and handled at the start
// of the next frame, in the Input phase, in the order they came:
//
//  - Pointer events. A press hit-tests the drawing order from the top: the topmost graphic
//    that catches hits, under no canvas group with hit blocking off, whose rectangle (seen
//    through its canvas: overlay or camera) holds the point. When no graphic catches it, the
//    world hit test (trigger areas) is asked. The receiver of the press is that object or its
//    nearest ancestor with an enabled component that handles pointer events; the drag goes to
//    the nearest one that handles drags. A drag begins once the pointer is 10 screen pixels
//    from where it was pressed; from then every move (OnDrag, with the delta since the
//    pointer's last event) and the end go to the same object. Release: OnPointerUp to the
//    pressed object, OnPointerClick when released over it, then OnEndDrag. Each event reaches
//    the components of its object that are enabled at that moment. Each finger is its own
//    pointer; each mouse button too.
//  - Polled state, as of this frame: mouse buttons pressed, held, released this frame, the
//    mouse position; touches with small reusable indexes (the lowest free one) and their
//    phases. A touch that ends is seen as ended for one frame, then its index is free. A
//    press and release (or touch begin and end) within one frame are seen over two frames,
//    so no poller misses the press.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/draw_list.h"

namespace eng {

class GameObject;
class Component;
class Canvas;
class Camera;

enum class RawPointerKind : std::uint8_t {
    MouseDown,
    MouseMove,
    MouseUp,
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCancelled,
};

struct RawPointerEvent {
    RawPointerKind kind = RawPointerKind::MouseMove;
    std::int64_t finger = 0;  // the platform's id of a touch (any number, stable while down)
    Vec2 position;            // screen pixels, bottom-left origin
    PointerButton button = PointerButton::Left;
};

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;  // small reusable index
    Vec2 position;
    Vec2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class InputSystem : public System {
  public:
    static constexpr float kDragThreshold = 10.0f;  // screen pixels

    explicit InputSystem(World& world);
    FramePhase phase() const override { return FramePhase::Input; }
    bool runsWhileHeld() const override { return true; }
    void step(World& world) override;

    // --- raw events in (handled in the next Input phase)
    void push(const RawPointerEvent& e);
    void mouseDown(Vec2 p, PointerButton b = PointerButton::Left) {
        push({RawPointerKind::MouseDown, 0, p, b});
    }
    void mouseMove(Vec2 p) { push({RawPointerKind::MouseMove, 0, p, PointerButton::Left}); }
    void mouseUp(Vec2 p, PointerButton b = PointerButton::Left) {
        push({RawPointerKind::MouseUp, 0, p, b});
    }
    void touchBegan(std::int64_t finger, Vec2 p) { push({RawPointerKind::TouchBegan, finger, p}); }
    void touchMoved(std::int64_t finger, Vec2 p) { push({RawPointerKind::TouchMoved, finger, p}); }
    void touchEnded(std::int64_t finger, Vec2 p) { push({RawPointerKind::TouchEnded, finger, p}); }
    void touchCancelled(std::int64_t finger, Vec2 p) {
        push({RawPointerKind::TouchCancelled, finger, p});
    }
    // The raw events waiting for the next Input phase, in order.
    const std::vector<RawPointerEvent>& queued() const { return queue_; }

    // The screen size in pixels: the platform's (PlatformServices, when the world has it),
    // unless set here; 1920x1080 without either. Root canvases and their cameras are laid
    // out for it at the start of each Input phase; the root canvases are looked for again
    // when the scene's root objects change, the screen size changes, or after relayout()
    // (a canvas added to an existing root object).
    void setScreenSize(Vec2 size) {
        screenOverride_ = size;
        hasScreenOverride_ = true;
    }
    Vec2 screenSize() const;
    void relayout() { relayout_ = true; }
    // Lays the canvases out now (the Input phase does it at the start of every frame).
    void layout();

    // Asked for the object under a screen point when no UI graphic catches a press (trigger
    // areas in the canvas's world). May return nullptr.
    void setWorldHitTest(std::function<GameObject*(Vec2 screen)> hitTest) {
        worldHitTest_ = std::move(hitTest);
    }
    // What a press at this point would hit (topmost UI graphic, else the world hit test).
    GameObject* hitTest(Vec2 screen);

    // --- polled state, as of the current frame
    bool getMouseButtonDown(int button = 0) const;
    bool getMouseButton(int button = 0) const;
    bool getMouseButtonUp(int button = 0) const;
    Vec2 mousePosition() const { return mousePosition_; }
    bool touchSupported() const { return true; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touch i of this frame, in order of index; past the end: a line in the log and an
    // ended touch with index -1.
    Touch getTouch(int i) const;

    // --- pointers being held (for tests and debugging)
    const PointerEventData* pointer(int pointerId) const;

  private:
    struct Pointer {
        PointerEventData data;
        bool active = false;
    };
    struct TouchSlot {
        std::int64_t finger = 0;
        Touch touch;
        Vec2 lastFramePosition;
        bool down = false;        // the platform's touch is down
        bool endPending = false;  // ended or cancelled within the frame it began
        bool cancelled = false;
    };

    void beginFrame();
    void handle(const RawPointerEvent& e);
    void press(int pointerId, PointerButton button, Vec2 p);
    void move(int pointerId, Vec2 p);
    void release(int pointerId, Vec2 p, bool cancelled);
    Pointer& pointerSlot(int pointerId);
    TouchSlot* findTouch(std::int64_t finger);
    int lowestFreeTouchIndex() const;

    World* world_;
    Vec2 screenOverride_{};
    bool hasScreenOverride_ = false;
    Vec2 laidOutFor_{};
    std::uint64_t rootsSignature_ = 0;
    bool relayout_ = true;
    std::vector<Ref<Canvas>> rootCanvases_;
    std::vector<Canvas*> foundCanvases_;
    std::vector<Camera*> foundCameras_;
    std::function<GameObject*(Vec2)> worldHitTest_;
    std::vector<RawPointerEvent> queue_, handling_;
    std::vector<DrawItem> drawList_;
    std::vector<Pointer> pointers_;  // mouse buttons and fingers that have been seen

    // mouse state
    Vec2 mousePosition_;
    std::array<bool, 3> held_{}, downThisFrame_{}, upThisFrame_{}, upPending_{};
    std::vector<TouchSlot> touchSlots_;  // in order of index
    std::vector<Touch> touches_;         // this frame's view
};

// Sends one pointer event to every component of `target` enabled at this moment.
void sendPointerEvent(GameObject& target, void (Component::*hook)(const PointerEventData&),
                      const PointerEventData& data);

}  // namespace eng
