#include "scenes/girl_level.h"

#include <array>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/customer/dandruff_button.h"
#include "game/customer/face_reactions.h"
#include "game/customer/work_in_drops.h"
#include "game/makeover/girl_item_selection.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/shell/game_manager.h"
#include "game/tools/dispense/dispenser.h"
#include "game/tools/dispense/tap_to_play.h"
#include "game/tools/fade/fade_layers.h"
#include "game/tools/hair/hair_particle.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/tweezers/dust_bin.h"
#include "game/tools/tweezers/twing_leaf_remove.h"
#include "game/treatment/girl/customer3_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "game/treatment/shared/counts.h"
#include "game/ui/step_aside.h"
#include "scenes/customer_pieces.h"
#include "scenes/girl_level_check.h"
#include "scenes/level_builder.h"
#include "scenes/level_exits.h"
#include "scenes/makeover_pieces.h"
#include "scenes/photo_pieces.h"
#include "scenes/salon_pieces.h"
#include "scenes/scene_kit.h"

namespace scenes {

GirlLevel customer2() {
    return {.scene = "Customer2", .marker = false};
}
GirlLevel customer3() {
    return {.scene = "Customer3", .marker = true};
}

namespace {

using game::Girl_Customer_Manager;

// Her own tools (the layout draws and places them).
const ToolPiece kScissors{.name = "Scissor"};
const ToolPiece kStraightener{.name = "Straightner"};
const ToolPiece kCurler{.name = "Curler"};
const ToolPiece kMaskBrush{.name = "Brush"};

// How many of each item her tasks wait for.
constexpr std::size_t kDrops = 8, kLice = 3, kPimples = 8, kFoamBlobs = 14;
// Her hairstyles.
constexpr int kStyles = 4;

class GirlBuilder : LevelBuilder {
  public:
    GirlBuilder(eng::World& w, const GirlLevel& level, const Layout& layout)
        : LevelBuilder(w, layout), level_(level) {}

    void build() {
        openLevel(w_);

        auto& gcmObj = w_.createObject("Girl_Customer_Manager");
        gcm_ = &gcmObj.add<Girl_Customer_Manager>();
        owner_.gcm = gcm_;
        gcmObj.add<GirlLevelCheck>().gcm = gcm_;
        if (level_.marker)
            gcm_->C3M = &w_.createObject("Customer3_Manager").add<game::Customer3_Manager>();
        gcm_->select_Task = level_.marker ? game::Girl_Cleaning_Task::Pimple_Exit
                                          : game::Girl_Cleaning_Task::Twing_Leaf_Clean;

        kit_.placedPicture("Background", nullptr);
        makeover();
        customer_ = &parts_.customer();
        buildCustomer();
        dandruffButton(*gcm_,
                       [this](GameObject& b) { b.add<game::GirlDandruffButton>().gcm = gcm_; });
        auto& tweezers = dandruffPanel(*gcm_);
        gcm_->dandruff_Remove.tool_Pos = Kit::drag(tweezers).OutPos;
        toolTable();
        floatingTools();
        loadedCopies(*gcm_, gcm_->_twizzer.removeable_Items);
        gcm_->DBS = &bins<game::C3_DustBin>(*gcm_, *gcm_->_twizzer.tool.get());
        tapBarAndSkip(*gcm_);
        wardrobe();
        nextButton();
        bursts(*gcm_);
        wireTools();
        putAwayShelfTools();
        idleHand();
        openFirst(level_.marker ? gcm_->_pimple_Remover : gcm_->_twizzer);
        reveal();
        closeLevel(w_);
    }

  private:
    // --- the customer --------------------------------------------------------------------

    GameObject& layer(std::string name, float alpha = 1.0f, bool active = true,
                      GameObject* parent = nullptr) {
        return parts_.layer(std::move(name), alpha, active, parent);
    }

    // A scratch surface over the layer `o`, rubbing away (or in) its own picture.
    game::ScratchDemoUI& surface(GameObject& o, game::ScratchMode mode) {
        auto& watcher = parts_.surface(o, o.get<eng::Picture>()->sprite, mode);
        watcher.GIS = gis_;
        return watcher;
    }

