// The pieces every customer is made of, placed on her or his object: full-size layers,
// items with trigger areas and their hints, the zoom, the pimples, the water drops, the
// cobwebs, the twigs and dandruff flakes the tweezers pick, the dispensers' targets, the
// lice, the mask patches, the scratch surfaces, the rubbing hand. Each level passes its own
// spots, sizes and sprites, and wires what comes back into its manager.
#pragma once

#include <array>
#include <span>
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

// A place on the customer in character coordinates (the art box, y down).
struct Spot {
    float x, y;
};
inline Vec2 at(Spot s) {
    return onCustomer(s.x, s.y);
}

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
    GameObject& customer(Vec2 at, Vec2 size);

    // A picture the size of the customer (on the customer unless `parent`).
    GameObject& layer(std::string name, const std::string& sprite, float alpha = 1.0f,
                      bool active = true, GameObject* parent = nullptr);
    // A tagged picture with a closed box trigger area.
    GameObject& item(std::string name, GameObject* parent, const std::string& sprite, Vec2 pos,
                     Vec2 size, std::string tag, Vec2 area, float alpha = 1.0f, bool active = true);
    Objects hints(const std::string& prefix, const std::vector<Vec2>& where, GameObject* parent,
                  float size = 130);

    // The close-up on the face: "ZoomIn" and "ZoomOut" triggers (the animator is off).
    eng::Animator& zoom(Vec2 customerAt);

    // The pimples, each with its squeeze animation and PimpleRemove, and their hints.
    Hinted pimples(std::span<const Spot> where);

    // A scratch surface carried by a full-size layer of the customer.
    game::ScratchDemoUI& surface(GameObject& o, const std::string& sprite, game::ScratchMode mode);

    // The two mask patches the spray takes off: their pictures, box areas and spray places.
    MaskPatches maskPatches(const std::array<const char*, 2>& sprites,
                            const std::array<Vec2, 2>& centres, Vec2 area);

    // The face drops the towel wipes, and the hair drops that come back for the drying pass.
    Objects faceDrops(std::span<const Spot> where);
    Objects hairDrops(std::span<const Spot> where);

    // The cobwebs, each with its burst, and hints that go with their web.
    Hinted webs(std::span<const Spot> where, std::span<const Vec2> sizes);

    // The twigs the tweezers pick off, scaled by `scale`, each turned by `turns` (if given)
    // with its grip turned back.
    Hinted twigs(std::span<const Spot> where, std::span<const Vec2> sizes, float scale,
                 std::span<const float> turns = {});
    // The dandruff flakes in the close-up panel (spots in the panel's space).
    Hinted flakes(GameObject& panel, std::span<const Vec2> where, std::span<const Vec2> sizes);

    // The targets a dispenser drops onto, each with the place the dispenser stands.
    Hinted dispenserTargets(const std::string& prefix, const std::string& sprite,
                            std::span<const Spot> where, const std::string& tag, Vec2 size,
                            float standAbove);

    Objects lice(std::span<const Spot> where);

    // A foam blob of the lather (hidden), one of the four foam pictures by `kind`.
    GameObject& foam(std::string name, GameObject& lather, std::size_t kind, Vec2 pos, Vec2 area);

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
