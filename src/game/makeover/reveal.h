// The before/after reveal both makeovers end with: a fade to white and back over the
// "before" frame, the dressed customer shrunk into the "after" frame, the frames crossing
// over, confetti and cheers, and the camera and next buttons flying in.
//
// Steps and waits, strictly in this order (seconds of game time):
//   0 fade_Image to alpha 1 over 1 (linear)                                    wait 1
//   1 show oldLook_Bg                                                          wait 1
//   2 fade_Image to alpha 0 over 1 (linear), hidden when done                  wait 1
//   3 hide _character's first child; scale it to 0.8 over 0.5 (linear); move
//     it under newLook's first grandchild, keeping its world position          wait 1
//   4 oldLook's group alpha to 0 over 1                                        wait 0.1
//   5 newLook's group alpha to 1 over 1 (boy: the beard's canvas sorts at 51)  wait 1
//   6 sound 23; the scene's GameManager shows its confetti                     wait 0.2
//   7 sound 22                                                                 wait 0.6
//   8 sound 22                                                                 wait 0.6
//   9 sound 22; the "In" presets of _camera and _next play                     end
// A missing object writes a line and only its step is skipped.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"

namespace game::makeover {

struct RevealObjects {
    eng::Ref<eng::GameObject> character;  // _character
    eng::Ref<eng::GameObject> oldLookBg;  // oldLook_Bg
    eng::Ref<eng::CanvasGroup> oldLook, newLook;
    eng::Ref<eng::Picture> fadeImage;  // fade_Image
    eng::Ref<eng::Button> camera, next;
    eng::Ref<eng::Picture> beard;  // the boy's beard picture; its own canvas sorts at 51
    bool sortBeard = false;        // the girl has no such step
};

inline constexpr int kBeardSortingOrder = 51;
inline constexpr float kRevealScale = 0.8f;

// The reveal, for the makeover `owner` (named in the log); ends early if `owner` goes.
eng::Routine comparing(const eng::Component& owner, RevealObjects o);

}  // namespace game::makeover