    void buildCustomer() {
        gcm_->zoom_Anim = &parts_.zoom();

        layer("Body");
        layer("Head");
        fill(gcm_->_pimple_Remover, parts_.pimples(kPimples));
        faceMask();
        auto& face = customer_->add<game::GirlFace>();
        face.gcm = gcm_;
        face.eyes = layer("Eyes").get<eng::Picture>();
        face.lips = layer("Lips").get<eng::Picture>();
        // The level's customer says which eyes and lips are hers: the layout's "Eyes" and
        // "Lips" entries name the picture shown first and the ones her face switches to.
        const LayoutEntry eyes = kit_.placed(customer_, "Eyes");
        face.eyeSprites = {eyes.text("sprite"), eyes.text("happy"), eyes.text("wince"),
                           eyes.text("closed")};
        const LayoutEntry lips = kit_.placed(customer_, "Lips");
        face.lipSprites = {lips.text("sprite"), lips.text("wince"), lips.text("smile")};
        auto masks = parts_.maskPatches();
        masks_ = masks.scripts;
        gcm_->_spray.removeable_Items = masks.patches;
        gcm_->water_Drop = parts_.faceDrops(Girl_Customer_Manager::kFaceDrops);
        hair();
        fill(gcm_->web_Cleaner, parts_.webs(Girl_Customer_Manager::kWebs));
        fill(gcm_->_twizzer, parts_.twigs(kTweezedItems));
        gcm_->twizzer_Objects = gcm_->_twizzer.removeable_Items;
        // The lice crawl in the hair: under the drops and the lather that cover them.
        gcm_->lices = parts_.lice(kLice);
        fill(gcm_->_shampoo, parts_.dispenserTargets("ShampooDrop", kDrops, "ShampooDrop", 100));
        fill(gcm_->_antilice_Shampoo,
             parts_.dispenserTargets("AntiliceDrop", kDrops, "ShampooDrop", 100));
        lather();
        gcm_->_towel.removeable_Items = parts_.hairDrops(game::treatment::kHairDrops);
    }

    // The green mask the brush paints on (shown when the mask task starts).
    void faceMask() {
        auto& mask = layer("GreenMask", 1.0f, false);
        maskWatcher_ = &surface(mask, game::ScratchMode::Restore);
        gcm_->green_ScratchCard = &mask;
    }

    // Her hair, bottom to top: the cut (unstyled) hair with the dried and the styled pictures
    // over it, the wet look, the rough hair the scissors cut away, the dust layer.
    void hair() {
        auto& cut = layer("HairCut");
        cut.setTag("Hair");
        Kit::box(cut, {480, 600}, false, onCustomer(450, 420));
        auto& style = cut.add<game::Hair_Style>();
        style.gcm = gcm_;
        style.GIS = gis_;
        gcm_->after_Dry_Hair = layer("HairDried", 0.0f, true, &cut).get<eng::Picture>();
        gcm_->hair_Style.push_back(layer("HairStraight", 0.0f, true, &cut).get<eng::Picture>());
        gcm_->hair_Style.push_back(layer("HairCurly", 0.0f, true, &cut).get<eng::Picture>());

        // The wet hair the dryer works on; the shower reaches it after the lice.
        auto& wet = layer("HairWet", 0.0f);
        wet.setTag("Hair");
        Kit::box(wet, {480, 600}, false, onCustomer(450, 420));
        const auto air = parts_.placed("DryerAir", &wet);
        kit_.picture(air.name, &wet, air.sprite, air.at, air.size, 0.8f, false);
        wet.add<game::HairDryScript>().gcm = gcm_;
        gcm_->_hair_Dry.removeable_Items = {&wet};
        gcm_->hair.push_back(wet.get<eng::Picture>());

        auto& rough = layer("Rough_Hair");
        const Vec2 c = onCustomer(450, 500);
        Kit::rect(rough, c, {-300, -460}, {300, 440});
        auto& snips =
            parts_.fallingHair(rough, c, kit_.placed(customer_, "Rough_Hair").text("snips"));
        rough.add<game::HairParticle>()._hair.hair_P = &snips;
        scissorsWatcher_ = &surface(rough, game::ScratchMode::Erase);
        gcm_->_scissor.removeable_Items.push_back(&rough);

        auto& dust = layer("DustLayer");
        dust.setTag("Dust");
        const Vec2 d = onCustomer(450, 420);
        Kit::box(dust, {520, 640}, false, d);
        Kit::rect(dust, d, {-260, -320}, {260, 320});
        dust.add<game::DustClean>().gcm = gcm_;
        gcm_->dust_layer = &dust;
    }

