// A scroll list: dragging inside it moves its content object along the allowed axes. With
// Clamped movement the content never leaves the viewport (content smaller than the viewport
// stays at its start). The viewport is the scroll list's own rectangle unless set.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/ui_event.h"

namespace eng {

class GameObject;

enum class ScrollMovement { Unrestricted, Clamped };

class ScrollRect : public Component, public PointerReceiver {
  public:
    ENG_COMPONENT(ScrollRect)
    Ref<GameObject> content;
    Ref<GameObject> viewport;  // optional
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Clamped;
    UiEvent<Vec2> onValueChanged;  // normalized position, after each move

    // 0: content at its left (bottom) limit, 1: at its right (top) limit; 0 when the content
    // does not exceed the viewport on that axis.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);

    bool handlesPointer() const override { return true; }
    unsigned pointerEvents() const override { return kPointerDragEvents; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override { dragging_ = false; }
    void OnDisable() override { dragging_ = false; }
    void check(SceneCheck& check) const override;

  private:
    struct Bounds {
        Vec2 min, max;
    };
    const GameObject& view() const;
    Bounds viewBounds() const;
    Bounds contentBounds() const;  // in the viewport's local space
    bool pointerLocal(const PointerEventData& e, Vec2& local) const;
    void moveContent(Vec2 viewportDelta);
    Vec2 clampDelta(Vec2 delta) const;

    bool dragging_ = false;
    Vec2 pointerStart_;
    Vec2 contentStart_;  // content's anchored position at the drag's begin
};

}  // namespace eng
