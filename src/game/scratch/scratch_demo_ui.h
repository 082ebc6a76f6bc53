// The progress watcher of one scratch surface: when the erased fraction reaches the mode's
// threshold it snaps the surface to its end state and finishes the treatment step.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/scratch/scratch_types.h"

namespace game {

class ScratchCardManager;
class ScratchCard;
class EraseProgress;
class Customer_Manager;
class Girl_Customer_Manager;
class ItemSelection;
class Girl_Item_Selection;
class MyDragScript;

class ScratchDemoUI : public eng::Component {
  public:
    ENG_COMPONENT(ScratchDemoUI)

    float ProgressEndValue = 0.98f;   // Erase threshold
    float ProgressEndValue2 = 0.05f;  // Restore threshold
    eng::Ref<ScratchCardManager> CardManager;
    eng::Ref<ScratchCard> Card;
    eng::Ref<game::EraseProgress> EraseProgress;
    ScratchMode SelectMode = ScratchMode::Erase;
    bool isfirst = true;  // the first progress report is ignored
    eng::Ref<Customer_Manager> cm;
    eng::Ref<Girl_Customer_Manager> gcm;
    eng::Ref<ItemSelection> IS;
    eng::Ref<Girl_Item_Selection> GIS;
    eng::Ref<MyDragScript> _Drag;

    // Sets the mode and, a moment later, the surface's starting state.
    void OnDropdown(ScratchMode id);
    // Asks the card to forget its stored positions on its next frame.
    void ResetInput();
    // Restore: brush scale (1, 1) and the mask filled (nothing of the layer shows yet);
    // Erase: the mask cleared (the whole layer shows).
    void wait();
    void OnEraseProgress(float progress);

    bool completed() const { return completed_; }

    void Start() override;

  private:
    // The treatment step's finishing actions for the manager of the scene.
    void completeTask(ScratchMode mode);
    // The boy's colour is painted on: the brush goes, the steamer comes and sets it.
    void colourPaintedOn();

    bool completed_ = false;
};

}  // namespace game