    // The lather: the foamy hair and the foam blobs the rubbing hand works up, one animation;
    // every one of them is a layer the shower washes away.
    void lather() {
        const Vec2 customerSize = customer_->transform().sizeDelta();
        auto& group = kit_.node("Lather", customer_, {0, 0}, customerSize);
        auto clip = eng::ClipBuilder("HandAnimForFoam", 8.0f);
        auto wash = [&](GameObject& o) {
            o.add<game::WashHair>().gcm = gcm_;
            gcm_->_shower.removeable_Items.push_back(&o);
        };
        auto& foamy =
            parts_.item("FoamyHair", &group, kit_.placed(&group, "FoamyHair").text("sprite"),
                        {0, 0}, customerSize, "Foam", {480, 600}, 0.0f);
        foamy.get<eng::BoxArea>()->setOffset(onCustomer(450, 420));
        wash(foamy);
        clip.alpha("FoamyHair", {{0.5f, 0}, {4.0f, 1}});
        for (std::size_t i = 0; i < kFoamBlobs; ++i) {
            const std::string name = "Foam" + std::to_string(i);
            wash(parts_.foam(name, group, {70, 60}));
            const float t = 0.5f + 6.5f * static_cast<float>(i) / kFoamBlobs;
            clip.alpha(name, {{t, 0}, {t + 1.0f, 1}});
        }
        auto& rubbing = rubbingHand(*gcm_, group, clip, "HandAnimForFoam",
                                    {.left = 300, .right = 600, .step = 60, .rows = 4});
        auto& soak = group.add<game::WorkInDrops>();
        soak.gcm = gcm_;
        soak.rubbing = &rubbing;

        antiliceAnim_ = &parts_.antiliceLather();
    }

    // --- the tool table --------------------------------------------------------------------

    GameObject& panel(int n) { return *gcm_->tool_Table[static_cast<std::size_t>(n)].get(); }

    void toolTable() {
        gcm_->tool_Table =
            salon_.toolTable(static_cast<int>(Girl_Customer_Manager::kToolTablePanels));
        // The variant's hair tasks come one panel later; its twig tweezers share the first
        // panel with the pimple tools.
        const bool v = level_.marker;
        GameObject& twigs = panel(0);
        GameObject& wash = panel(v ? 1 : 0);
        auto& tweezers = salon_.tweezers(twigs);
        gcm_->_twizzer.tool = &tweezers;
        gcm_->_twizzer.tool_Pos = Kit::drag(tweezers).OutPos;
        gcm_->web_Cleaner.tool = &kit_.tool(kWebCleaner, wash);
        gcm_->_shampoo.tool =
            &dispenser(kShampoo, wash, "tools/shampoo_cap", "tools/shampoo_stream");

        GameObject& cutting = panel(v ? 2 : 1);
        auto& scissors = kit_.tool(kScissors, cutting);
        auto& closed = kit_.picture("Closed", &scissors, "tools/scissors_closed", {0, 0},
                                    {320, 200}, 1.0f, false);
        eng::AnimatorController snip;
        snip.state("Snip", eng::ClipBuilder("Snip", 0.3f)
                               .active("Closed", {{0, false}, {0.15f, true}, {0.29f, false}})
                               .loop(true));
        auto& snipAnim = scissors.add<eng::Animator>(std::move(snip));
        snipAnim.setEnabled(false);
        (void)closed;
        gcm_->_scissor.removeable_Items[0]->get<game::HairParticle>()->_hair.scissor_Anim =
            &snipAnim;
        gcm_->_scissor.tool = &scissors;
        gcm_->_antilice_Shampoo.tool =
            &dispenser(kAntilice, cutting, "tools/antilice_cap", "tools/antilice_stream");

        GameObject& drying = panel(v ? 3 : 2);
        gcm_->_hair_Dry.tool = &salon_.dryer(drying);
        gcm_->comb_Tool = &kit_.tool(kComb, drying);

        GameObject& pimples = panel(v ? 0 : 3);
        auto pimpleTools = salon_.pimpleTools(pimples);
        gcm_->_pimple_Remover.tool = &pimpleTools.squeezer;
        gcm_->laser_Tool = &pimpleTools.laser;

        GameObject& face = panel(4);
        gcm_->_spray.tool = &salon_.spray(face, masks_);
        gcm_->_straightner = &kit_.tool(kStraightener, face);
        gcm_->_curler = &kit_.tool(kCurler, face);
    }

