/*
 * Turns raw mouse and touch events into state that game code can poll and into pointer callbacks
 * on objects. Events wait in a queue until step, which lays out the canvases, ages the button and
 * touch state of the last frame, and then handles the events in arrival order. Each event first
 * updates the polled state and then goes to press, move or release, which track one Pointer per
 * button or finger and send the callbacks. Touches are copied at the end of the step, so getTouch
 * reads the same list until the next one.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_util.h"

namespace eng {
namespace {

// A PointerReceiver names its event kinds as bits, and one shared bit is enough. Other components
// give one answer for every kind, so they can be both press and drag target.
bool wants(const Component& c, unsigned kinds) {
    if (const auto* r = dynamic_cast<const PointerReceiver*>(&c))
        return (r->pointerEvents() & kinds) != 0;
    return c.handlesPointer();
}

// The hit object or its nearest ancestor with an enabled component that takes these events.
GameObject* findReceiver(GameObject* hit, unsigned kinds) {
    for (GameObject* o = hit; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && !c->isDestroyed() && wants(*c, kinds)) return o;
    return nullptr;
}

int buttonIndex(PointerButton b) {
    return static_cast<int>(b);
}

}  // namespace

// Every active component on the target gets the call, not just the one that made findReceiver pick
// the object. Activity is tested just before each call, so a component disabled by an earlier
// handler is passed over.
void sendPointerEvent(GameObject& target, void (Component::*hook)(const PointerEventData&),
                      const PointerEventData& data) {
    // By index: a handler may add components to the object.
    for (std::size_t i = 0; i < target.components().size(); ++i) {
        Component* c = target.components()[i].get();
        if (c->isActiveAndEnabled() && !c->isDestroyed()) (c->*hook)(data);
    }
}

InputSystem::InputSystem(World& world) : world_(&world) {
    queue_.reserve(16);
    handling_.reserve(16);
    pointers_.reserve(8);
    touchSlots_.reserve(10);
    touches_.reserve(10);
}

void InputSystem::push(const RawPointerEvent& e) {
    queue_.push_back(e);
}

// An override wins, then the platform's size if both sides are positive, then 1920 by 1080 when
// neither is there.
Vec2 InputSystem::screenSize() const {
    if (hasScreenOverride_) return screenOverride_;
    if (const auto* platform = world_->findSystem<PlatformServices>()) {
        const ScreenSize s = platform->screenSize();
        if (s.width > 0 && s.height > 0)
            return {static_cast<float>(s.width), static_cast<float>(s.height)};
    }
    return {1920, 1080};
}

void InputSystem::layout() {
    const Vec2 screen = screenSize();
    // Mixes the number of roots with their ids in order, so adding, removing or reordering roots
    // triggers a new canvas search. A single root with id 5 gives 1 * 1000003 ^ 5 = 1000006.
    // Changes below a root do not show here; for those relayout_ has to be set.
    std::uint64_t signature = world_->roots().size();
    for (const GameObject* r : world_->roots()) signature = signature * 1000003u ^ r->id();
    if (relayout_ || signature != rootsSignature_ || screen != laidOutFor_) {
        relayout_ = false;
        rootsSignature_ = signature;
        laidOutFor_ = screen;
        foundCanvases_.clear();
        foundCameras_.clear();
        collectRootCanvases(*world_, foundCanvases_, foundCameras_);
        for (Camera* cam : foundCameras_) cam->screenSize = screen;
        rootCanvases_.clear();
        for (Canvas* c : foundCanvases_) rootCanvases_.emplace_back(c);
    }
    // Layout runs every frame, even when the canvas list is kept. The camera's size is set again
    // first because a canvas may have been given another camera since the search.
    for (const Ref<Canvas>& ref : rootCanvases_) {
        Canvas* c = ref.get();
        if (!c) continue;
        if (Camera* cam = c->worldCamera.get()) cam->screenSize = screen;
        c->updateLayout(screen);
    }
}

void InputSystem::step(World&) {
    layout();
    beginFrame();
    // Handlers may push events while this loop runs. The swap sends those to the other vector, so
    // they wait for the next step and cannot upset the iteration.
    std::swap(queue_, handling_);
    for (const RawPointerEvent& e : handling_) handle(e);
    handling_.clear();
    touches_.clear();
    for (TouchSlot& s : touchSlots_) {
        // Movement since the start of this frame, summed over all its move events. For a new touch
        // it is measured from where the touch began.
        s.touch.deltaPosition = s.touch.position - s.lastFramePosition;
        touches_.push_back(s.touch);
    }
}

void InputSystem::beginFrame() {
    // Down and up flags last one frame. A click that starts and ends within frame 10 reads as down
    // and held in frame 10, then as up and not held in frame 11, through upPending_.
    for (int b = 0; b < 3; ++b) {
        downThisFrame_[b] = false;
        upThisFrame_[b] = false;
        if (upPending_[b]) {
            upPending_[b] = false;
            held_[b] = false;
            upThisFrame_[b] = true;
        }
    }
    // Must come before the loop below: it drops touches whose end was already shown for a frame,
    // while the loop marks new ends that still have to be seen.
    std::erase_if(touchSlots_, [](const TouchSlot& s) {
        return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
    });
    for (TouchSlot& s : touchSlots_) {
        s.lastFramePosition = s.touch.position;
        if (s.endPending) {
            s.endPending = false;
            s.touch.phase = s.cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
        } else {
            // A move event later in this step turns this into Moved.
            s.touch.phase = TouchPhase::Stationary;
        }
    }
}

InputSystem::TouchSlot* InputSystem::findTouch(std::int64_t finger) {
    // Ended touches stay in the list for a while with `down` false, so a finger number that comes
    // back is treated as a new touch.
    for (TouchSlot& s : touchSlots_)
        if (s.down && s.finger == finger) return &s;
    return nullptr;
}

int InputSystem::lowestFreeTouchIndex() const {
    // Finds the first gap: indices 0 and 2 in use give 1, and 0 and 1 give 2. A touch that has
    // ended keeps its index until its slot is erased.
    int index = 0;
    for (const TouchSlot& s : touchSlots_) {  // kept in order of index
        if (s.touch.fingerId != index) break;
        ++index;
    }
    return index;
}

void InputSystem::handle(const RawPointerEvent& e) {
    const int b = buttonIndex(e.button);
    switch (e.kind) {
        case RawPointerKind::MouseDown:
            mousePosition_ = e.position;
            if (b < 0 || b > 2 || (held_[b] && !upThisFrame_[b])) return;
            held_[b] = true;
            downThisFrame_[b] = true;
            upThisFrame_[b] = false;
            press(mousePointerId(e.button), e.button, e.position);
            return;
        case RawPointerKind::MouseMove:
            mousePosition_ = e.position;
            // Buttons 0, 1 and 2 move pointers -1, -2 and -3, which cannot clash with touch
            // indices, as those start at 0. A button whose release is waiting is left out because
            // its pointer has already been released.
            for (int i = 0; i < 3; ++i)
                if (held_[i] && !upPending_[i]) move(-1 - i, e.position);
            return;
        case RawPointerKind::MouseUp:
            mousePosition_ = e.position;
            if (b < 0 || b > 2 || !held_[b] || upPending_[b]) return;
            if (downThisFrame_[b]) {
                upPending_[b] = true;  // seen as released next frame, after the press
            } else {
                held_[b] = false;
                upThisFrame_[b] = true;
            }
            // The callbacks go out at once, even when the polled release is held back to the next
            // frame.
            release(mousePointerId(e.button), e.position, false);
            return;
        case RawPointerKind::TouchBegan: {
            if (findTouch(e.finger)) {
                world_->log().write("Input: touch " + std::to_string(e.finger) +
                                    " began twice; the second begin is ignored");
                return;
            }
            TouchSlot slot;
            slot.finger = e.finger;
            slot.down = true;
            slot.touch.fingerId = lowestFreeTouchIndex();
            slot.touch.position = e.position;
            slot.touch.phase = TouchPhase::Began;
            slot.lastFramePosition = e.position;
            const int index = slot.touch.fingerId;
            // Inserts before the first larger index, which keeps the order lowestFreeTouchIndex
            // relies on: a new 1 goes between 0 and 2.
            auto at = std::find_if(touchSlots_.begin(), touchSlots_.end(),
                                   [&](const TouchSlot& s) { return s.touch.fingerId > index; });
            touchSlots_.insert(at, slot);
            press(index, PointerButton::Left, e.position);
            return;
        }
        case RawPointerKind::TouchMoved: {
            TouchSlot* s = findTouch(e.finger);
            if (!s) return;
            s->touch.position = e.position;
            // A touch that began this frame keeps Began, so that pollers do not miss its start.
            if (s->touch.phase != TouchPhase::Began) s->touch.phase = TouchPhase::Moved;
            move(s->touch.fingerId, e.position);
            return;
        }
        case RawPointerKind::TouchEnded:
        case RawPointerKind::TouchCancelled: {
            TouchSlot* s = findTouch(e.finger);
            if (!s) return;
            const bool cancelled = e.kind == RawPointerKind::TouchCancelled;
            const int index = s->touch.fingerId;
            // From here findTouch no longer finds this slot, so the same finger can begin again
            // even before the slot is erased.
            s->down = false;
            s->touch.position = e.position;
            if (s->touch.phase == TouchPhase::Began) {
                s->endPending = true;  // seen as ended next frame, after the begin
                s->cancelled = cancelled;
            } else {
                s->touch.phase = cancelled ? TouchPhase::Canceled : TouchPhase::Ended;
            }
            release(index, e.position, cancelled);
            return;
        }
    }
}

// Walks the draw list from its end, so the graphic drawn last, on top, wins. Any graphic that
// catches the point hides the trigger areas behind it, whether or not it has a receiver. The list
// is built anew on each call, so changes made by earlier handlers count.
GameObject* InputSystem::hitTest(Vec2 screen) {
    buildDrawList(*world_, drawList_);
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
        if (!it->hitsAllowed || !it->canvas || !it->graphic->catchesHits()) continue;
        const Transform& rect = it->graphic->transform();
        if (rectangleContainsScreenPoint(rect, screen, it->canvas->eventCamera()))
            return &it->graphic->gameObject();
    }
    return worldHitTest_ ? worldHitTest_(screen) : nullptr;
}

// Slots are reused by id and not removed, so an inactive one may still hold old positions. Adding
// a new id can move the vector, which ends the life of references returned earlier.
InputSystem::Pointer& InputSystem::pointerSlot(int pointerId) {
    for (Pointer& p : pointers_)
        if (p.data.pointerId == pointerId) return p;
    pointers_.push_back(Pointer{});
    pointers_.back().data.pointerId = pointerId;
    return pointers_.back();
}

const PointerEventData* InputSystem::pointer(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.data.pointerId == pointerId && p.active) return &p.data;
    return nullptr;
}

void InputSystem::press(int pointerId, PointerButton button, Vec2 p) {
    GameObject* hit = hitTest(p);
    // Press and drag targets are looked up separately from the same hit, so a button inside a
    // scroll list can take the press while the list takes the drag. Either may be null, and the
    // pointer still becomes active.
    GameObject* pressTarget = findReceiver(hit, kPointerPressEvents | kPointerClickEvents);
    GameObject* dragTarget = findReceiver(hit, kPointerDragEvents);
    Pointer& ptr = pointerSlot(pointerId);
    if (ptr.active) return;
    PointerEventData& d = ptr.data;
    d.position = p;
    d.pressPosition = p;
    d.delta = {};
    d.button = button;
    d.dragging = false;
    d.eligibleForClick = true;
    d.hitObject = hit;
    d.pointerPress = pressTarget;
    d.pointerDrag = dragTarget;
    ptr.active = true;
    if (pressTarget) sendPointerEvent(*pressTarget, &Component::OnPointerDown, d);
}

void InputSystem::move(int pointerId, Vec2 p) {
    Pointer& ptr = pointerSlot(pointerId);
    if (!ptr.active) return;
    PointerEventData& d = ptr.data;
    // The step is measured from the last position, but the drag threshold below from the press
    // point, so many small steps add up to a drag.
    d.delta = p - d.position;
    d.position = p;
    if (d.delta == Vec2{}) return;
    GameObject* drag = d.pointerDrag.get();
    if (!d.dragging && drag) {
        const Vec2 off = p - d.pressPosition;
        // Compares squares to avoid a root: an offset of (3, 4) counts as 25, enough for a
        // threshold of 5 or less.
        if (off.x * off.x + off.y * off.y >= kDragThreshold * kDragThreshold) {
            d.dragging = true;
            sendPointerEvent(*drag, &Component::OnBeginDrag, d);
        }
    }
    if (!d.dragging) return;
    // When one object takes both press and drag, the press stays, and letting go over that object
    // still clicks after the drag.
    if (GameObject* press = d.pointerPress.get(); press && press != drag) {
        // The drag goes to another object (a scroll list around a button): the press ends
        // here and can no longer click.
        d.eligibleForClick = false;
        // Cleared before the callback, so release does not send OnPointerUp a second time.
        d.pointerPress = nullptr;
        sendPointerEvent(*press, &Component::OnPointerUp, d);
    }
    if (GameObject* target = d.pointerDrag.get()) sendPointerEvent(*target, &Component::OnDrag, d);
}

// Sends a last move if the position changed, then OnPointerUp, OnPointerClick and OnEndDrag in
// that order. A cancelled touch still gets its up and end of drag, so handlers can undo their
// pressed state, but it does not click.
void InputSystem::release(int pointerId, Vec2 p, bool cancelled) {
    Pointer& ptr = pointerSlot(pointerId);
    if (!ptr.active) return;
    if (p != ptr.data.position) move(pointerId, p);
    PointerEventData& d = ptr.data;
    d.delta = {};
    if (GameObject* press = d.pointerPress.get())
        sendPointerEvent(*press, &Component::OnPointerUp, d);
    if (!cancelled && d.eligibleForClick) {
        // The point is tested again after OnPointerUp, and the click needs the same receiver as
        // the press. Letting go over a child of the button counts, since the search climbs to the
        // button.
        GameObject* over = findReceiver(hitTest(p), kPointerPressEvents | kPointerClickEvents);
        GameObject* press = d.pointerPress.get();
        if (press && over == press) sendPointerEvent(*press, &Component::OnPointerClick, d);
    }
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.get())
            sendPointerEvent(*drag, &Component::OnEndDrag, d);
    // Reset last, because the callbacks above read these fields through `d`.
    ptr.active = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
}

bool InputSystem::getMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && downThisFrame_[button];
}

bool InputSystem::getMouseButton(int button) const {
    return button >= 0 && button < 3 && held_[button];
}

bool InputSystem::getMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && upThisFrame_[button];
}

// `i` is a place in this frame's list, not a finger index: with fingers 0 and 2 present,
// getTouch(1) returns finger 2. A bad index is logged and gives an Ended touch with finger -1 at
// the mouse position.
Touch InputSystem::getTouch(int i) const {
    if (i < 0 || i >= static_cast<int>(touches_.size())) {
        world_->log().write("Input: no touch " + std::to_string(i) + " (there are " +
                            std::to_string(touches_.size()) + ")");
        return Touch{-1, mousePosition_, {}, TouchPhase::Ended};
    }
    return touches_[static_cast<std::size_t>(i)];
}

}  // namespace eng
