// The girl customer's treatment: the task in progress, the tools and the items each works
// on, the tool-table panels, the progress bar, and the flags and counters that the tool
// scripts and the task handlers update.
//
// Built like the boy's manager: every task ends in one call of Next_Tool_Active, which
// celebrates, asks for an ad break 1.2 s later and moves to the next task of her transition
// table (girl_transition_table.h). Her treatment ends when the hair is styled: the task
// becomes Hair_Coloring and the makeover's item list slides in.
//
// The handlers and routines that are the same for the boy come from ManagerHandlers
// (treatment/shared/manager_handlers.h); the others follow the boy's where the steps are
// the same (those live in treatment/shared/handlers.h and are called from here); where hers
// differ, the difference is written out in the handler itself.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/picture.h"
#include "game/treatment/girl/girl_cleaning_task.h"
#include "game/treatment/girl/girl_tool_items.h"
#include "game/treatment/girl/girl_transition_table.h"
#include "game/treatment/shared/manager_handlers.h"

namespace eng {
class Animator;
class ParticleSystem;
class Text;
}  // namespace eng

namespace game {

class C3_DustBin;
class Customer3_Manager;
class Girl_Item_Selection;

class Girl_Customer_Manager : public eng::Component,
                              public treatment::ManagerHandlers<Girl_Customer_Manager> {
  public:
    ENG_COMPONENT(Girl_Customer_Manager)

    // Where she differs from the boy.
    static constexpr int kWebs = 2;  // the boy has three
    static constexpr int kFaceDrops = 5;
    static constexpr double kAdBreakWait = 1.2;     // the boy waits 1.5 s
    static constexpr double kFaceCleanDelay = 1.0;  // the face pass finishes a second late
    static constexpr double kMaskDoneDelay = 1.0;
    static constexpr double kStylingDelay = 1.0;  // WaitForZoomOut
    static constexpr double kPanelDelay = 1.0;    // C3M_Delay
    static constexpr float kTweezersGlideTime = 0.2f;
    static constexpr std::size_t kToolTablePanels = 5;

    // --- authored with the scene, in declaration order
    eng::Ref<C3_DustBin> DBS;
    eng::Ref<Girl_Item_Selection> GIS;
    eng::Ref<Customer3_Manager> C3M;
    Girl_Cleaning_Task select_Task = Girl_Cleaning_Task::Twing_Leaf_Clean;
    Girl_Tool_Items _twizzer;
    std::vector<eng::Ref<eng::GameObject>> twizzer_Objects;
    std::vector<eng::Ref<eng::GameObject>> twizzer_For_Bustbin;
    std::vector<eng::Ref<eng::GameObject>> twizzer_Upper_Part;
    Girl_Tool_Items web_Cleaner;
    Girl_Tool_Items _shampoo;
    eng::Ref<eng::Animator> shampooAnim;
    eng::Ref<eng::GameObject> hand_Anim;
    eng::Ref<eng::GameObject> tapToPlay;
    eng::Ref<eng::Text> tapAndHoldTxt;
    Girl_Tool_Items _shower;
    eng::Ref<eng::ParticleSystem> shower_P;  // played and stopped by the dust layer's script
    eng::Ref<eng::GameObject> dust_layer;
    std::vector<eng::Ref<eng::Picture>> hair;
    Girl_Tool_Items _towel;
    Girl_Tool_Items _scissor;
    Girl_Tool_Items dandruff_Remove;
    eng::Ref<eng::GameObject> dandruff_Panel;
    eng::Ref<eng::GameObject> dandruff_Ind;
    std::vector<eng::SpriteId> hand_Sprite;
    std::vector<eng::Ref<eng::GameObject>> dandruff_Twizzer_For_Bustbin;
    std::vector<eng::Ref<eng::GameObject>> dandruff_Twizzer_Upper_Part;
    Girl_Tool_Items _antilice_Shampoo;
    std::vector<eng::Ref<eng::GameObject>> lices;
    Girl_Tool_Items _hair_Dry;
    eng::Ref<eng::Picture> after_Dry_Hair;
    eng::Ref<eng::GameObject> comb_Tool;
    Girl_Tool_Items _pimple_Remover;
    eng::Ref<eng::GameObject> laser_Tool;
    eng::Ref<eng::GameObject> green_Mask_Pot;
    eng::Ref<eng::GameObject> brush_For_Mask;
    Girl_Tool_Items _spray;
    eng::Ref<eng::GameObject> green_ScratchCard;
    std::vector<eng::Ref<eng::GameObject>> water_Drop;
    eng::Ref<eng::GameObject> _straightner;
    eng::Ref<eng::GameObject> _curler;
    std::vector<eng::Ref<eng::Picture>> hair_Style;
    eng::Ref<eng::GameObject> next_btn;
    std::vector<eng::Ref<eng::GameObject>> tool_Table;
    eng::Ref<eng::GameObject> dustBin;
    eng::Ref<eng::ParticleSystem> dustBin_P;
    eng::Ref<eng::GameObject> dustBin2;
    eng::Ref<eng::ParticleSystem> dustBin2_P;
    std::vector<eng::Ref<eng::ParticleSystem>> task_P;
    int particle_Index = 0;
    eng::Ref<eng::GameObject> emptybar;
    eng::Ref<eng::Picture> fillbar;
    std::array<bool, 4> showring{true, true, true, true};
    std::array<bool, 4> cleaning{true, true, true, true};
    std::array<bool, 2> combing{};
    std::array<bool, 4> checkProgress{};
    bool mask_bool = true;
    int content_Index = 1;
    bool isAllOk = false;
    bool isDandruff = true;
    bool isCutting = true;
    bool isad = false;
    bool isSkip = false;
    eng::Ref<eng::GameObject> _skip_Btn;
    eng::Ref<eng::GameObject> cotton;
    eng::Ref<eng::GameObject> cotton_Ind;
    eng::Ref<eng::Animator> zoom_Anim;
    bool isZoomIn = false;
    bool isZoomOut = false;

    Girl_Customer_Manager();

    // --- the sequencer
    // Finishes the task in progress and starts the next one.
    void Next_Tool_Active();
    // Timed routines started by rows of her table.
    eng::Routine C3M_Delay();
    eng::Routine WaitForZoomOut();

    // --- task handlers, called by the tool scripts (with those of ManagerHandlers)
    // After a pick with the tweezers (obj: the tweezers tool that picked); the caller runs
    // the routine.
    eng::Routine Twing_Leaf_Active(eng::Ref<eng::GameObject> obj);
    void WebRemove(eng::GameObject& obj);
    void FoamRemove(eng::GameObject& obj);
    void ShowerFunction();
    void WaterClean(eng::GameObject& obj);
    void FaceMaskComplete();
    // The makeover's next button (and her steamer, which moves her list on by itself): the
    // reveal once every choice is made; otherwise, while colouring, the steamer; while
    // choosing, the next panel of the item list.
    void OnclickNext();

    // Whether this is the third customer's scene (C3M refers to a marker).
    bool hasMarker() const;
    // The record or object a transition row names (nullptr, with a log line, when empty).
    Girl_Tool_Items* record(GirlRecord r);
    eng::GameObject* object(GirlObject o);

    void Start() override;
    void check(eng::SceneCheck& check) const override;

  private:
    friend class treatment::ManagerHandlers<Girl_Customer_Manager>;

    void perform(const GirlStep& step);
    void activateTool(GirlObject tool);
    // The lookups a row's steps use, each reporting "<field>[i] is missing, skipped".
    void openItem(Girl_Tool_Items& rec, long long index, std::string_view field);
    void showIndicator(Girl_Tool_Items& rec, long long index, std::string_view field);
    eng::GameObject* item(Girl_Tool_Items& rec, long long index, std::string_view field);
    eng::GameObject* stepObject(GirlObject o);
    std::string_view stepField(GirlObject o, const eng::GameObject& obj) const;
    long long itemIndex(const GirlStep& step, const Girl_Tool_Items& rec) const;
    std::string_view recordName(GirlRecord r) const;
    // The dust layer's area: its polygon area with the marker, its box area without.
    void setDustArea(eng::GameObject* dust, bool on);
    eng::GameObject* panel(int n);
};

}  // namespace game

extern template class game::treatment::ManagerHandlers<game::Girl_Customer_Manager>;

namespace game {

// The record's name as a field ("web_Cleaner").
std::string_view girlRecordName(GirlRecord r);
// The object's name as a field ("web_Cleaner.tool", "the parent of dandruff_Ind").
std::string_view girlObjectName(GirlObject o);

}  // namespace game
