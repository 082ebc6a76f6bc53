// The girl customers' level scenes: "Customer2" (the default task order, from the twigs) and
// "Customer3" (the Customer3_Manager marker: pimples first, zoomed in on the face, the mask
// right after the comb, the hair tasks' tool-table panels one position later). Their layouts
// place what they show.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/picture.h"
#include "scenes/shared_reactions.h"

namespace eng {
class World;
}
namespace game {
class Girl_Customer_Manager;
}

namespace scenes {

class Layout;

struct GirlLevel {
    std::string scene = "Customer2";
    bool marker = false;  // the third customer's variant
};

GirlLevel customer2();
GirlLevel customer3();

// Her face reacts: happy eyes and an open smile for a moment after each finished task,
// squeezed eyes and clenched teeth while a pimple is being squeezed, closed eyes while the
// lather is worked in.
class GirlFace : public eng::Component {
  public:
    ENG_COMPONENT(GirlFace)
    eng::Ref<game::Girl_Customer_Manager> gcm;
    eng::Ref<eng::Picture> eyes, lips;
    float happySeconds = 1.5f;

    void Start() override;
    void Update() override;
    void check(eng::SceneCheck& check) const override;

  private:
    HappyAfterTask happy_;
};

// On her dandruff button: the first time it shows, the hand over it starts blinking; once
// the close-up it opened has closed again, the button goes.
class GirlDandruffButton : public eng::Component {
  public:
    ENG_COMPONENT(GirlDandruffButton)
    eng::Ref<game::Girl_Customer_Manager> gcm;
    void OnEnable() override;
    void Update() override;
    void check(eng::SceneCheck& check) const override;

  private:
    DandruffButtonSteps steps_;
};

// Builds the level's objects into the world (the long-lived sound and ad objects included),
// placed by `layout`; throws LayoutError where the layout does not fit.
void buildGirlLevel(eng::World& world, const GirlLevel& level, const Layout& layout);

}  // namespace scenes
