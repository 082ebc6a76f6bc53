// A tween authored with the scene on an object, played later by its id ("In", "Out",
// "1stMove" ...). It is not played when the scene starts and not discarded when it
// completes, so it can be played again.
//
// Its start value is authored (start) or, where the scene leaves it out, the value found
// when the preset first plays. restart() rewinds to that start and plays; play() plays
// from where it stands: it resumes a paused preset, and a completed preset stays completed.
//
// The preset animates its own object: the transform, or the object's Picture (alpha, fill
// amount) or CanvasGroup (alpha). Its tween belongs to that target, so pausing or stopping
// the target's tweens acts on it too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween_system.h"

namespace eng {

class TweenPreset : public Component {
  public:
    ENG_COMPONENT(TweenPreset)

    // --- authored with the scene
    std::string id;
    TweenProperty property = TweenProperty::LocalPosition;
    Vec3 end{};                 // scalar properties use end.x
    std::optional<Vec3> start;  // left out: the value found when the preset first plays
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    int loops = 1;            // total runs, -1 endless
    bool pingPong = false;    // every other run goes back
    float jumpHeight = 0.0f;  // for Jump
    int jumps = 1;
    std::vector<std::function<void()>> onComplete;  // each run once per completion

    // Rewinds to the start value and plays from there (the delay is waited again).
    void restart();
    // Plays from where it stands; does nothing while playing or once completed.
    void play();
    void pause();
    // Stops where it stands, without completion (play() then goes on from there).
    void stop();

    bool isPlaying() const { return handle_.isRunning() && !handle_.isPaused(); }
    bool isComplete() const { return completed_; }
    TweenHandle handle() const { return handle_; }

    void OnDestroy() override { handle_.stop(); }
    void check(SceneCheck& check) const override;

  private:
    void* target();
    void launch(std::optional<Vec3> from);
    void finished();

    std::optional<Vec3> foundStart_;
    TweenHandle handle_;
    bool completed_ = false;
    bool played_ = false;
};

// The first preset with this id on the object, or nullptr.
TweenPreset* findPreset(const GameObject& object, std::string_view id);
// Restarts (or plays) every preset with this id on the object. Returns how many; none found
// writes a line to the log.
int restartPreset(GameObject& object, std::string_view id);
int playPreset(GameObject& object, std::string_view id);

}  // namespace eng
