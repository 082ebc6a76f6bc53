#include "game/scratch/scratch_demo_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_preset.h"
#include "game/makeover/item_selection.h"
#include "game/makeover/makeover_steps.h"
#include "game/scratch/erase_progress.h"
#include "game/scratch/scratch_card.h"
#include "game/shell/sound_index.h"
#include "game/shell/sound_manager.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"

namespace game {

void ScratchDemoUI::Start() {
    // The tool that rubs this surface takes its input switch from this watcher.
    if (MyDragScript* drag = _Drag.get()) drag->_Scratch = this;
    if (auto* progress = EraseProgress.get())
        progress->OnProgress.subscribe(*this, [this](float p) { OnEraseProgress(p); });
    else
        log().write("ScratchDemoUI: no EraseProgress on " + gameObject().path());
    OnDropdown(SelectMode);
}

void ScratchDemoUI::OnDropdown(ScratchMode id) {
    SelectMode = id;
    if (ScratchCard* card = Card.get())
        card->setMode(id);
    else
        log().write("ScratchDemoUI: no Card on " + gameObject().path());
    Invoke("wait", 0.001, [this] { wait(); });
}

void ScratchDemoUI::ResetInput() {
    if (ScratchCard* card = Card.get()) card->canReset = true;
}

void ScratchDemoUI::wait() {
    ScratchCard* card = Card.get();
    if (!card) {
        log().write("ScratchDemoUI: no Card on " + gameObject().path());
        return;
    }
    if (SelectMode == ScratchMode::Restore) {
        card->BrushScale = {1, 1};
        card->FillInstantly();
    } else {
        card->ClearInstantly();
    }
}

void ScratchDemoUI::OnEraseProgress(float progress) {
    if (isfirst) {
        isfirst = false;
        return;
    }
    if (completed_) return;
    ScratchCard* card = Card.get();
    if (!card) {
        log().write("ScratchDemoUI: no Card on " + gameObject().path());
        return;
    }
    const ScratchMode mode = card->Mode();
    if (mode == ScratchMode::Erase) {
        if (progress < ProgressEndValue) return;
        card->FillInstantly();
    } else {
        if (progress > ProgressEndValue2) return;
        card->ClearInstantly();
    }
    completed_ = true;
    completeTask(mode);
}

namespace {

// Takes a tool out of the player's hand and flies it back to its place.
void dragOff(eng::Log& log, const eng::Ref<eng::GameObject>& tool, std::string_view field) {
    eng::GameObject* obj = tool.get();
    MyDragScript* drag = obj ? obj->get<MyDragScript>() : nullptr;
    if (!drag) {
        log.write("ScratchDemoUI: " + std::string(field) + " has no drag component; not sent away");
        return;
    }
    drag->Drag_off(false);
}

}  // namespace

void ScratchDemoUI::colourPaintedOn() {
    ItemSelection* is = IS.get();
    if (!is) {
        log().write("ScratchDemoUI: IS is not set; the colour is on but no steamer comes");
        return;
    }
    dragOff(log(), is->color_Brush, "IS.color_Brush");
    if (eng::GameObject* steamer = is->steamer.get()) {
        steamer->SetActive(true);
        eng::restartPreset(*steamer, "Down");
    } else {
        log().write("ScratchDemoUI: IS.steamer is not set");
    }
    is->StartCoroutine(is->SteamerDelay(), "SteamerDelay");
}

void ScratchDemoUI::completeTask(ScratchMode mode) {
    // The boy's manager is asked first; a row that moves it on cannot match a second one,
    // since the task is read again for every test.
    if (Customer_Manager* boy = cm.get()) {
        if (mode == ScratchMode::Erase) {
            if (boy->select_Task == CleaningTask::Trimming) {
                dragOff(log(), boy->trimmer, "trimmer");
                boy->Next_Tool_Active();
            } else if (boy->select_Task == CleaningTask::Shaving) {
                dragOff(log(), boy->razor, "razor");
                boy->Next_Tool_Active();
                if (SoundManager* sound = SoundManager::Instance(world()))
                    sound->PlayToolSound(sound::kToolRazor, false);
            }
        } else {
            if (boy->select_Task == CleaningTask::Face_Cream) {
                // The brush stays in the player's hand while a dab is still to be worked in:
                // the manager sends it away once both halves of the cream task are done.
                boy->creambool[1] = true;
                boy->FaceMaskComplete();
            } else if (boy->select_Task == CleaningTask::Shaving_Cream) {
                boy->Next_Tool_Active();
            } else if (boy->select_Task == CleaningTask::Hair_Coloring) {
                colourPaintedOn();
            }
        }
        return;
    }
    if (Girl_Customer_Manager* girl = gcm.get()) {
        if (mode == ScratchMode::Erase) {
            if (girl->select_Task == Girl_Cleaning_Task::Hair_Cutting) {
                dragOff(log(), girl->_scissor.tool, "_scissor.tool");
                girl->Next_Tool_Active();
            }
        } else if (girl->select_Task == Girl_Cleaning_Task::Face_Masking) {
            dragOff(log(), girl->brush_For_Mask, "brush_For_Mask");
            girl->FaceMaskComplete();
        } else if (girl->select_Task == Girl_Cleaning_Task::Hair_Coloring) {
            // Her colour is on: the next button brings the steamer.
            makeover::slideInNext(*this, girl->next_btn.get());
        }
    }
}

}  // namespace game
