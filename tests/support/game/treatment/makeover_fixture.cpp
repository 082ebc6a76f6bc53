/*
 * Builds a makeover scene in code and hooks it to a selection object that already exists, once for
 * the boy and once for the girl. Both builders fill the panels first, then the character's
 * pictures and the scratch surface, and finally call the shared template for the bowl, steamer,
 * frames and buttons. That order matters at the end: the surface's watcher needs the brush's drag
 * script, and the brush exists only after the shared step. Sprite ids come from one naming
 * function, so a test can work out the id it expects from a part, an index and a colour.
 */
#include "support/game/treatment/makeover_fixture.h"

#include <array>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_rect.h"
#include "game/makeover/choice_button.h"
#include "game/makeover/girl_item_selection.h"
#include "game/makeover/item_selection.h"
#include "game/makeover/next_button_guard.h"
#include "game/scratch/erase_progress.h"
#include "game/scratch/scratch_card.h"
#include "game/scratch/scratch_card_manager.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/scratch/scratch_images.h"
#include "game/shell/game_manager.h"
#include "game/tools/my_drag_script.h"
#include "game/treatment/customer_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "support/game/treatment/fixture_builder.h"

namespace game {

namespace {

using eng::GameObject;
using eng::Vec2;
using Builder = treatment::FixtureBuilder;

// The order is a contract: both builders pair entry c with entry c of their own list of hair
// fields, so reordering one side alone would give a field another colour's sprites.
constexpr std::array<const char*, 7> kColours = {"black",  "blue",   "brown", "green",
                                                 "orange", "purple", "red"};

// Ids run from 0 to n - 1, so sprites("hair", 4, "red") gives hair_0_red to hair_3_red.
std::vector<eng::SpriteId> sprites(const std::string& part, int n, const std::string& colour = "") {
    std::vector<eng::SpriteId> out;
    for (int i = 0; i < n; ++i) out.push_back(fixtureSprite(part, i, colour));
    return out;
}

// Relies on b.ui giving the new object a Picture, since the result of get is used without a check.
// Inactive and transparent are separate ways to start hidden: callers pass active = false for the
// first and alpha 0 for the second.
eng::Picture& picture(Builder& b, const std::string& name, GameObject* parent, bool active = true,
                      float alpha = 1.0f) {
    auto& o = b.ui(name, parent, {}, active);
    auto* p = o.get<eng::Picture>();
    p->raycastTarget = false;
    p->setAlpha(alpha);
    return *p;
}

// A panel of the list: inactive but for the first, holding its choice buttons in a row.
template <class Selection>
GameObject& panel(Builder& b, GameObject& list, int n, Selection& sel,
                  std::vector<std::pair<Choice, int>> buttons) {
    // The panel number serves as both the name suffix and the test for the one panel that starts
    // active.
    auto& p = b.ui("Content" + std::to_string(n), &list, {}, n == 0);
    p.get<eng::Picture>()->raycastTarget = false;
    // Buttons sit 105 apart from -500, so a row of seven ends at -500 + 6 * 105 = 130.
    float x = -500;
    for (auto [choice, index] : buttons) {
        GameObject& o =
            b.ui(std::string("Pick").append(choiceName(choice)).append(std::to_string(index)), &p,
                 {x, 0});
        x += 105;
        auto& c = o.add<ChoiceButton>();
        // The test has to be made at compile time, because the two fields take different selection
        // types and the branch not taken would fail to compile.
        if constexpr (std::is_same_v<Selection, ItemSelection>)
            c.IS = &sel;
        else
            c.GIS = &sel;
        c.choice = choice;
        c.index = index;
        // The lambda keeps the component's address, not the loop's local name, as it runs long
        // after this function has returned.
        o.add<eng::Button>().onClick.AddListener(c, [cp = &c] { cp->Press(); });
    }
    return p;
}

// An un-equip button is appended last, and its index names the kind of item to take off, not its
// place in the row. row(Choice::Cap, 3, 1) gives Cap 0, 1, 2 and then UnEquip 1. Zero is a valid
// index, so -1 stands for no such button.
std::vector<std::pair<Choice, int>> row(Choice c, int n, int unEquip = -1) {
    std::vector<std::pair<Choice, int>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(c, i);
    if (unEquip >= 0) out.emplace_back(Choice::UnEquip, unEquip);
    return out;
}

// The hair-colour surface, painted on (Restore) by the brush.
ScratchDemoUI& colourSurface(Builder& b, GameObject& parent, eng::Picture*& picture) {
    auto& w = b.world();
    // Both images are registered under the ids that the manager's surface and brush settings use
    // below.
    w.system<ScratchImages>().add("fixture_surface", AlphaImage::filled(64, 64, 255));
    w.system<ScratchImages>().add("fixture_brush", AlphaImage::filled(4, 4, 10));
    auto& o = b.ui("ScratchHair", &parent, {}, false);
    // Handed back through the reference parameter, because the return value is already taken by
    // the watcher.
    picture = o.get<eng::Picture>();
    picture->raycastTarget = false;
    auto& card = o.add<ScratchCard>();
    card.InputEnabled = false;
    auto& progress = o.add<EraseProgress>();
    progress.Card = &card;
    auto& manager = o.add<ScratchCardManager>();
    manager.Card = &card;
    manager.RenderType = ScratchCardRenderType::CanvasRenderer;
    // One object plays both card roles; the render type set above is the canvas one.
    manager.ImageCard = &o;
    manager.SpriteCard = &o;
    manager.ScratchSurfaceSprite = "fixture_surface";
    manager.ScratchSurfaceSpriteHasAlpha = true;
    manager.EraseTexture = "fixture_brush";
    manager.Mode = ScratchMode::Restore;
    // The watcher comes back only partly wired: the customer manager, the selection and the drag
    // script differ by scene or do not exist yet, so the caller sets them.
    auto& watcher = o.add<ScratchDemoUI>();
    watcher.Card = &card;
    watcher.CardManager = &manager;
    watcher.EraseProgress = &progress;
    watcher.SelectMode = ScratchMode::Restore;
    return watcher;
}

// What both makeovers share: list, bowl and brush, steamer and bar, frames, fade, buttons.
template <class Selection>
void common(Builder& b, Selection& s, GameObject& customer) {
    auto& gm = b.world().createObject("GameManager");
    auto& confetti = b.ui("Confetti", nullptr, {}, false);
    gm.add<GameManager>().P_Confitte = &confetti;

    auto& bowl = b.ui("Bowl", nullptr, {600, -300}, false);
    // The bowl is created at its "In" position but inactive, whereas the steamer below is created
    // at its "Up" position.
    Builder::preset(bowl, "In", {600, -300, 0});
    Builder::preset(bowl, "Out", {1200, -300, 0});
    s.bowl = &bowl;
    s._color.change_Image = &picture(b, "BowlColour", &bowl);
    // Seven sprites, color_0 to color_6, to match the seven buttons of the colour panel.
    s._color.change_Image_Sp = sprites("color", 7);
    auto& brush = b.tool("ColorBrush", "Untagged", true);
    brush.setParent(&bowl);  // it comes and goes with the bowl
    s.color_Brush = &brush;
    s.apparel = &picture(b, "Apparel", &customer).gameObject();

    auto& steamer = b.ui("Steamer", nullptr, {0, 800}, false);
    Builder::preset(steamer, "Down", {0, 300, 0});
    Builder::preset(steamer, "Up", {0, 800, 0});
    s.steamer = &steamer;
    s.emptybar = &b.ui("SteamBar", &steamer);
    auto& fill = picture(b, "SteamFill", s.emptybar.get());
    // The bar starts empty.
    fill.fillAmount = 0;
    s.fillbar = &fill;

    s._character = &customer;
    auto& oldBg = b.ui("OldLookBg", nullptr, {}, false);
    s.oldLook_Bg = &oldBg;
    auto& oldLook = b.ui("OldLook", &oldBg);
    s.oldLook = &oldLook.add<eng::CanvasGroup>();
    auto& newLook = b.ui("NewLook", &oldBg);
    auto& group = newLook.add<eng::CanvasGroup>();
    // The new look is hidden by its group's alpha while its object stays active. Both looks also
    // sit under an inactive background, so neither shows until that is switched on.
    group.alpha = 0;
    s.newLook = &group;
    // The inner call runs first, which nests Holder in Frame and Frame in the new look.
    b.ui("Holder", &b.ui("Frame", &newLook));
    auto& fade = picture(b, "FadeImage", nullptr, false, 0.0f);
    s.fade_Image = &fade;
    // Each pair holds the address of a selection field and the name of the button to store there.
    // Both buttons start at the same spot, 400 below their "In" position.
    for (auto [field, name] : {std::pair{&s._camera, "CameraBtn"}, {&s._next, "NextLevelBtn"}}) {
        GameObject& o = b.ui(name, nullptr, {700, -800});
        Builder::preset(o, "In", {700, -400, 0});
        *field = &o.add<eng::Button>();
    }
}

}  // namespace

std::string fixtureSprite(const std::string& part, int n, const std::string& colour) {
    std::string id = part + "_" + std::to_string(n);
    // Without a colour there is no second underscore, so the id ends in the number.
    if (!colour.empty()) id.append("_").append(colour);
    return id;
}

// The selection's itemScroller must be set before the call, as the panels are parented to its
// object.
void addBoyMakeover(Builder& b, Customer_Manager& cm, ItemSelection& is) {
    auto& list = is.itemScroller->gameObject();
    // Cleared first so that a panel's place in the list equals the number passed to panel().
    is.content.clear();
    is.content.push_back(&panel(b, list, 0, is, row(Choice::Hair, 4)));
    is.content.push_back(&panel(b, list, 1, is, row(Choice::Color, 7)));
    is.content.push_back(&panel(b, list, 2, is, row(Choice::Shirt, 4)));
    // Un-equip indices 0, 1 and 2 stand for beard, cap and glasses here; the girl's scene uses 0
    // for hairband and 1 for necklace.
    is.content.push_back(&panel(b, list, 3, is, row(Choice::Beard, 3, 0)));
    is.content.push_back(&panel(b, list, 4, is, row(Choice::Cap, 3, 1)));
    is.content.push_back(&panel(b, list, 5, is, row(Choice::Glasses, 3, 2)));
    // The scroller starts on panel 0, the one left active.
    is.itemScroller->content = is.content[0];

    auto& look = b.ui("Look", nullptr, {0, -100});
    look.get<eng::Picture>()->raycastTarget = false;
    picture(b, "Chair", &look);  // the first child, hidden by the reveal
    is.default_Hair = &picture(b, "DefaultHair", &look);
    is.actual_Hair = &picture(b, "ActualHair", &look, false);
    is.colored_Hair = &picture(b, "ColoredHair", &look, true, 0.0f);
    eng::Picture* scratchHair = nullptr;
    auto& watcher = colourSurface(b, look, scratchHair);
    watcher.cm = &cm;
    watcher.IS = &is;
    // Filled in on the last line, once common() has made the brush.
    watcher._Drag = nullptr;
    is.sctatch_Color_Hair = scratchHair;
    is._scratch = watcher.CardManager;
    for (auto [part, name, n] : {std::tuple{&is._shirt, "Shirt", 4},
                                 {&is._beard, "Beard", 3},
                                 {&is._cap, "Cap", 3},
                                 {&is._glasses, "Glasses", 3}}) {
        part->change_Image = &picture(b, std::string(name) + "Image", &look, false);
        std::string lower = name;
        // Turns "Shirt" into "shirt" to form the sprite ids. The arithmetic holds only for names
        // that begin with a capital ASCII letter.
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        part->change_Image_Sp = sprites(lower, n);
    }
    is._beard.change_Image->gameObject().add<eng::Canvas>().overrideSorting = true;
    is.default_Hair_Sp = sprites("hair_paint", 4);
    auto lists = std::array{&is.black_Hair,  &is.blue_Hair,   &is.brown_Hair, &is.green_Hair,
                            &is.orange_Hair, &is.purple_Hair, &is.red_Hair};
    // The array holds pointers, so this fills the selection's own fields. With c = 5, purple_Hair
    // receives hair_0_purple to hair_3_purple.
    for (std::size_t c = 0; c < lists.size(); ++c) *lists[c] = sprites("hair", 4, kColours[c]);

    auto& next = b.ui("MakeoverNext", nullptr, {420, -600}, false);
    Builder::preset(next, "Out", {420, -600, 0});
    auto& guard = next.add<NextButtonGuard>();
    // The click goes to the guard's Press, and OnclickNext is listed on the guard's onPress, not
    // on the button itself.
    guard.onPress.AddListener(is, [isp = &is] { isp->OnclickNext(); });
    next.add<eng::Button>().onClick.AddListener(guard, [g = &guard] { g->Press(); });
    is.next_btn = &next;
    common(b, is, look);
    // Must follow common(), which creates the brush and sets color_Brush.
    watcher._Drag = is.color_Brush->get<MyDragScript>();
}

void addGirlMakeover(Builder& b, Girl_Customer_Manager& gcm, Girl_Item_Selection& gis) {
    auto& list = gis.itemScroller->gameObject();
    gis.content.clear();
    gis.content.push_back(&panel(b, list, 0, gis, row(Choice::Color, 7)));
    gis.content.push_back(&panel(b, list, 1, gis, row(Choice::Hair, 4)));
    gis.content.push_back(&panel(b, list, 2, gis, row(Choice::Shirt, 4)));
    gis.content.push_back(&panel(b, list, 3, gis, row(Choice::Hairband, 3, 0)));
    gis.content.push_back(&panel(b, list, 4, gis, row(Choice::Necklace, 3, 1)));
    // Panel 0 was created active, so this leaves the girl's scene with no panel showing at the
    // start.
    for (auto& p : gis.content) p->SetActive(false);

    auto& look = b.ui("Look", nullptr, {0, -100});
    look.get<eng::Picture>()->raycastTarget = false;
    picture(b, "Chair", &look);
    gis.default_Hair = &picture(b, "DefaultHair", &look);
    gis.colored_Hair = &picture(b, "ColoredHair", &look, true, 0.0f);
    eng::Picture* scratchHair = nullptr;
    auto& watcher = colourSurface(b, look, scratchHair);
    watcher.gcm = &gcm;
    watcher.GIS = &gis;
    gis.sctatch_Color_Hair = scratchHair;
    gis._scratch = watcher.CardManager;
    gis.default_Shirt = &picture(b, "DefaultShirt", &look).gameObject();
    // The sprite name has its own column here because the object names carry an "Image" suffix
    // that the ids lack.
    for (auto [part, name, sprite, n] : {std::tuple{&gis._shirt, "ShirtImage", "shirt", 4},
                                         {&gis._hair_band, "HairbandImage", "hairband", 3},
                                         {&gis._necklace, "NecklaceImage", "necklace", 3}}) {
        part->change_Image = &picture(b, name, &look, false);
        part->change_Image_Sp = sprites(sprite, n);
    }
    gis.default_Hair_Sp = sprites("shape_paint", 2);
    auto shapes = std::array{&gis.straight_curls_black_Hair,  &gis.straight_curls_blue_Hair,
                             &gis.straight_curls_brown_Hair,  &gis.straight_curls_green_Hair,
                             &gis.straight_curls_orange_Hair, &gis.straight_curls_purple_Hair,
                             &gis.straight_curls_red_Hair};
    auto styles = std::array{&gis.black_Hair,  &gis.blue_Hair,   &gis.brown_Hair, &gis.green_Hair,
                             &gis.orange_Hair, &gis.purple_Hair, &gis.red_Hair};
    // One pass fills two sets per colour: two shapes and four styles, the latter matching the four
    // hairstyle buttons. For c = 0 these are shape_0_black to shape_1_black and style_0_black to
    // style_3_black.
    for (std::size_t c = 0; c < shapes.size(); ++c) {
        *shapes[c] = sprites("shape", 2, kColours[c]);
        *styles[c] = sprites("style", 4, kColours[c]);
    }

    // The button belongs to the manager and may be unset; in that case the wiring is skipped and
    // the rest of the scene is still built.
    if (GameObject* next = gcm.next_btn.get()) {
        auto& guard = next->add<NextButtonGuard>();
        guard.onPress.AddListener(gcm, [m = &gcm] { m->OnclickNext(); });
        next->add<eng::Button>().onClick.AddListener(guard, [g = &guard] { g->Press(); });
    }
    common(b, gis, look);
    // As in the boy's scene, the drag script can be fetched only after common() has run.
    watcher._Drag = gis.color_Brush->get<MyDragScript>();
}

}  // namespace game
