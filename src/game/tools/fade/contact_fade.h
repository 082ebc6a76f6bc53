// The fade-or-resume step shared by every contact-fade layer.
//
// While the tool touches a layer, a picture fades; when the tool leaves, the fade pauses
// where it stands; when the tool comes back, it resumes. So the tool must rest on the layer
// for the fade's whole duration in total. The layer script keeps one flag, `isFirst`: set
// while no fade has been started (or since the last one completed), clear while one runs
// or is paused. The first contact clears it and starts the fade; a later contact only
// resumes every tween of the picture.
#pragma once

#include <functional>

namespace eng {
class Component;
class Picture;
}  // namespace eng

namespace game::tools {

// Starts the linear fade of `mask` to `alpha` over `seconds` (clearing isFirst) or resumes
// the picture's tweens. `done` runs when the fade completes, never after `owner` is gone.
void fadeOrResume(eng::Component& owner, bool& isFirst, eng::Picture& mask, float alpha,
                  float seconds, std::function<void()> done);

// Pauses every tween of the picture (the tool has left the layer).
void pauseFade(eng::Component& owner, eng::Picture& mask);

}  // namespace game::tools
