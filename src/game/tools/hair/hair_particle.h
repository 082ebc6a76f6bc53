// Cutting and styling.
//
// HairParticle sits on a layer that a cutting tool works on (the beard, the girl's uncut
// hair). While a tool touches it, it plays the tool's sound and, for the trimmer and the
// scissors, a stream of falling hair; the scissors also snip (an animation that freezes
// when they leave). The layer itself is rubbed away by the scratch-off surface.
//
// Hair_Style sits on the girl's unstyled hair. The first tool used (straightener or curler)
// is the only one left to the player; each stroke (one contact) fades the unstyled hair out
// by 0.08 and the chosen style in by 0.1, so the thirteenth stroke completes the style: the
// choice is stored in the makeover (`hair_Index` 0 straight, 1 curly) and the treatment
// moves on. It completes once: later contacts (the colour brush, say) change nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/contact.h"

namespace eng {
class Animator;
class ParticleSystem;
class Picture;
}  // namespace eng

namespace game {

class Girl_Customer_Manager;
class Girl_Item_Selection;

// The effects of one layer (a plain record).
struct Particle_Item {
    eng::Ref<eng::ParticleSystem> hair_P;  // the falling hair
    eng::Ref<eng::Animator> scissor_Anim;  // the snipping (scissors only)
};

class HairParticle : public eng::Component {
  public:
    ENG_COMPONENT(HairParticle)
    Particle_Item _beard;  // effects of the beard
    Particle_Item _hair;   // effects of the girl's uncut hair

    void OnTriggerEnter2D(const eng::Contact& c) override;
    void OnTriggerExit2D(const eng::Contact& c) override;

  private:
    void react(const eng::Contact& c, bool touching);
};

class Hair_Style : public eng::Component {
  public:
    ENG_COMPONENT(Hair_Style)
    eng::Ref<Girl_Customer_Manager> gcm;
    eng::Ref<Girl_Item_Selection> GIS;  // receives the chosen style in hair_Index

    void OnTriggerEnter2D(const eng::Contact& c) override;
    void StraightnerAndCurler_Hair(eng::Picture& mask, const eng::Contact& col);
    bool isStyled() const { return styled_; }
    void check(eng::SceneCheck& check) const override;

  private:
    bool styled_ = false;
};

}  // namespace game
