// A button: fires onClick when a press that began on it is released over it, while it is
// interactable (its own flag and every canvas group above it).
#pragma once

#include "engine/input/pointer_event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Button : public Selectable, public PointerReceiver {
  public:
    ENG_COMPONENT(Button)
    UiEvent<> onClick;

    bool handlesPointer() const override { return true; }
    unsigned pointerEvents() const override { return kPointerPressEvents | kPointerClickEvents; }
    void OnPointerClick(const PointerEventData& e) override;
    // Whether a press is on it now (for a pressed look).
    bool isPressed() const { return pressed_; }
    void OnPointerDown(const PointerEventData&) override { pressed_ = IsInteractable(); }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

}  // namespace eng
