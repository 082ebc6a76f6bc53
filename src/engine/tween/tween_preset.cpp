/*
 * Plays a tween described by a component's fields, as often as asked. restart() and play() both
 * end in launch(), which finds the target for the property and starts a new tween on it, keeping
 * the handle; the tween's completion comes back through finished(). The free functions at the end
 * find presets by id.
 */
#include "engine/tween/tween_preset.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"

namespace eng {

void* TweenPreset::target() {
    switch (property) {
        case TweenProperty::PictureAlpha:
        case TweenProperty::FillAmount:
            return gameObject().get<Picture>();
        case TweenProperty::GroupAlpha:
            return gameObject().get<CanvasGroup>();
        case TweenProperty::Sequence:
            return nullptr;
        default:
            return &gameObject();
    }
}

void TweenPreset::launch(std::optional<Vec3> from) {
    void* t = target();
    if (!t) {
        log().write("Tween preset \"" + id + "\" on " + gameObject().path() +
                    " has nothing to animate");
        return;
    }
    // Written at once, so the target already shows the start value while the delay runs; setFrom()
    // below makes the tween start from it too.
    if (from) TweenSystem::writeProperty(property, t, *from);
    handle_ = tweens(world()).tween(property, t, end, duration);
    handle_.setDelay(delay).setEase(ease);
    if (pingPong)
        handle_.setLoopPingPong(loops);
    else
        handle_.setLoops(loops);
    if (from) handle_.setFrom(*from);
    if (property == TweenProperty::Jump) handle_.setJump(jumpHeight, jumps);
    // Capturing this holds because OnDestroy() stops the tween, and stopping drops the callback.
    handle_.setOnComplete([this] { finished(); });
}

void TweenPreset::finished() {
    // The state is settled before the callbacks run, so one that calls restart() keeps its new
    // handle and its cleared completed_.
    completed_ = true;
    handle_ = {};
    for (std::size_t i = 0; i < onComplete.size(); ++i)
        if (onComplete[i]) onComplete[i]();
}

void TweenPreset::restart() {
    handle_.stop();
    completed_ = false;
    // Found once and kept, so later restarts rewind to the same value even after the target has
    // moved.
    if (!foundStart_) {
        if (start) {
            foundStart_ = start;
        } else if (void* t = target()) {
            foundStart_ = TweenSystem::readProperty(property, t);
        }
    }
    played_ = true;
    launch(foundStart_);
}

void TweenPreset::play() {
    // A paused tween still counts as running, and resuming one that already plays changes nothing.
    if (handle_.isRunning()) {
        handle_.resume();
        return;
    }
    if (completed_) return;
    if (!played_) {
        restart();  // the first play starts from the start value
        return;
    }
    // The new tween gets the full duration, delay and loops again, counted from the value the
    // target holds when it starts moving.
    launch(std::nullopt);  // stopped part-way: go on from where it stands
}

void TweenPreset::pause() {
    handle_.pause();
}

void TweenPreset::stop() {
    handle_.stop();
}

void TweenPreset::check(SceneCheck& c) const {
    if (id.empty()) c.fail("id", "is empty");
    if ((property == TweenProperty::PictureAlpha || property == TweenProperty::FillAmount) &&
        !gameObject().get<Picture>())
        c.fail("property", "needs a Picture on the object");
    if (property == TweenProperty::GroupAlpha && !gameObject().get<CanvasGroup>())
        c.fail("property", "needs a CanvasGroup on the object");
    if (property == TweenProperty::Sequence) c.fail("property", "cannot be a sequence");
}

TweenPreset* findPreset(const GameObject& object, std::string_view id) {
    for (auto* p : object.getAll<TweenPreset>())
        if (p->id == id) return p;
    return nullptr;
}

namespace {
template <class Fn>
int eachPreset(GameObject& object, std::string_view id, const char* verb, Fn fn) {
    int n = 0;
    for (auto* p : object.getAll<TweenPreset>())
        if (p->id == id) {
            // No early exit: presets that share an id act together, while findPreset() takes the
            // first.
            fn(*p);
            ++n;
        }
    if (n == 0)
        object.world().log().write(std::string("No tween preset \"") + std::string(id) + "\" to " +
                                   verb + " on " + object.path());
    return n;
}
}  // namespace

int restartPreset(GameObject& object, std::string_view id) {
    return eachPreset(object, id, "restart", [](TweenPreset& p) { p.restart(); });
}

int playPreset(GameObject& object, std::string_view id) {
    return eachPreset(object, id, "play", [](TweenPreset& p) { p.play(); });
}

}  // namespace eng