    // A dispensing tool and the script that dispenses from it.
    GameObject& dispenser(const ToolPiece& piece, GameObject& parent, const std::string& cap,
                          const std::string& stream) {
        auto d = salon_.dispenser(piece, parent, cap, stream, {60, 160});
        auto wire = [&](auto& script) {
            script.gcm = gcm_, script.cap_Anim = &d.push, script.drop_Anim = &d.flow;
        };
        if (piece.name == kShampoo.name) {
            wire(d.tool.add<game::ShampooCleaning>());
        } else {
            auto& a = d.tool.add<game::AntiliceCleaning>();
            wire(a);
            antilice_ = &a;
        }
        return d.tool;
    }

    // Tools that come and go by themselves ("In"), beside the customer.
    void floatingTools() {
        auto side = sideTools(*gcm_);
        gcm_->shower_P = &side.water;

        // The mask pot stands by the customer with its brush; with the third customer it
        // slides in when the mask's turn comes.
        auto& pot = kit_.placedPicture("GreenMaskPot", &side.side);
        const Vec2 potAt = pot.transform().anchoredPosition();
        Kit::move(pot, "In", potAt, 0.6f, potAt + kOffLeft);
        gcm_->green_Mask_Pot = &pot;
        // The brush rests in the pot (its drag is off until the mask's turn).
        gcm_->brush_For_Mask = &kit_.tool(kMaskBrush, pot);
    }

    // Her manager's next button, which moves the makeover on.
    void nextButton() {
        MakeoverPieces mk(kit_, parts_, *customer_);
        gcm_->next_btn = &mk.nextButton("NextBtn", *gcm_, [m = gcm_] { m->OnclickNext(); });
    }

    // The makeover's item list and its panels, brought in when her hair is styled.
    void makeover() {
        auto& gisObj = w_.createObject("Girl_Item_Selection");
        gis_ = &gisObj.add<game::Girl_Item_Selection>();
        gis_->gcm = gcm_;
        gcm_->GIS = gis_;
    }

    // The makeover's list, what she wears, the bowl and brush, the steamer and the next
    // button's guard (her manager's next button); built over her layers.
    void wardrobe() {
        auto& gis = *gis_;
        MakeoverPieces mk(kit_, parts_, *customer_);
        // Waiting off the screen's right edge: her last row only slides it in.
        auto& list = mk.itemList(true);
        gis.itemScroller = &list;
        list.content = &kit_.node("EmptyContent", &list.gameObject(), {0, 0}, {420, 980});
        using C = game::Choice;
        std::vector<std::string> styles;
        gis.content = {
            &mk.panel(list, 0, gis, items(C::Color, "Color", game::kColorCount),
                      &gis._color.change_Image_Sp),
            &mk.panel(list, 1, gis, items(C::Hair, "Style", kStyles), &styles),
            &mk.panel(list, 2, gis, items(C::Shirt, "Shirt", 4), &gis._shirt.change_Image_Sp),
            &mk.panel(list, 3, gis, items(C::Hairband, "Hairband", 3, 0),
                      &gis._hair_band.change_Image_Sp),
            &mk.panel(list, 4, gis, items(C::Necklace, "Necklace", 3, 1),
                      &gis._necklace.change_Image_Sp)};
        // Her straight and curly hair, and each style, drawn once and made in every colour.
        const std::string shapes[] = {mk.field("ColouredHair", "straight"),
                                      mk.field("ColouredHair", "curly")};
        for (const std::string& shape : shapes) gis.default_Hair_Sp.push_back(shape + "_paint");
        const std::array shapeLists{
            &gis.straight_curls_black_Hair,  &gis.straight_curls_blue_Hair,
            &gis.straight_curls_brown_Hair,  &gis.straight_curls_green_Hair,
            &gis.straight_curls_orange_Hair, &gis.straight_curls_purple_Hair,
            &gis.straight_curls_red_Hair};
        const std::array styleLists{&gis.black_Hair, &gis.blue_Hair,   &gis.brown_Hair,
                                    &gis.green_Hair, &gis.orange_Hair, &gis.purple_Hair,
                                    &gis.red_Hair};
        for (std::size_t c = 0; c < shapeLists.size(); ++c) {
            const std::string colour = colourSuffix(static_cast<int>(c));
            for (const std::string& shape : shapes) shapeLists[c]->push_back(shape + "_" + colour);
            for (const std::string& style : styles) styleLists[c]->push_back(style + "_" + colour);
        }

        // What she wears, over her own layers: the salon top, then the hair (its colour and
        // the paste), then hairband and necklace.
        auto& top = mk.worn("DefaultShirt", gis._shirt.change_Image_Sp[0], false);
        gis.default_Shirt = &top.gameObject();
        gis._shirt.change_Image = &mk.worn("MakeoverShirt", gis._shirt.change_Image_Sp[0], false);
        gis._necklace.change_Image =
            &mk.worn("MakeoverNecklace", gis._necklace.change_Image_Sp[0], false);
        gis.default_Hair = customer_->findChild("HairCut")->get<eng::Picture>();
        gis.colored_Hair = &mk.worn("ColouredHair", gis.straight_curls_black_Hair[0], true, 0.0f);
        auto& paste = mk.colourSurface(gis.default_Hair_Sp[0]);
        paste.gcm = gcm_;
        paste.GIS = gis_;
        gis.sctatch_Color_Hair = paste.gameObject().get<eng::Picture>();
        gis._scratch = paste.CardManager;
        gis._hair_band.change_Image =
            &mk.worn("MakeoverHairband", gis._hair_band.change_Image_Sp[0], false);
        auto& apparel = kit_.node("Apparel", customer_, {0, 0}, customer_->transform().sizeDelta());
        apparel.setSiblingIndex(0);  // the reveal hides the customer's first child
        gis.apparel = &apparel;
        gis._character = customer_;

        eng::Picture* paint = nullptr;
        GameObject* brush = nullptr;
        gis.bowl = &mk.bowl(paint, brush);
        gis._color.change_Image = paint;
        gis.color_Brush = brush;
        watch(brush, paste);
        GameObject* bar = nullptr;
        eng::Picture* fill = nullptr;
        gis.steamer = &mk.steamer(bar, fill);
        gis.emptybar = bar;
        gis.fillbar = fill;
    }

