// What the level scenes are made of: the camera and canvas, pictures placed in reference
// pixels, trigger areas, tween presets, tools with their drag component and rest place,
// hints, particle bursts, and the level's layout that says where each placed object sits and
// how each tool is drawn. Each is a plain function that builds a subtree and returns it.
//
// Positions are anchored positions in reference pixels (1920x1080, origin at the centre of
// the parent, y up): a layout's "at". The customer's own pieces are placed in character
// coordinates: the 900x1000 box of the customer's art, origin at its top left, y down (a
// layout's "spot", see onCustomer).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/particles/particle_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/picture.h"
#include "scenes/layout.h"

namespace eng {
class Camera;
class Canvas;
class World;
class TweenPreset;
}  // namespace eng

namespace game {
class MyDragScript;
}

namespace scenes {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

// Where things slide in from and out to on the salon screen, the same for every customer.
inline constexpr Vec2 kPanelIn{740, 0};
inline constexpr Vec2 kPanelOut{1320, 0};
inline constexpr Vec2 kBinIn{-560, -370};
inline constexpr Vec2 kBinOut{-560, -820};
inline constexpr Vec2 kOffLeft{-1200, 0};
// The brush every scratch surface rubs with.
inline constexpr const char* kBrush = "scratch/brush";

// Character coordinates (art box, y down) to a position inside the customer's object.
inline Vec2 onCustomer(float cx, float cy) {
    return {cx - 450.0f, 500.0f - cy};
}
inline Vec2 onCustomer(Vec2 spot) {
    return onCustomer(spot.x, spot.y);
}

// A tool as the scripts know it; the layout's "tools" entry of that name says how it is
// drawn (ToolArt), its "objects" entry where it rests.
struct ToolPiece {
    std::string name;  // the tool's object name (some tools are known by it)
    std::string tag = "Untagged";
    bool dragEnabled = false;  // enabled from the start (the first task's tool, the comb...)
    bool active = true;
    // The tool's one contact area: a box that the tool's scripts switch off while they move
    // it (the tweezers, the squeezer, the laser), else a polygon that is always on. Never
    // both: an area left on would touch again what the switched one let go.
    bool boxArea = false;
};

struct ToolArt {
    std::string sprite;  // the tool's picture ("" : drawn by its children)
    Vec2 size;           // the picture's size (reference pixels at scale 1)
    Vec2 tip;            // the point that touches the customer, in the picture's own
                         // pixels (origin top left); it becomes the pivot
    float scale = 0.7f;
    Vec2 area;    // the contact area, at scale 1
    Vec2 areaAt;  // its middle, in the picture's own pixels (the tip unless the layout says)
};

class Kit {
  public:
    Kit(eng::World& world, const Layout& layout);

    eng::World& world() { return w_; }
    const Layout& layout() const { return layout_; }
    // The layout's entry for the object `name` under `parent` (the canvas when null).
    LayoutEntry placed(const GameObject* parent, const std::string& name) const;
    // How the tool `name` is drawn.
    ToolArt art(const std::string& name) const;
    GameObject& canvas() { return *canvasObj_; }
    eng::Canvas& canvasComponent() { return *canvas_; }
    eng::Camera& camera() { return *camera_; }

    // A UI object with a rectangle (no picture).
    GameObject& node(std::string name, GameObject* parent, Vec2 at, Vec2 size = {100, 100},
                     bool active = true);
    // A picture that does not catch pointer hits (most of the scene).
    GameObject& picture(std::string name, GameObject* parent, const std::string& sprite, Vec2 at,
                        Vec2 size, float alpha = 1.0f, bool active = true);
    // A picture that catches pointer hits (tools, buttons, the tap area).
    GameObject& touchable(std::string name, GameObject* parent, const std::string& sprite, Vec2 at,
                          Vec2 size, bool active = true);
    // A placement: an empty object whose world position and rotation the scripts read.
    GameObject& place(std::string name, GameObject* parent, Vec2 at, float degrees = 0);
    // A picture whose sprite, "at" and "size" the layout gives.
    GameObject& placedPicture(std::string name, GameObject* parent, float alpha = 1.0f,
                              bool active = true);
    GameObject& placedTouchable(std::string name, GameObject* parent, bool active = true);

    // A box trigger area, closed (off) unless `open`.
    static void box(GameObject& o, Vec2 size, bool open = false, Vec2 offset = {});
    // A closed polygon contact area: the rectangle from `at` + `from` to `at` + `to`.
    static void rect(GameObject& o, Vec2 at, Vec2 from, Vec2 to);

    // Tween presets.
    static eng::TweenPreset& move(GameObject& o, std::string id, Vec2 to, float seconds,
                                  std::optional<Vec2> from = {},
                                  eng::Ease ease = eng::Ease::OutQuad);
    static eng::TweenPreset& scaleTo(GameObject& o, std::string id, Vec3 to, float seconds,
                                     std::optional<Vec3> from = {},
                                     eng::Ease ease = eng::Ease::OutBack);
    static eng::TweenPreset& fade(GameObject& o, std::string id, float to, float seconds,
                                  std::optional<float> from = {});

    // A tool: a picture that catches hits, pivot on its tip, canvas group, moving body,
    // one contact area round the tip (see ToolPiece::boxArea), drag component; its rest place
    // `rest` is where it flies when sent away (a sibling placement at the same spot unless
    // given). The layout draws it, and its "at" is where the middle of its picture lies.
    GameObject& tool(const ToolPiece& piece, GameObject& parent, GameObject* rest = nullptr);
    static game::MyDragScript& drag(GameObject& tool);

    // A hint: the pulsing ring over an item (hidden).
    GameObject& hint(std::string name, GameObject* parent, Vec2 at, float size = 120);

    // A particle burst (not playing) with one of the effect pictures.
    eng::ParticleSystem& burst(std::string name, GameObject* parent, Vec2 at,
                               const std::string& sprite, int count, float speed, float size);

  private:
    eng::World& w_;
    const Layout& layout_;
    GameObject* canvasObj_ = nullptr;
    eng::Canvas* canvas_ = nullptr;
    eng::Camera* camera_ = nullptr;
};

}  // namespace scenes
