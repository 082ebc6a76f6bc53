// The boy customer's treatment: the task in progress, the tools and the items each works
// on, the tool-table panels, the progress bar, and the flags and counters that the tool
// scripts and the task handlers update.
//
// Every task ends in one call of Next_Tool_Active, which celebrates, asks for an ad break,
// and moves to the next task of the transition table (transition_table.h).
//
// The handlers and routines that are the same for the girl come from ManagerHandlers
// (treatment/shared/manager_handlers.h); the steps he shares with her live in
// treatment/shared/handlers.h and are called from here; where his differ (three webs, 35 layers and
// the three dust stages, the shower water stopped, the face pass, the "FaceMaskComplete" line and
// the cream brush sent away there), the difference is written out in his handler.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/picture.h"
#include "game/treatment/cleaning_task.h"
#include "game/treatment/shared/counts.h"
#include "game/treatment/shared/manager_handlers.h"
#include "game/treatment/tool_items.h"
#include "game/treatment/transition_table.h"

namespace eng {
class Animator;
class ParticleSystem;
class Text;
}  // namespace eng

namespace game {

class Customer4_Manager;
class DustBinScript;
class ItemSelection;

class Customer_Manager : public eng::Component,
                         public treatment::ManagerHandlers<Customer_Manager> {
  public:
    ENG_COMPONENT(Customer_Manager)

    // Counts that finish a task.
    static constexpr int kWebs = 3;
    static constexpr int kWashedLayers = 35;
    static constexpr int kHairDrops = treatment::kHairDrops;
    static constexpr int kFaceDrops = 5;
    static constexpr int kCleanedPimples = treatment::kLastPimpleCleaned + 1;
    static constexpr int kMaskPatches = treatment::kMaskPatches;
    static constexpr std::size_t kToolTablePanels = 6;
    static constexpr double kAdBreakWait = treatment::kAdBreakWaitBoy;  // before the interstitial

    // --- authored with the scene, in declaration order
    eng::Ref<DustBinScript> dbs;
    eng::Ref<ItemSelection> IS;
    eng::Ref<Customer4_Manager> C4M;
    CleaningTask select_Task = CleaningTask::Twing_Leaf_Clean;
    tool_Items twizzer;
    std::vector<eng::Ref<eng::GameObject>> twizzer_Objects;
    std::vector<eng::Ref<eng::GameObject>> twizzer_For_Bustbin;
    std::vector<eng::Ref<eng::GameObject>> twizzer_Upper_Part;
    tool_Items web_Cleaner;
    tool_Items _shampoo;
    eng::Ref<eng::Animator> shampooAnim;
    eng::Ref<eng::GameObject> hand_Anim;
    eng::Ref<eng::GameObject> tapToPlay;
    eng::Ref<eng::Text> tapAndHoldTxt;
    tool_Items _shower;
    eng::Ref<eng::GameObject> dust_layer;
    std::vector<eng::Ref<eng::Picture>> hair;
    tool_Items _towel;
    tool_Items dandruff_Remove;
    eng::Ref<eng::GameObject> dandruff_Panel;
    eng::Ref<eng::GameObject> dandruff_Ind;
    std::vector<eng::SpriteId> hand_Sprite;
    std::vector<eng::Ref<eng::GameObject>> dandruff_Twizzer_For_Bustbin;
    std::vector<eng::Ref<eng::GameObject>> dandruff_Twizzer_Upper_Part;
    tool_Items _antilice_Shampoo;
    std::vector<eng::Ref<eng::GameObject>> lices;
    tool_Items _hair_Dry;
    eng::Ref<eng::GameObject> comb_Tool;
    tool_Items _pimple_Remover;
    eng::Ref<eng::GameObject> laser_Tool;
    tool_Items _cream;
    eng::Ref<eng::GameObject> brush_For_Cream;
    tool_Items _spray;
    eng::Ref<eng::GameObject> scratchCard;
    std::vector<eng::Ref<eng::GameObject>> water_Drop;
    eng::Ref<eng::GameObject> beard;
    eng::Ref<eng::GameObject> trimmer;
    eng::Ref<eng::GameObject> trimming_Layer;
    eng::Ref<eng::GameObject> shaving_Cream_Bottel;
    eng::Ref<eng::GameObject> razor;
    eng::Ref<eng::GameObject> shaving_Cream;
    eng::Ref<eng::GameObject> shaving_Cream1;
    eng::Ref<eng::GameObject> injury;
    eng::Ref<eng::GameObject> rash_Cream;
    eng::Ref<eng::GameObject> cotton;
    eng::Ref<eng::GameObject> cotton_Ind;
    eng::Ref<eng::Picture> lips;
    std::vector<eng::SpriteId> lips_SP;
    std::vector<eng::Ref<eng::GameObject>> tool_Table;
    eng::Ref<eng::GameObject> dustBin;
    eng::Ref<eng::ParticleSystem> dustBin_P;
    eng::Ref<eng::GameObject> dustBin2;
    eng::Ref<eng::ParticleSystem> dustBin2_P;
    std::vector<eng::Ref<eng::ParticleSystem>> task_P;
    int particle_Index = 0;
    eng::Ref<eng::GameObject> emptybar;
    eng::Ref<eng::Picture> fillbar;
    std::array<bool, 4> showring{};
    std::array<bool, 4> cleaning{};
    std::array<bool, 2> combing{};
    std::array<bool, 2> creambool{};
    std::array<bool, 2> rashRemove{};
    std::array<bool, 4> checkProgress{};
    bool isDandruff = false;
    bool isad = false;
    bool isSkip = false;
    eng::Ref<eng::GameObject> _skip_Btn;
    eng::Ref<eng::Animator> zoom_Anim;
    bool isZoomIn = false;
    bool isZoomOut = false;

    // --- the sequencer
    // Finishes the task in progress and starts the next one.
    void Next_Tool_Active();
    // Started by a row of the fourth customer's scene: the tool-table panels move.
    eng::Routine C4M_Delay();

    // --- task handlers, called by the tool scripts (with those of ManagerHandlers)
    // After a pick with the tweezers (obj: the tweezers); the caller runs the routine.
    eng::Routine Twing_Leaf_Active(eng::Ref<eng::GameObject> obj);
    void WebRemove(eng::GameObject& obj);
    void FoamRemove(eng::GameObject& obj);
    void ShowerFunction();
    void WaterClean(eng::GameObject& obj);
    void CreamDrop();
    void FaceMaskComplete();
    void RashRemove();

    // The record or object a transition row names (nullptr when empty).
    tool_Items* record(BoyRecord r);
    eng::GameObject* object(BoyObject o);

    void Awake() override;
    void Start() override;
    void check(eng::SceneCheck& check) const override;

  private:
    friend class treatment::ManagerHandlers<Customer_Manager>;

    void perform(const TransitionStep& step);
    void activateTool(BoyObject tool);
    // The lookups a row's steps use, each reporting in his words ("... is past the list's
    // end, step skipped", "an object of the transition is not set, step skipped").
    void openItem(tool_Items& rec, int index, std::string_view field);
    void showIndicator(tool_Items& rec, int index, std::string_view field);
    eng::GameObject* item(tool_Items& rec, int index, std::string_view field);
    eng::GameObject* stepObject(BoyObject o);
    std::string stepField(BoyObject o, const eng::GameObject& obj) const;
    int itemIndex(const TransitionStep& step, const tool_Items& rec) const;
    eng::GameObject* panel(int n);
    std::string_view recordName(BoyRecord r) const;
};

}  // namespace game

extern template class game::treatment::ManagerHandlers<game::Customer_Manager>;
