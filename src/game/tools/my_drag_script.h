// The drag component of every tool: the tool's picture follows the finger, shows and hides
// its hints, pulses while it waits to be picked up, mirrors itself across `flip_area`, draws
// in front while held, goes back where it was picked up, and flies to its rest placement
// when the treatment is done with it (Drag_off(false)).
//
// Managers make a tool active by setting `Animbool` and then enabling this component; it
// reacts to pointer events only while enabled.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_event.h"

namespace eng {
class Canvas;
class CanvasGroup;
class ParticleSystem;
class Transform;
}  // namespace eng

namespace game {

class ScratchCard;
class ScratchDemoUI;

enum class Indicator : std::int32_t { No = 0, Yes = 1 };
enum class GrabPoint : std::int32_t { AnyWhere = 0, Pivot = 1 };
enum class OnUpPosition : std::int32_t { CurrentPosition = 0, StartPosition = 1 };
enum class PositionType : std::int32_t { Position = 0, LocalPosition = 1 };
enum class Movement : std::int32_t { Smooth = 0, Fast = 1 };

class MyDragScript : public eng::Component {
  public:
    ENG_COMPONENT(MyDragScript)

    // --- authored with the scene (see the field notes in the order of declaration)
    Indicator Indicate = Indicator::No;       // Yes: hints switch on press and release
    eng::Ref<ScratchDemoUI> _Scratch;         // set by the scratch watcher when it starts
    eng::Ref<ScratchCard> _scratch_Card;      // receives the scratching point during drags
    eng::Ref<eng::GameObject> IndicatorImg;   // hint while waiting
    eng::Ref<eng::GameObject> IndicatorImg2;  // hint while held
    eng::Ref<eng::GameObject> shadowImg;
    GrabPoint GrabArea = GrabPoint::AnyWhere;
    Movement MovetoStart = Movement::Smooth;
    OnUpPosition Position = OnUpPosition::CurrentPosition;
    PositionType Type = PositionType::Position;
    eng::Ref<eng::Canvas> canvas;            // required
    eng::Transform* RT = nullptr;            // own rectangle, looked up when enabled
    eng::Ref<eng::CanvasGroup> canvasgroup;  // own canvas group, looked up when enabled
    eng::Ref<eng::GameObject> OutPos;        // rest placement for the send-away
    eng::Ref<eng::ParticleSystem> Particle;  // its local rotation follows the flip
    eng::Ref<eng::GameObject> show_Image;    // shown instead of the tool's picture (isImageOn)
    eng::Ref<eng::GameObject> show_Image2;
    eng::Ref<eng::GameObject> point1;  // scratching point while mirrored
    eng::Ref<eng::GameObject> point2;  // scratching point while not mirrored
    bool isScratch = true;
    bool isFront = true;
    bool PMP4 = false;  // keep the drawing-order override after release and disable
    bool isImageOn = false;
    bool isCollider = false;  // polygon area on only while held
    bool isShadow = true;
    bool CanRotate = true;
    bool can_flip = false;
    bool Animbool = false;  // pulse while waiting
    float scale = 0;
    float scale_time = 0;
    float org_scale_X = 0, org_scale_Y = 0;
    bool firstdown = false;  // start pose recorded since last enabled
    bool offDraf = false;    // a send-away is under way
    float flip_area = 0;     // world x beyond which the tool is mirrored
    eng::Vec3 LocalPosition{};
    eng::Vec3 FlipPartLeft{};   // degrees, particle rotation while mirrored
    eng::Vec3 FlipPartRight{};  // degrees, while not mirrored
    eng::Vec3 StartPosition{};
    eng::Quat StartRotation{0, 0, 0, 0};
    eng::UiEvent<> PointerDown;
    eng::UiEvent<> PointerUp;

    // With false: sends the tool away (to OutPos in 0.6 s, then disables itself); with true:
    // nothing.
    void Drag_off(bool val);
    // Starts the waiting pulse when Animbool is set.
    void Anim();

    // Whether the tool carries its own drawing-order override now.
    bool hasDrawOverride() const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    bool handlesPointer() const override { return true; }
    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    void OnBeginDrag(const eng::PointerEventData& e) override;
    void OnDrag(const eng::PointerEventData& e) override;
    void OnEndDrag(const eng::PointerEventData& e) override;
    void check(eng::SceneCheck& check) const override;

  private:
    void startPulse(float delay);
    // Switches the scratching input of the watcher's surface (InputEnabled of its Card).
    void setScratchInput(bool on);
    void setCollider(bool on);
    void setBlocksRaycasts(bool on);
    void removeDrawOverride();
    // Sets the mirrored or plain scale from the current x scale's magnitude.
    void applyFlip(bool mirrored);

    eng::TweenHandle pulse_;
};

}  // namespace game
