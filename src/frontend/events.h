// What the window tells the game: raw pointers, back, background and foreground, quit; and
// the keys that switch full screen (F11, Alt+Enter; Escape leaves it).
//
// Pointer positions are screen points: reference pixels, (0, 0) at the bottom left.
// The mouse is one finger (id 0, only while its left button is held); every touch is a
// pointer of its own (ids from 1). A Cancel releases a held pointer without a click (the
// window lost focus or went to the background).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

#include "engine/core/math.h"
#include "frontend/renderer.h"

namespace frontend {

struct RawPointerEvent {
    enum class Phase { Down, Move, Up, Cancel };
    Phase phase = Phase::Down;
    std::int64_t id = 0;  // 0: the mouse; touches from 1
    eng::Vec2 position;   // screen point
    bool touch = false;
};

class FrontendListener {
  public:
    virtual ~FrontendListener() = default;
    virtual void onPointer(const RawPointerEvent&) {}
    virtual void onBack() {}
    virtual void onBackground() {}
    virtual void onForeground() {}
    virtual void onQuit() {}
};

// Turns SDL events into listener calls. Window pixels map to screen points through the
// letterbox of the window's size.
class EventAdapter {
  public:
    explicit EventAdapter(FrontendListener& listener) : listener_(&listener) {}
    void setListener(FrontendListener& listener) { listener_ = &listener; }
    // The letterbox in window coordinates (not drawable pixels).
    void setLetterbox(const Letterbox& box) { box_ = box; }

    // Whether the window is full screen now: there, Escape leaves full screen instead of
    // being the back key.
    void setFullscreen(bool on) { fullscreen_ = on; }

    // Handles one event; returns true when it was one of ours.
    // `fullscreenToggle` is set when F11 or Alt+Enter was pressed, or Escape in full screen.
    bool handle(const SDL_Event& e, bool& fullscreenToggle);
    // Releases every held pointer (as Cancel).
    void releaseAll();
    bool inBackground() const { return background_; }
    std::size_t heldPointers() const { return held_.size(); }

  private:
    void pointer(RawPointerEvent::Phase phase, std::int64_t id, eng::Vec2 pos, bool touch);
    void goBackground();
    void goForeground();

    FrontendListener* listener_;
    Letterbox box_;
    std::map<std::int64_t, eng::Vec2> held_;
    std::map<SDL_FingerID, std::int64_t> fingers_;
    std::int64_t nextTouchId_ = 1;
    bool background_ = false;
    bool fullscreen_ = false;
};

}  // namespace frontend
