/*
 * Sorts SDL events into listener calls and remembers enough to keep those calls consistent.
 * Pointer events all go through pointer(), which records what is down in held_, so a Move, Up or
 * Cancel reaches the listener only for an id whose Down came first. Touches first get an id of
 * ours through fingers_; losing focus or entering the background empties both maps. The
 * background_ flag makes background and foreground calls alternate, however many SDL events report
 * the same change.
 */
#include "frontend/events.h"

namespace frontend {

void EventAdapter::pointer(RawPointerEvent::Phase phase, std::int64_t id, eng::Vec2 pos,
                           bool touch) {
    using P = RawPointerEvent::Phase;
    if (phase == P::Down) {
        held_[id] = pos;
    } else if (phase == P::Move) {
        auto it = held_.find(id);
        if (it == held_.end()) return;  // a finger moves only while it is down
        if (it->second == pos) return;
        it->second = pos;
    } else {
        // After a Cancel the real release still arrives from SDL; its id is no longer held, so it
        // is dropped and the listener gets one end for each press.
        if (held_.erase(id) == 0) return;
    }
    listener_->onPointer(RawPointerEvent{phase, id, pos, touch});
}

void EventAdapter::releaseAll() {
    // Each pointer() call below erases from held_, so the loop walks a copy.
    auto held = held_;
    for (const auto& [id, pos] : held) pointer(RawPointerEvent::Phase::Cancel, id, pos, id != 0);
    // A finger still on the glass finds no entry afterwards, and its events are ignored until it
    // goes down again.
    fingers_.clear();
}

void EventAdapter::goBackground() {
    // Comes before the flag is checked and set, so the listener gets its Cancels ahead of
    // onBackground.
    releaseAll();
    if (background_) return;
    background_ = true;
    listener_->onBackground();
}

void EventAdapter::goForeground() {
    if (!background_) return;
    background_ = false;
    listener_->onForeground();
}

bool EventAdapter::handle(const SDL_Event& e, bool& fullscreenToggle) {
    using P = RawPointerEvent::Phase;
    switch (e.type) {
        case SDL_QUIT:
            listener_->onQuit();
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as a made-up mouse; taking those would count a touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            pointer(e.type == SDL_MOUSEBUTTONDOWN ? P::Down : P::Up, 0,
                    box_.toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                    false);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            pointer(P::Move, 0,
                    box_.toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                    false);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window: 0.5 with an outputWidth of 800 is 400,
            // which is then mapped like a mouse position.
            const eng::Vec2 pos =
                box_.toScreen(e.tfinger.x * box_.outputWidth, e.tfinger.y * box_.outputHeight);
            if (e.type == SDL_FINGERDOWN) {
                // SDL may reuse a finger id, so each touch gets a new number.
                const std::int64_t id = nextTouchId_++;
                fingers_[e.tfinger.fingerId] = id;
                pointer(P::Down, id, pos, true);
                return true;
            }
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return false;
            const std::int64_t id = it->second;
            if (e.type == SDL_FINGERUP) fingers_.erase(it);
            pointer(e.type == SDL_FINGERUP ? P::Up : P::Move, id, pos, true);
            return true;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F11 ||
                ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
                if (!e.key.repeat) fullscreenToggle = true;
                return true;
            }
            // Tested before the back key, which would otherwise take Escape in full screen.
            if (k == SDLK_ESCAPE && fullscreen_) {
                if (!e.key.repeat) fullscreenToggle = true;
                return true;
            }
            if ((k == SDLK_ESCAPE || k == SDLK_AC_BACK) && !e.key.repeat) {
                listener_->onBack();
                return true;
            }
            return false;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    // (A window is briefly hidden while it opens: that is not the background.)
                    goBackground();
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    goForeground();
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Not the background (no ad on return), but nothing stays pressed.
                    releaseAll();
                    return true;
                default:
                    return false;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            goBackground();
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            goForeground();
            return true;
        default:
            return false;
    }
}

}  // namespace frontend
