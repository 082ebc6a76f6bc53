// A slider: a value between minValue and maxValue set by pressing or dragging along its
// rectangle (or along handleArea when set). Value changes call onValueChanged; the fill and
// handle rectangles, when set, follow the value through their anchors.
#pragma once

#include "engine/core/ref.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class GameObject;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public PointerReceiver {
  public:
    ENG_COMPONENT(Slider)
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<GameObject> fillRect;    // optional: stretched from the start to the value
    Ref<GameObject> handleRect;  // optional: placed at the value
    Ref<GameObject> handleArea;  // optional: the rectangle the pointer moves along
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers); calls onValueChanged when the value changes.
    void setValue(float v) { set(v, true); }
    // The same without calling onValueChanged (for loading saved settings).
    void SetValueWithoutNotify(float v) { set(v, false); }
    float normalizedValue() const;
    void setNormalizedValue(float t);

    bool handlesPointer() const override { return true; }
    unsigned pointerEvents() const override { return kPointerPressEvents | kPointerDragEvents; }
    void OnPointerDown(const PointerEventData& e) override { follow(e); }
    void OnDrag(const PointerEventData& e) override { follow(e); }
    void OnEnable() override { updateVisuals(); }

  private:
    void set(float v, bool notify);
    void follow(const PointerEventData& e);
    void updateVisuals();
    bool vertical() const {
        return direction == SliderDirection::BottomToTop ||
               direction == SliderDirection::TopToBottom;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft ||
               direction == SliderDirection::TopToBottom;
    }

    float value_ = 0.0f;
};

}  // namespace eng
