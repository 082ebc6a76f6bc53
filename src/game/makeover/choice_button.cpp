/*
 * Routes a list button's click to the makeover it belongs to, and checks the button's setup
 * against that makeover's sprite lists. A press looks at IS first and GIS second, then switches on
 * the choice to reach the matching handler with the index unchanged. The scene check uses a
 * parallel pair of switches to find the list the same choice reaches, so a new choice has to be
 * added to both the press and the list functions.
 */
#include "game/makeover/choice_button.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/makeover/girl_item_selection.h"
#include "game/makeover/item_selection.h"

namespace game {

std::string_view choiceName(Choice c) {
    switch (c) {
        case Choice::Hair:
            return "Hair";
        case Choice::Color:
            return "Color";
        case Choice::Shirt:
            return "Shirt";
        case Choice::Beard:
            return "Beard";
        case Choice::Cap:
            return "Cap";
        case Choice::Glasses:
            return "Glasses";
        case Choice::Hairband:
            return "Hairband";
        case Choice::Necklace:
            return "Necklace";
        case Choice::UnEquip:
            return "UnEquip";
    }
    // Reached only by a value outside the enum, such as one cast from an integer, so the name is
    // never null.
    return "?";
}

namespace {

// The index goes on unchecked. For UnEquip it is no sprite index but the part to take off: 0
// beard, 1 cap, 2 glasses.
void boyPress(ItemSelection& is, Choice c, int i) {
    switch (c) {
        case Choice::Hair:
            is.OnClickHair(i);
            break;
        case Choice::Color:
            is.OnColorClick(i);
            break;
        case Choice::Shirt:
            is.OnClickShirt(i);
            break;
        case Choice::Beard:
            is.OnClickBeard(i);
            break;
        case Choice::Cap:
            is.OnClickCap(i);
            break;
        case Choice::Glasses:
            is.OnClickGlasses(i);
            break;
        case Choice::UnEquip:
            is.UnEquipItems(i);
            break;
        // The boy's makeover has no handler for these two, so the press writes a log line and
        // changes nothing.
        case Choice::Hairband:
        case Choice::Necklace:
            is.log().write("ChoiceButton: the boy has no such choice");
            break;
    }
}

// As for the boy, UnEquip's index names a part, here 0 for the hairband and 1 for the necklace.
void girlPress(Girl_Item_Selection& gis, Choice c, int i) {
    switch (c) {
        case Choice::Hair:
            gis.OnClickHair(i);
            break;
        case Choice::Color:
            gis.OnColorClick(i);
            break;
        case Choice::Shirt:
            gis.OnClickShirt(i);
            break;
        case Choice::Hairband:
            gis.OnClickHairband(i);
            break;
        case Choice::Necklace:
            gis.OnClickNecklace(i);
            break;
        case Choice::UnEquip:
            gis.UnEquipItems(i);
            break;
        case Choice::Beard:
        case Choice::Cap:
        case Choice::Glasses:
            gis.log().write("ChoiceButton: the girl has no such choice");
            break;
    }
}

// The list the choice indexes, and its field name; nullptr when it indexes none.
const std::vector<eng::SpriteId>* boyList(const ItemSelection& is, Choice c, const char*& f) {
    switch (c) {
        case Choice::Hair:
            // The comma operator sets the field name first and then yields the list's address, so
            // name and list are filled together. The default case leaves the name untouched, and
            // callers may read it only when the list is not null.
            return f = "black_Hair", &is.black_Hair;
        case Choice::Color:
            return f = "_color.change_Image_Sp", &is._color.change_Image_Sp;
        case Choice::Shirt:
            return f = "_shirt.change_Image_Sp", &is._shirt.change_Image_Sp;
        case Choice::Beard:
            return f = "_beard.change_Image_Sp", &is._beard.change_Image_Sp;
        case Choice::Cap:
            return f = "_cap.change_Image_Sp", &is._cap.change_Image_Sp;
        case Choice::Glasses:
            return f = "_glasses.change_Image_Sp", &is._glasses.change_Image_Sp;
        default:
            return nullptr;
    }
}

const std::vector<eng::SpriteId>* girlList(const Girl_Item_Selection& gis, Choice c,
                                           const char*& f) {
    switch (c) {
        case Choice::Hair:
            // A press reads the list of the colour selected at that moment, which the check can't
            // know. black_Hair stands in for all seven, because the girl's own check measures the
            // other style lists against its size.
            return f = "black_Hair", &gis.black_Hair;
        case Choice::Color:
            return f = "_color.change_Image_Sp", &gis._color.change_Image_Sp;
        case Choice::Shirt:
            return f = "_shirt.change_Image_Sp", &gis._shirt.change_Image_Sp;
        case Choice::Hairband:
            return f = "_hair_band.change_Image_Sp", &gis._hair_band.change_Image_Sp;
        case Choice::Necklace:
            return f = "_necklace.change_Image_Sp", &gis._necklace.change_Image_Sp;
        default:
            return nullptr;
    }
}

}  // namespace

void ChoiceButton::Press() {
    // When both references are set, IS wins and the girl's makeover is not called.
    if (ItemSelection* is = IS.get())
        boyPress(*is, choice, index);
    else if (Girl_Item_Selection* gis = GIS.get())
        girlPress(*gis, choice, index);
    else
        log().write("ChoiceButton: neither IS nor GIS is set on " + gameObject().path());
}

void ChoiceButton::check(eng::SceneCheck& check) const {
    if (!IS && !GIS) {
        check.fail("IS", "is not set (nor GIS)");
        // Without this return the line below would dereference an unset GIS.
        return;
    }
    const char* field = nullptr;
    const std::vector<eng::SpriteId>* list =
        IS ? boyList(*IS.get(), choice, field) : girlList(*GIS.get(), choice, field);
    // A choice the customer lacks has no list either, so it is reported here once and the index
    // test below is skipped. UnEquip also has no list, which leaves its index unchecked.
    if (IS ? (choice == Choice::Hairband || choice == Choice::Necklace)
           : (choice == Choice::Beard || choice == Choice::Cap || choice == Choice::Glasses))
        check.fail(
            "choice",
            std::string("is ").append(choiceName(choice)).append(", which this customer has not"));
    // The negative test comes first because the cast would turn -1 into a huge number. With 7
    // entries, index 6 passes and 7 fails.
    if (list && (index < 0 || static_cast<std::size_t>(index) >= list->size()))
        check.fail("index", std::string("is ")
                                .append(std::to_string(index))
                                .append(", but ")
                                .append(IS ? "IS." : "GIS.")
                                .append(field)
                                .append(" has ")
                                .append(std::to_string(list->size()))
                                .append(" entries"));
}

}  // namespace game
