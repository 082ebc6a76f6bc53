// Pieces of small customer scenes for the tests: a canvas with its camera, UI
// pictures, items with closed box areas, tools with their drag component and rest
// placement, tween presets, particle systems and a zoom animator.
//
// The layout is schematic; what matters is that every object carries what the treatment
// works on (trigger areas, drag components, presets, animators).
#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_preset.h"
#include "engine/tween/tween_system.h"

namespace eng {
class Camera;
class Canvas;
class ParticleSystem;
class ScrollRect;
class World;
}  // namespace eng

namespace game::treatment {

class FixtureBuilder {
  public:
    explicit FixtureBuilder(eng::World& world);

    eng::World& world() { return w_; }
    eng::GameObject& canvas();
    eng::Canvas& canvasComponent() { return *canvas_; }

    // A UI picture under parent (the canvas when nullptr).
    eng::GameObject& ui(std::string name, eng::GameObject* parent = nullptr, eng::Vec2 at = {},
                        bool active = true);
    // A layer or item: a picture with a tag and a box trigger area, closed until opened.
    eng::GameObject& item(std::string name, std::string tag, eng::Vec2 at, bool active = true,
                          eng::GameObject* parent = nullptr);
    // A tool: picture, canvas group, moving body, polygon area, drag component (enabled as
    // asked) sent away to its rest placement "<name>_Rest".
    eng::GameObject& tool(std::string name, std::string tag = "Untagged", bool dragEnabled = false);
    eng::ParticleSystem& particles(std::string name, eng::GameObject* parent = nullptr);

    // n items "<prefix>0" ... with the tag, and n hints "<prefix>0" ... (inactive).
    std::vector<eng::Ref<eng::GameObject>> items(const std::string& prefix, const std::string& tag,
                                                 int n, bool active = true);
    std::vector<eng::Ref<eng::GameObject>> hints(const std::string& prefix, int n,
                                                 bool active = false);

    // The tool-table panels "Panel0" ... moving in ("1stMove") and out ("2ndMove"); panel 0
    // shows at the start.
    std::vector<eng::Ref<eng::GameObject>> toolTable(int n);
    // The makeover's item list "ItemScroller" below the screen, with its "In" and "Out"
    // presets and a first content.
    eng::ScrollRect& itemScroller(bool active, std::string contentName);
    // n pictures "<prefix>0" ... of the loaded tweezers (inactive), each with an "Upper" part.
    void loadedTweezers(const std::string& prefix, int n,
                        std::vector<eng::Ref<eng::GameObject>>& pictures,
                        std::vector<eng::Ref<eng::GameObject>>& upperParts);
    // n water drops "<prefix>0" ... in a row at height y (inactive), each with its "Move"
    // preset 30 units down and its "Fade" in.
    std::vector<eng::Ref<eng::GameObject>> drops(const std::string& prefix, int n, float y);
    // The customer "Customer" with the zoom animator, disabled until a zoom is asked for.
    eng::Animator& zoomAnimator();

    // A preset of the object (local position by default).
    static eng::TweenPreset& preset(
        eng::GameObject& o, std::string id, eng::Vec3 end = {}, float duration = 0.5f,
        eng::TweenProperty property = eng::TweenProperty::LocalPosition);
    static eng::AnimatorController idleController();
    // Idle, "ZoomIn" and "ZoomOut" states, entered by the triggers of the same names.
    static eng::AnimatorController zoomController();

  private:
    eng::World& w_;
    eng::Canvas* canvas_ = nullptr;
    eng::Camera* camera_ = nullptr;
    int tools_ = 0;
};

}  // namespace game::treatment