    // The before/after reveal and the confetti, once she is as she comes in.
    void reveal() {
        MakeoverPieces mk(kit_, parts_, *customer_);
        const RevealPieces r = mk.reveal(*customer_);
        // The confetti rains over the frames.
        auto& gm = w_.createObject("GameManager").add<game::GameManager>();
        gm.P_Confitte = &mk.confetti();
        addLevelExits(kit_, gm, r.next);
        gis_->oldLook_Bg = r.oldLookBg;
        gis_->oldLook = r.oldLook;
        gis_->newLook = r.newLook;
        gis_->fade_Image = r.fade;
        gis_->_camera = r.camera;
        gis_->_next = r.next;
        if (r.camera && r.next) addPhotoPieces(kit_, *r.camera, *r.next);
    }

    void wireTools() {
        watch(gcm_->_scissor.tool, *scissorsWatcher_);
        watch(gcm_->brush_For_Mask, *maskWatcher_);
        for (auto& louse : gcm_->lices) louse->add<game::LiceScript>().lice_Pos = lousePlace_;
        // The mask pot steps down out of the way while a bin stands where it stands.
        if (GameObject* pot = gcm_->green_Mask_Pot.get())
            pot->add<game::StepAside>().others = {gcm_->dustBin, gcm_->dustBin2};
        // The mask brush and the cotton pad leave once done, as the shelf tools do.
        if (GameObject* brush = gcm_->brush_For_Mask.get()) putAway(*brush);
        if (GameObject* cotton = gcm_->cotton.get()) putAway(*cotton);
        forgivingTools(*gcm_, gcm_->_twizzer);
        forgiving(gcm_->cotton, gcm_->_pimple_Remover.removeable_Items);
        for (const auto* t :
             {&gcm_->_scissor.tool, &gcm_->_straightner, &gcm_->_curler, &gcm_->brush_For_Mask})
            forgiving(*t, {}, false);
    }

    const GirlLevel& level_;
    Girl_Customer_Manager* gcm_ = nullptr;
    game::Girl_Item_Selection* gis_ = nullptr;
    game::ScratchDemoUI* scissorsWatcher_ = nullptr;
    game::ScratchDemoUI* maskWatcher_ = nullptr;
};

}  // namespace

void buildGirlLevel(eng::World& world, const GirlLevel& level, const Layout& layout) {
    GirlBuilder(world, level, layout).build();
}

}  // namespace scenes
