// The makeover part of the boy and girl fixture scenes: the item list with its panels of
// choice buttons (sprite ids "<part>_<n>"), the bowl with the brush, the hair pictures and
// the hair-colour scratch surface, the steamer with its bar, the next button behind its
// press guard, the before/after frames, the fade, the camera and next-level buttons, and
// the scene's GameManager with its confetti.
//
// Boy panels: 0 hair (4 styles), 1 colours (7), 2 shirts (4), 3 beards (3) and an un-equip
// button, 4 caps (3) and un-equip, 5 glasses (3) and un-equip. Girl panels: 0 colours, 1
// hairstyles (4), 2 shirts (4), 3 hairbands (3) and un-equip, 4 necklaces (3) and un-equip.
// Buttons are named "Pick<Choice><index>" ("PickHair2", "PickColor6", "PickUnEquip1").
#pragma once

#include <string>

namespace game {
class Customer_Manager;
class Girl_Customer_Manager;
class ItemSelection;
class Girl_Item_Selection;
namespace treatment {
class FixtureBuilder;
}

// The sprite id the fixture gives a part's n-th choice: "shirt_2", "hair_1_red".
std::string fixtureSprite(const std::string& part, int n, const std::string& colour = "");

void addBoyMakeover(treatment::FixtureBuilder& b, Customer_Manager& cm, ItemSelection& is);
// The girl's next button is the manager's (the fixture's "NextBtn"); this puts its guard on.
void addGirlMakeover(treatment::FixtureBuilder& b, Girl_Customer_Manager& gcm,
                     Girl_Item_Selection& gis);

}  // namespace game
