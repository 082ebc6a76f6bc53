// The level map and what the player has reached, all kept in the preference store as
// integers (a missing key reads 0):
//   "level0".."level3"   1: the card is open (card 0 always is)
//   "Unlock"             the card that pulses; 4 after replaying a level already completed
//   "Customer1".."4"     1: that level was completed at least once
// LoadLevel names each card's level scene. A card (ItemInfo) shows its lock while its level
// is closed, pulses (scale 1.05 and back, 0.5 s, endlessly) when it is the newest open one,
// and opens its level through the loading screen when pressed; a closed card does nothing.
// A card id outside 0 to 3 fails the scene check, and is logged and ignored at use.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace eng {
class World;
}

namespace game {

// The level scenes by card id; the member's name is the scene's name.
enum class LoadLevel : int { Customer1 = 0, Customer2 = 1, Customer3 = 2, Customer4 = 3 };
inline constexpr int kLevelCount = 4;
inline constexpr int kUnlockReplayed = 4;  // "Unlock" after replaying a completed level
inline constexpr const char* kUnlockKey = "Unlock";

// The scene of card `id`, or nothing for an id outside 0 to 3.
std::optional<std::string> levelSceneOf(int id);
// "level" + id.
std::string levelKey(int id);
// Opens the lowest closed card and makes it the pulsing one, logging each card's stored
// value on the way; with all four open nothing changes.
void GetNextUnlock(eng::World& world);
// What leaving the level `scene` for the map records: a level completed before makes
// "Unlock" 4; a first completion marks it and opens the next card. Other scenes: nothing.
void recordLevelLeft(eng::World& world, const std::string& scene);

class SelectionScript;

// One card of the level map.
class ItemInfo : public eng::Component {
  public:
    ENG_COMPONENT(ItemInfo)
    eng::Ref<SelectionScript> Selection;  // the popup; not used by the card
    int id_Level = 0;
    eng::Ref<eng::Button> itemBtn;
    eng::Ref<eng::GameObject> _card;     // scaled by the pulse
    eng::Ref<eng::GameObject> lockIcon;  // shown while the level is closed

    void Start() override;
    bool Checklevel() const;
    void UnlockOrLocklevel(bool val);
    // The card was pressed: an open card loads its level through the loading screen.
    void UnlockLevel();
    bool pulsing() const { return pulsing_; }
    void check(eng::SceneCheck& check) const override;

  private:
    bool pulsing_ = false;
};

// A marker holding a card id; no behaviour.
class Item_Info : public eng::Component {
  public:
    ENG_COMPONENT(Item_Info)
    int id_Level = 0;
};

// A yes/no popup: Levelunlock_popup stores an action, Yes_No(val) runs it when val is not 0.
class SelectionScript : public eng::Component {
  public:
    ENG_COMPONENT(SelectionScript)
    std::vector<eng::Ref<eng::GameObject>> selection_Btns;
    std::function<void()> UnlockAction;

    void Levelunlock_popup(std::function<void()> action) { UnlockAction = std::move(action); }
    void Yes_No(int val) {
        if (val != 0 && UnlockAction) UnlockAction();
    }
};

}  // namespace game
