// The pieces around the customer, the same in every level: the tool table's panels and
// the tools on them that every customer needs, the tools beside the customer, the loaded
// tweezers and the bins, the dandruff button and close-up, the tap area, the progress bar,
// the skip button, the task bursts. Each returns what it built; the level wires it into its
// manager.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "scenes/customer_pieces.h"
#include "scenes/level_owner.h"
#include "scenes/scene_kit.h"

namespace eng {
class Animator;
class ParticleSystem;
class Picture;
class Text;
class TweenPreset;
class World;
}  // namespace eng

namespace game {
class AntiliceCleaning;
class RemoveMaskScript;
class ScratchDemoUI;
class TapToPlay;
}  // namespace game

namespace scenes {

// The salon's tools, the same for every customer (the layout draws and places them).
inline const ToolPiece kTweezers{.name = "Twizzer", .tag = "Twizzer", .boxArea = true};
inline const ToolPiece kDandruffTweezers{
    .name = "Dandruff_Twizzer", .tag = "Twizzer", .boxArea = true};
inline const ToolPiece kWebCleaner{.name = "WebCleaner"};
inline const ToolPiece kShampoo{.name = "Shampoo_Bottel"};
inline const ToolPiece kAntilice{.name = "AntiLice_Bottel"};
inline const ToolPiece kShower{.name = "Shower"};
inline const ToolPiece kTowel{.name = "Towel"};
inline const ToolPiece kDryer{.name = "Hair_Dryer"};
inline const ToolPiece kComb{.name = "Comb"};
// Enabled from the start: the move to the squeezing only makes it pulse.
inline const ToolPiece kSqueezer{
    .name = "PimpleRemover", .tag = "PimpleRemover", .dragEnabled = true, .boxArea = true};
inline const ToolPiece kLaser{.name = "Laser", .tag = "Laser", .boxArea = true};
inline const ToolPiece kCotton{.name = "Cotton", .tag = "Cotton", .dragEnabled = true};
inline const ToolPiece kSpray{.name = "Spray"};

// The same tool, its drag enabled from the start.
inline ToolPiece withDrag(ToolPiece piece) {
    piece.dragEnabled = true;
    return piece;
}

// The level's long-lived objects, the scratch input and the scratch brush, before the rest.
void openLevel(eng::World& world);
// The scratch surfaces measure themselves through the canvas when they start, in the first
// frame, before that frame's input phase lays the canvases out: lays them out now.
void closeLevel(eng::World& world);

// A scratching tool and the watcher of the surface it works on know each other.
void watch(const eng::Ref<GameObject>& tool, game::ScratchDemoUI& watcher);
// The first task's tool and item are ready as the level opens.
void openFirst(GameObject& tool, GameObject& item, GameObject& hint);

class SalonPieces {
  public:
    // `owner` is read as the pieces are built (the level sets it once its manager exists).
    SalonPieces(Kit& kit, const Owner& owner) : kit_(kit), own_(owner) {}

    // The tool table ("ToolTable") and its panels, the first one shown.
    Objects toolTable(int panels);
    // The twig tweezers on a tool-table panel.
    GameObject& tweezers(GameObject& panel);
    // The hair dryer on a tool-table panel: its air shows, and its sound plays on, only
    // while it is held.
    GameObject& dryer(GameObject& panel);

    struct PimpleTools {
        GameObject& squeezer;
        GameObject& laser;
    };
    PimpleTools pimpleTools(GameObject& panel);

    // The spray that takes the mask patches off: its nozzle presses, its mist puffs.
    GameObject& spray(GameObject& panel, const std::vector<game::RemoveMaskScript*>& masks);

    // A dispensing tool: its cap presses ("Push") and its stream shows on each drop; the
    // level adds the script that dispenses.
    struct Dispensing {
        GameObject& tool;
        eng::TweenPreset& push;
        eng::TweenPreset& flow;
    };
    Dispensing dispenser(const ToolPiece& piece, GameObject& parent, const std::string& cap,
                         const std::string& stream, Vec2 streamSize);

    // Tools that come and go by themselves ("In"), beside the customer: the shower with its
    // water and the louse catch, the towel, the cotton pad (hidden) and its hint.
    struct SideTools {
        GameObject& side;
        GameObject& shower;
        eng::ParticleSystem& water;
        GameObject& louseCatch;
        GameObject& towel;
        GameObject& cotton;
        GameObject& cottonHint;
    };
    SideTools sideTools();
    GameObject& floating(GameObject& side, const ToolPiece& piece);

    // The loaded tweezers the player carries to a bin ("Loaded"), one for each twig and each
    // flake, holding its picture where it lies on the screen; with each copy's upper arm.
    struct Loaded {
        Objects twigs, twigArms, flakes, flakeArms;
    };
    Loaded loadedCopies(const Objects& twigs, const Objects& flakes);

    // The two bins ("DustBin" for the twigs, "DustBin2" for the flakes), each with its
    // script `Script` on the drop area; `back` is where each one's tweezers go back.
    template <class Script>
    struct Bin {
        GameObject& bin;
        Script& script;
        eng::ParticleSystem& puff;
    };
    template <class Script>
    std::array<Bin<Script>, 2> bins(const std::array<GameObject*, 2>& back);

    struct DandruffButton {
        GameObject& button;
        GameObject& hand;
    };
    // The dandruff button and the hand over it; `blink` adds what makes the hand blink.
    DandruffButton dandruffButton(const std::function<void(GameObject&)>& blink);
    // The dandruff close-up (hidden), with its "Scale" preset.
    GameObject& dandruffPanel();
    // The tweezers in the close-up.
    GameObject& dandruffTweezers(GameObject& panel);

    struct TapArea {
        GameObject& tap;
        game::TapToPlay& ttp;
        eng::Text& caption;
    };
    TapArea tapArea(eng::Animator* lather, eng::Animator* antiliceLather,
                    game::AntiliceCleaning* antilice);

    // The bar and the full bar of its done moment (hidden, "Pop" scales it in).
    struct ProgressBar {
        GameObject& bar;
        eng::Picture& fill;
        GameObject& full;
        eng::TweenPreset& pop;
        eng::ParticleSystem& sparkle;
    };
    ProgressBar progressBar();
    GameObject& skipButton();
    std::vector<eng::ParticleSystem*> bursts();

  private:
    GameObject& copy(GameObject& loaded, std::string name, const GameObject& item);

    Kit& kit_;
    const Owner& own_;
};

}  // namespace scenes
