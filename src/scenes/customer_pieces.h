// The pieces every customer is made of, placed on her or his object: full-size layers,
// items with trigger areas and their hints, the zoom, the pimples, the water drops, the
// cobwebs, the twigs and dandruff flakes the tweezers pick, the dispensers' targets, the
// lice, the mask patches, the scratch surfaces, the rubbing hand. The level's layout places
// each one (its "spot" on the customer, its size, sprite and scale); the level says how many
// there are and wires what comes back into its manager.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/scratch/scratch_types.h"
#include "scenes/level_owner.h"
#include "scenes/scene_kit.h"

namespace eng {
class Animator;
class ClipBuilder;
class ParticleSystem;
}  // namespace eng

namespace game {
class RemoveMaskScript;
class ScratchDemoUI;
}  // namespace game

namespace scenes {

using Objects = std::vector<eng::Ref<GameObject>>;

// Items and the hint over each.
struct Hinted {
    Objects items;
    Objects hints;
};

struct MaskPatches {
    Objects patches;
    std::vector<game::RemoveMaskScript*> scripts;
};

class CustomerPieces {
  public:
    // `owner` is read as the pieces are built (the level sets it once its manager exists).
    CustomerPieces(Kit& kit, const Owner& owner) : kit_(kit), own_(owner) {}

    // The customer's object ("Customer"), which the other pieces go on.
    GameObject& customer();
    // Where the layout puts the object `name` on the customer (or in `parent`, itself on
    // the customer).
    Vec2 spot(const std::string& name, GameObject* parent = nullptr) const;

    // What the layout says of the item `name` on the customer (or in `parent`, itself on the
    // customer): its "spot" as a position, its "size" and "sprite".
    struct Placed {
        std::string name;
        Vec2 at, size;
        std::string sprite;
        LayoutEntry entry;  // for the item's other fields
    };
    Placed placed(std::string name, GameObject* parent = nullptr) const;

    // A picture the size of the customer (on the customer unless `parent`) with the sprite
    // the layout gives it.
    GameObject& layer(std::string name, float alpha = 1.0f, bool active = true,
                      GameObject* parent = nullptr);
    // A tagged picture with a closed box trigger area.
    GameObject& item(std::string name, GameObject* parent, const std::string& sprite, Vec2 pos,
                     Vec2 size, std::string tag, Vec2 area, float alpha = 1.0f, bool active = true);
    Objects hints(const std::string& prefix, const std::vector<Vec2>& where, GameObject* parent,
                  float size = 130);

    // The close-up on the face: "ZoomIn" and "ZoomOut" triggers (the animator is off).
    eng::Animator& zoom();

    // The pimples, each with its squeeze animation and PimpleRemove, and their hints.
    Hinted pimples(std::size_t count);

    // A scratch surface carried by a full-size layer of the customer.
    game::ScratchDemoUI& surface(GameObject& o, const std::string& sprite, game::ScratchMode mode);

    // The two mask patches the spray takes off: their pictures, box areas ("area" round
    // their "spot") and spray places.
    MaskPatches maskPatches();

    // The face drops the towel wipes, and the hair drops that come back for the drying pass.
    Objects faceDrops(std::size_t count);
    Objects hairDrops(std::size_t count);

    // The cobwebs, each with its burst, and hints that go with their web.
    Hinted webs(std::size_t count);

    // The twigs the tweezers pick off, each scaled, and turned by its "turn" (if it has one)
    // with its grip turned back.
    Hinted twigs(std::size_t count);
    // The dandruff flakes in the close-up panel (placed by "at" in the panel's space).
    Hinted flakes(GameObject& panel, std::size_t count);

    // The targets a dispenser drops onto ("<prefix><i>"), each with the place the dispenser
    // stands.
    Hinted dispenserTargets(const std::string& prefix, std::size_t count, const std::string& tag,
                            float standAbove);

    Objects lice(std::size_t count);

    // A foam blob of the lather (hidden) with its contact area.
    GameObject& foam(std::string name, GameObject& lather, Vec2 area);

    // The rubbing hand's strokes: from side to side between `left` and `right`, and down
    // from y 200 by `step` a stroke, back up every `rows` strokes (character coordinates).
    struct Strokes {
        float left, right, step;
        int rows;
    };
    // The rubbing hand over the lather `group`, in `clip`, which the level has filled with
    // its foam; the animator is off and its end runs HandAnimComplete.
    struct Rubbing {
        GameObject& hand;
        eng::Animator& anim;
    };
    Rubbing rubbingHand(GameObject& group, eng::ClipBuilder& clip, const std::string& state,
                        Strokes strokes);

    // The hair that falls while a scratch surface `o` is cut, from `at` (not playing).
    eng::ParticleSystem& fallingHair(GameObject& o, Vec2 at, const std::string& sprite);
    // The anti-lice shampoo works in under the same lather; its own clip only keeps time.
    eng::Animator& antiliceLather();

  private:
    GameObject& drop(std::string name, const std::string& sprite, Vec2 p, Vec2 size, bool open);
    GameObject& grip(GameObject& item, float itemScale);
    eng::Animator& pickAnimation(GameObject& item, GameObject& grip, float seconds);

    Kit& kit_;
    const Owner& own_;
    GameObject* customer_ = nullptr;
    Vec2 size_{};
};

}  // namespace scenes
