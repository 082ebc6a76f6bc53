/*
 * Drives a tool through enabling, press, drag and release until a send-away ends the cycle.
 * Enabling clears the flags and starts the waiting pulse; the first press records the home pose
 * that a release goes back to, and drags add the pointer's movement to the anchored position.
 * Drag_off sets offDraf, which makes OnPointerUp leave the flying tool alone until the component
 * is enabled again. Pulse, return and send-away are tweens on the same object and OnDisable stops
 * them together, so a tween that must outlast the disable has to start after it.
 */
#include "game/tools/my_drag_script.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/pointer_event.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_util.h"
#include "game/scratch/scratch_card.h"
#include "game/scratch/scratch_demo_ui.h"

namespace game {

namespace {
constexpr float kPressScaleTime = 0.1f;
constexpr float kReturnTime = 0.1f;
constexpr float kSendAwayTime = 0.6f;
constexpr float kSendAwayTurnTime = 0.2f;
constexpr float kPulseDelay = 1.0f;
constexpr float kPulseDelayAfterRelease = 0.5f;
constexpr int kDragSortingOrder = 20;

void setActive(const eng::Ref<eng::GameObject>& o, bool on) {
    if (auto* obj = o.get()) obj->SetActive(on);
}
}  // namespace

void MyDragScript::Anim() {
    if (Animbool) startPulse(kPulseDelay);
}

void MyDragScript::startPulse(float delay) {
    // One pulse at a time: a new one replaces the old, so the press that ends the pulse
    // has exactly one to end.
    pulse_.stop();
    // The handle is kept because the loop has no end of its own: a press, the next startPulse or
    // OnDisable has to stop it.
    pulse_ = eng::tweens(world())
                 .scale(gameObject(), {scale, scale, 0}, scale_time)
                 .setDelay(delay)
                 .setEase(eng::Ease::Linear)
                 .setLoopPingPong(-1);
}

void MyDragScript::setScratchInput(bool on) {
    // A tool without a watcher passes silently, since not every tool scratches; a watcher without
    // a Card is logged.
    auto* watcher = _Scratch.get();
    if (!watcher) return;
    if (auto* card = watcher->Card.get())
        card->InputEnabled = on;
    else
        log().write(gameObject().path() + ": the scratch watcher has no Card");
}

void MyDragScript::OnEnable() {
    RT = &transform();
    canvasgroup = gameObject().get<eng::CanvasGroup>();
    // Clearing firstdown makes the next press record a new home pose, so a tool that was moved
    // while disabled does not return to its old place.
    firstdown = false;
    offDraf = false;
    // A disable in mid-drag can leave raycasts off, because OnEndDrag is then not handled; this
    // restores them. It needs the canvas group looked up above.
    setBlocksRaycasts(true);
    Anim();
}

void MyDragScript::Start() {
    // Repeats the call in OnEnable without doubling the pulse, as startPulse stops the earlier one
    // first.
    Anim();
    setScratchInput(false);
}

void MyDragScript::OnDisable() {
    if (!PMP4) removeDrawOverride();
    // A tool that is no longer in the hand no longer scratches: a release ignored during a
    // send-away would otherwise leave the surface taking any finger.
    setScratchInput(false);
    pulse_ = {};
    eng::tweens(world()).stop(gameObject());
}

void MyDragScript::Drag_off(bool val) {
    if (val) return;
    auto* out = OutPos.get();
    if (!out) {
        setEnabled(false);
        return;
    }
    // Set before the flight starts, so a release during the 0.6 s cannot start a return move
    // against it.
    offDraf = true;
    const eng::Vec3 target = out->transform().position();
    // The rest object may be gone when the flight ends. The position is therefore read now, and
    // the turn falls back to the tool's own rotation, which leaves it as it is.
    const eng::Ref<eng::GameObject> outRef(out);
    eng::tweens(world())
        .move(gameObject(), target, kSendAwayTime)
        .setOnComplete(bind([this, outRef] {
            setEnabled(false);
            // The closing turn starts after the disable, so it runs to its end.
            const float turn = outRef ? outRef->transform().rotationZ() : transform().rotationZ();
            eng::tweens(world()).rotate(gameObject(), turn, kSendAwayTurnTime);
        }));
}

void MyDragScript::OnPointerDown(const eng::PointerEventData& e) {
    if (isCollider) setCollider(true);
    if (isImageOn) {
        if (auto* pic = gameObject().get<eng::Picture>()) pic->setEnabled(false);
        setActive(show_Image2, false);
        if (show_Image)
            show_Image->SetActive(true);
        else
            log().write(gameObject().path() + ": MyDragScript.show_Image is not set");
    }
    // Recorded once per enabling: a second press during the 0.1 s return would otherwise save a
    // point halfway as home. It must also come before CanRotate sets the rotation to 0, or the
    // release would restore the upright pose.
    if (!firstdown) {
        firstdown = true;
        StartRotation = transform().rotation();
        StartPosition = transform().position();
        LocalPosition = transform().localPosition();
    }
    setScratchInput(true);
    PointerDown.Invoke();
    if (Animbool) {
        // Ends the waiting pulse that runs now (and only that, so a send-away or return
        // started within the next 0.1 s is not cut short).
        eng::TweenHandle pulse = pulse_;
        // The lambda holds a copy of the handle, not pulse_ itself. If the player lets go after
        // 0.05 s, startPulse puts a new pulse into pulse_, and at 0.1 s this stops the old one
        // while the new one keeps waiting.
        eng::tweens(world())
            .scale(gameObject(), {org_scale_X, org_scale_Y, 0}, kPressScaleTime)
            .setEase(eng::Ease::Linear)
            .setOnComplete([pulse]() mutable { pulse.stop(); });
    }
    if (CanRotate) transform().setRotationZ(0);
    if (Indicate == Indicator::Yes) {
        setActive(IndicatorImg, false);
        if (isShadow) setActive(shadowImg, false);
        setActive(IndicatorImg2, true);
    }
    // Pivot brings the tool's pivot under the finger by going from screen to canvas to world
    // coordinates, keeping the tool's z. AnyWhere skips this, so the offset between finger and
    // pivot stays for the whole drag.
    if (GrabArea == GrabPoint::Pivot) {
        if (auto* c = canvas.get()) {
            eng::Vec2 local;
            if (eng::screenPointToLocalPointInRectangle(c->transform(), e.position,
                                                        c->eventCamera(), local)) {
                const eng::Vec2 world = c->transform().transformPoint(local);
                transform().setPosition({world.x, world.y, transform().position().z});
            }
        } else {
            log().write(gameObject().path() + ": MyDragScript.canvas is not set");
        }
    }
    if (isFront) {
        auto* c = gameObject().get<eng::Canvas>();
        // Added on the first press that finds none. removeDrawOverride only disables the canvas,
        // so later presses reuse it.
        if (!c) c = &gameObject().add<eng::Canvas>();
        c->overrideSorting = true;
        c->sortingOrder = kDragSortingOrder;
        c->sortingLayerName = "Drag";
        c->setEnabled(true);
    }
}

void MyDragScript::OnBeginDrag(const eng::PointerEventData&) {
    // While dragged, the tool lets pointer raycasts through to the UI beneath it.
    setBlocksRaycasts(false);
}

void MyDragScript::OnEndDrag(const eng::PointerEventData&) {
    setBlocksRaycasts(true);
}

void MyDragScript::OnDrag(const eng::PointerEventData& e) {
    auto* c = canvas.get();
    if (!c) {
        log().write(gameObject().path() + ": MyDragScript.canvas is not set");
        return;
    }
    // The delta is in screen pixels and the anchored position in canvas units: at a scale factor
    // of 2, a 10 pixel move shifts the tool by 5. A factor of 0 skips the move to avoid the
    // division.
    const float factor = c->scaleFactor();
    if (factor != 0)
        transform().setAnchoredPosition(transform().anchoredPosition() + e.delta / factor);
    // Tools that cannot flip stop here, so their drags never change the card's DragPoint.
    if (!can_flip) return;
    const bool mirrored = transform().position().x > flip_area;
    applyFlip(mirrored);
    const eng::Ref<eng::GameObject>& point = mirrored ? point1 : point2;
    if (isScratch) {
        if (auto* card = _scratch_Card.get()) card->DragPoint = point;
    }
}

void MyDragScript::OnPointerUp(const eng::PointerEventData&) {
    // Comes before the offDraf check, so the contact area closes even when the release falls into
    // a send-away. Scratching is then switched off by OnDisable instead.
    if (isCollider) setCollider(false);
    if (offDraf) return;
    if (isImageOn) setActive(show_Image2, false);
    setScratchInput(false);
    PointerUp.Invoke();
    transform().setRotation(StartRotation);
    if (Animbool) startPulse(kPulseDelayAfterRelease);
    if (can_flip) applyFlip(false);
    if (Indicate == Indicator::Yes) {
        setActive(IndicatorImg, true);
        setActive(IndicatorImg2, false);
        if (isShadow) setActive(shadowImg, true);
    }
    if (isFront && !PMP4) removeDrawOverride();
    if (Position != OnUpPosition::StartPosition) return;
    auto& tw = eng::tweens(world());
    // The world variant returns to a fixed point; the local one returns to the same place relative
    // to the parent, wherever the parent has moved meanwhile.
    if (Type == PositionType::Position) {
        if (MovetoStart == Movement::Fast)
            transform().setPosition(StartPosition);
        else
            tw.move(gameObject(), StartPosition, kReturnTime);
    } else {
        if (MovetoStart == Movement::Fast)
            transform().setLocalPosition(LocalPosition);
        else
            tw.moveLocal(gameObject(), LocalPosition, kReturnTime);
    }
}

bool MyDragScript::hasDrawOverride() const {
    const auto* c = gameObject().get<eng::Canvas>();
    return c && c->enabled() && c->overrideSorting;
}

void MyDragScript::removeDrawOverride() {
    if (auto* c = gameObject().get<eng::Canvas>()) {
        c->overrideSorting = false;
        c->setEnabled(false);
    }
}

void MyDragScript::applyFlip(bool mirrored) {
    // Taking the magnitude makes repeated calls harmless: from x = -0.8, mirrored gives -0.8 again
    // and plain gives 0.8. The y and z scales are set to the same magnitude, so the tool ends up
    // uniformly scaled.
    const float s = std::fabs(transform().localScale().x);
    transform().setLocalScale({mirrored ? -s : s, s, s});
    if (auto* p = Particle.get())
        p->transform().setLocalRotationZ(mirrored ? FlipPartLeft.z : FlipPartRight.z);
}

void MyDragScript::setCollider(bool on) {
    if (auto* area = gameObject().get<eng::PolygonArea>())
        area->setEnabled(on);
    else
        log().write(gameObject().path() + ": MyDragScript.isCollider without a polygon area");
}

void MyDragScript::setBlocksRaycasts(bool on) {
    if (auto* g = canvasgroup.get())
        g->blocksRaycasts = on;
    else
        log().write(gameObject().path() + ": MyDragScript needs a canvas group on its object");
}

void MyDragScript::check(eng::SceneCheck& check) const {
    check.require("canvas", canvas);
    if (!gameObject().get<eng::CanvasGroup>()) check.fail("canvasgroup", "needs a CanvasGroup");
    if (!gameObject().transform().isRect()) check.fail("RT", "needs a UI rectangle");
    if (isImageOn) check.require("show_Image", show_Image);
    if (isCollider && !gameObject().get<eng::PolygonArea>())
        check.fail("isCollider", "needs a PolygonArea on the tool");
}

}  // namespace game
