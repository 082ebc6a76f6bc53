// The bot at the end of the reveal: it presses the camera once it has flown in, waits for
// the photo (its file name in the log, or the line saying why it was not saved) and for the
// buttons to come back, then opens the gallery with the button beside the camera, picks the
// newest photo (the one just taken) and watches it shown and hidden again 1 s later.
// Through the scripted finger only, like every other move of the bot.
//
// Each step has a deadline in frames; the first one missed ends the play with its reason.
#pragma once

#include <functional>
#include <string>

namespace eng {
class World;
}

namespace bot {

struct PhotoReport {
    bool ok = false;
    std::string photo;    // the saved photo's path
    std::string problem;  // why the play stopped, when it did
};

// Whether the scene's reveal has brought the camera in (or is flying it in): the photo can
// be played now.
bool revealShowsCamera(eng::World& world);

// Plays the photo and the gallery in a scene that holds a TakeScreenshot whose camera script
// has its buttons; `step` runs one frame (world.step() when empty).
PhotoReport playPhoto(eng::World& world, const std::function<void(eng::World&)>& step = {});

}  // namespace bot
