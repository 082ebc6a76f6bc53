/*
 * Decides what a released tool does, from a count of contacts under way, a temporary replacement
 * of the drag's StartPosition and a chain of tweens. The trigger callbacks keep the count; the
 * drag's PointerUp event reads it and picks a snap, a wobble or nothing. The replacement works
 * because the drag's own return runs after released and heads for whatever StartPosition then
 * holds. giveBack undoes it, called by a timer after a snap, by the last wobble step or by the
 * next press.
 */
#include "game/tools/forgiving_drop.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/contact.h"
#include "engine/physics/trigger_area.h"
#include "game/shell/sound_clips.h"
#include "game/shell/sound_manager.h"
#include "game/tools/my_drag_script.h"

namespace game {

namespace {
// The wobble: a few turns either side of the resting angle, then the way back.
constexpr float kWobble[] = {10.0f, -8.0f, 5.0f, -2.5f, 0.0f};
// Seconds for each turn: the five angles take 5 x 0.07 = 0.35 s, and the way back adds 0.2 s,
// about 0.55 s in all.
constexpr float kWobbleStep = 0.07f;
constexpr float kBackSeconds = 0.2f;
constexpr float kGlideSeconds = 0.12f;
// The glide's stand-in start position is given back once its contact has had time to begin.
constexpr double kGiveBackAfter = 0.4;
}  // namespace

bool areaOpen(const eng::GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    if (auto* b = o.get<eng::BoxArea>(); b && b->enabled()) return true;
    if (auto* p = o.get<eng::PolygonArea>(); p && p->enabled()) return true;
    return false;
}

// The box wins over a polygon, and whether the area is enabled plays no part. For an outline this
// is the mean of its corners: (0,0), (2,0), (2,2), (0,2) give (1,1). Without an area `local` stays
// zero, which transforms to the object's own position.
eng::Vec3 areaCentre(const eng::GameObject& o) {
    const auto& t = o.transform();
    eng::Vec2 local{};
    if (auto* b = o.get<eng::BoxArea>()) {
        local = b->offset();
    } else if (auto* p = o.get<eng::PolygonArea>(); p && !p->outlines().empty()) {
        const auto& pts = p->outlines().front();
        for (const eng::Vec2& v : pts) local = local + v;
        if (!pts.empty()) local = local * (1.0f / static_cast<float>(pts.size()));
    }
    const eng::Vec2 w = t.transformPoint(local);
    return {w.x, w.y, t.position().z};
}

void ForgivingDrop::Start() {
    auto* d = drag.get();
    if (!d) return;
    d->PointerDown.AddListener(*this, [this] { pressed(); });
    d->PointerUp.AddListener(*this, [this] { released(); });
}

bool ForgivingDrop::counts(const eng::GameObject& other) const {
    if (targets.empty()) return other.get<MyDragScript>() == nullptr;
    for (const auto& t : targets)
        if (t.get() == &other) return true;
    return false;
}

void ForgivingDrop::OnTriggerEnter2D(const eng::Contact& c) {
    if (counts(c.gameObject)) ++touching_;
}

void ForgivingDrop::OnTriggerExit2D(const eng::Contact& c) {
    // The test against zero keeps an exit whose enter was not counted from driving the count
    // negative, which would hide the next real contact.
    if (counts(c.gameObject) && touching_ > 0) --touching_;
}

const eng::GameObject* ForgivingDrop::nearestOpen() const {
    const eng::Vec2 tip = transform().position().xy();
    const eng::GameObject* best = nullptr;
    // Starting at `radius` makes one variable serve as limit and as best so far. With 1.6, targets
    // at 1.7, 1.2 and 0.9 give the last one; at equal distance the later entry wins.
    float bestDistance = radius;
    for (const auto& t : targets) {
        const eng::GameObject* o = t.get();
        if (!o || !areaOpen(*o)) continue;
        const eng::Vec2 d = areaCentre(*o).xy() - tip;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        if (distance <= bestDistance) {
            best = o;
            bestDistance = distance;
        }
    }
    return best;
}

void ForgivingDrop::pressed() {
    // Makes a giveBack timer left over from an earlier snap do nothing.
    ++generation_;
    if (wobbling_) {
        step_.stop();
        wobbling_ = false;
    }
    giveBack();
}

void ForgivingDrop::giveBack() {
    auto* d = drag.get();
    if (saved_ && d && d->firstdown && d->StartPosition == standIn_) d->StartPosition = start_;
    saved_ = false;
}

void ForgivingDrop::released() {
    auto* d = drag.get();
    if (!d || touching_ > 0) return;
    if (snaps && !d->isCollider) {
        if (const eng::GameObject* target = nearestOpen()) {
            snapTo(*target);
            return;
        }
    }
    const eng::Vec3 at = transform().position();
    const bool goesBack = d->Position == OnUpPosition::StartPosition;
    // With `carried` at 0.3, a release 0.2 from the start position ends here, without sound or
    // wobble.
    if (goesBack && (at - d->StartPosition).length() < carried) return;  // a tap
    if (auto* sm = SoundManager::Instance(world())) sm->PlayClip(kMissClip);
    wobble(goesBack);
}

void ForgivingDrop::snapTo(const eng::GameObject& target) {
    auto* d = drag.get();
    const eng::Vec3 c = areaCentre(target);
    // The tool keeps its own z, so the glide does not change its depth.
    const eng::Vec3 onto{c.x, c.y, transform().position().z};
    if (d->Position == OnUpPosition::StartPosition && d->Type == PositionType::Position) {
        // The drag's return (which follows this call) takes the tool onto the target.
        start_ = d->StartPosition;
        standIn_ = onto;
        saved_ = true;
        d->StartPosition = onto;
        const int gen = generation_;
        Invoke("ForgivingDrop.giveBack", kGiveBackAfter, [this, gen] {
            if (gen == generation_) giveBack();
        });
        return;
    }
    eng::tweens(world()).move(gameObject(), onto, kGlideSeconds);
}

void ForgivingDrop::wobble(bool goBack) {
    auto* d = drag.get();
    if (goBack) {
        // Hold the tool where it was let go until the wobble is over.
        start_ = d->StartPosition;
        standIn_ = transform().position();
        saved_ = true;
        d->StartPosition = standIn_;
    }
    wobbling_ = true;
    wobbleStep(0, goBack);
}

void ForgivingDrop::wobbleStep(int i, bool goBack) {
    auto* d = drag.get();
    auto& tw = eng::tweens(world());
    constexpr int kSteps = static_cast<int>(sizeof(kWobble) / sizeof(kWobble[0]));
    if (!d || !d->isActiveAndEnabled() || !wobbling_) {
        wobbling_ = false;
        return;
    }
    if (i < kSteps) {
        // Angles are measured from the drag's resting rotation, not the current one, so they do
        // not add up: a rest of 30 gives 40, 22, 35, 27.5 and 30.
        const float rest = d->StartRotation.eulerZ();
        step_ = tw.rotate(gameObject(), rest + kWobble[i], kWobbleStep)
                    .setEase(eng::Ease::InOutQuad)
                    .setOnComplete(bind([this, i, goBack] { wobbleStep(i + 1, goBack); }));
        return;
    }
    if (!goBack) {
        wobbling_ = false;
        return;
    }
    const eng::Vec3 home = start_;
    // The drag gets its own start position back before the tool travels home. wobbling_ stays true
    // during that move, so a press can still stop it.
    giveBack();
    step_ = tw.move(gameObject(), home, kBackSeconds).setOnComplete(bind([this] {
        wobbling_ = false;
    }));
}

void ForgivingDrop::check(eng::SceneCheck& check) const {
    check.require("drag", drag);
}

}  // namespace game
