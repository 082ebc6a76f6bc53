// Small scenes of the front-end itself: "Demo" (things that move, a label, a fill) and
// "Still" (nothing moves), and the busy bench scene built from a folder of PNGs and a font.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace eng {
class SceneRegistry;
class World;
}  // namespace eng

namespace frontend {

// Turns its object every frame: rotation = start + speed * frames since it started.
class Spinner : public eng::Component {
  public:
    ENG_COMPONENT(Spinner)
    float startDegrees = 0;
    float degreesPerFrame = 1;
    void Update() override;

  private:
    int frames_ = 0;
};

void registerDemoScenes(eng::SceneRegistry& scenes);

// The busy scene: sprites "bg", "s0".."s5" must be registered; labels need the font.
// lineHeight: the font's line height at 24 px.
void buildPeerScene(eng::World& world, int lineHeight);

}  // namespace frontend
