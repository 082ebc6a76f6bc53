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
#include "game/tools/dispense/dispenser.h"
#include "game/tools/dispense/tap_to_play.h"
#include "game/tools/fade/fade_layers.h"
#include "game/tools/hair/hair_particle.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/tweezers/dust_bin.h"
#include "game/tools/tweezers/twing_leaf_remove.h"
#include "game/treatment/girl/customer3_manager.h"
#include "game/treatment/girl/girl_customer_manager.h"
#include "scenes/customer_pieces.h"
#include "scenes/girl_level_check.h"
#include "scenes/level_builder.h"
#include "scenes/salon_pieces.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_layout.h"
#include "scenes/tool_art.h"

namespace scenes {

GirlLevel customer2() {
    return {"Customer2", false, "girl/body"};
}
GirlLevel customer3() {
    return {"Customer3", true, "girl/body_alt"};
}

namespace {

using game::Girl_Customer_Manager;

// Her own tools, as drawn (sizes and tips from the art notes).
const ToolPiece kScissors{"Scissor", "Untagged", "tools/scissors_open", {320, 200}, {80, 100},
                          0.7f,      {110, 80}};
const ToolPiece kStraightener{
    "Straightner", "Untagged", "tools/straightener", {160, 380}, {80, 115}, 0.7f, {120, 120}};
const ToolPiece kCurler{"Curler",  "Untagged", "tools/curler", {140, 380},
                        {64, 120}, 0.7f,       {120, 120}};
const ToolPiece kMaskBrush{"Brush", "Untagged", "tools/mask_brush", {120, 360}, {60, 14},
                           0.7f,    {90, 90}};

constexpr std::array<Spot, 7> kTwigSpots{
    {{300, 200}, {430, 160}, {590, 190}, {690, 560}, {212, 470}, {500, 250}, {250, 800}}};
constexpr std::array<float, 7> kTwigTurn{{-20, 10, 30, 70, -60, 0, 15}};
constexpr std::array<Vec2, 7> kTwigSizes{
    {{200, 120}, {160, 160}, {170, 160}, {140, 160}, {200, 140}, {180, 90}, {170, 150}}};
constexpr std::array<Spot, 2> kWebSpots{{{640, 330}, {250, 640}}};
constexpr std::array<Vec2, 2> kWebSizes{{{240 * 0.8f, 240 * 0.8f}, {220 * 0.85f, 220 * 0.85f}}};
constexpr std::array<Spot, 8> kDropSpots{{{320, 220},
                                          {390, 175},
                                          {460, 160},
                                          {530, 175},
                                          {600, 225},
                                          {250, 330},
                                          {650, 330},
                                          {450, 250}}};
constexpr std::array<Spot, 3> kLiceSpots{{{330, 260}, {470, 200}, {600, 700}}};
constexpr std::array<Spot, 10> kHairDropSpots{{{300, 250},
                                               {360, 190},
                                               {430, 160},
                                               {510, 170},
                                               {580, 210},
                                               {620, 290},
                                               {215, 600},
                                               {400, 260},
                                               {500, 250},
                                               {685, 620}}};
constexpr std::array<Spot, 5> kFaceDropSpots{
    {{330, 520}, {570, 520}, {450, 345}, {450, 690}, {560, 620}}};
constexpr std::array<Spot, 8> kPimpleSpots{{{450, 350},
                                            {450, 425},
                                            {300, 492},
                                            {350, 540},
                                            {400, 530},
                                            {600, 492},
                                            {550, 540},
                                            {500, 530}}};
// Foam blobs over her long hair (the foamy hair picture is one more layer).
constexpr std::array<Spot, 14> kFoamSpots{{{260, 180},
                                           {360, 130},
                                           {470, 120},
                                           {580, 150},
                                           {670, 230},
                                           {220, 320},
                                           {700, 360},
                                           {200, 480},
                                           {720, 500},
                                           {200, 640},
                                           {720, 660},
                                           {230, 800},
                                           {690, 800},
                                           {450, 230}}};
constexpr std::array<Vec2, 7> kFlakeSpots{
    {{-250, 130}, {-110, 210}, {50, 160}, {210, 190}, {-190, -10}, {60, 30}, {230, -30}}};
constexpr std::array<Vec2, 3> kFlakeSizes{{{90, 75}, {84, 84}, {90, 66}}};

class GirlBuilder : LevelBuilder {
  public:
    GirlBuilder(eng::World& w, const GirlLevel& level) : LevelBuilder(w), level_(level) {}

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

        kit_.picture("Background", nullptr, "ui/salon_background", {0, 0}, {1920, 1080});
        makeover();
        customer_ = &parts_.customer(kCustomerAt, kCustomerSize);
        buildCustomer();
        dandruffButton(*gcm_,
                       [this](GameObject& b) { b.add<game::GirlDandruffButton>().gcm = gcm_; });
        auto& tweezers =
            dandruffPanel(*gcm_, "girl/closeup/dandruff_panel", kFlakeSpots, kFlakeSizes);
        gcm_->dandruff_Remove.tool_Pos = Kit::drag(tweezers).OutPos;
        toolTable();
        floatingTools();
        loadedCopies(*gcm_, kTwigSpots, kTwigSizes, 0.8f, kFlakeSpots, kFlakeSizes);
        gcm_->DBS = &bins<game::C3_DustBin>(*gcm_, *gcm_->_twizzer.tool.get());
        tapBarAndSkip(*gcm_);
        nextButton();
        bursts(*gcm_);
        wireTools();
        openFirst(level_.marker ? gcm_->_pimple_Remover : gcm_->_twizzer);
        closeLevel(w_);
    }

  private:
    // --- the customer --------------------------------------------------------------------

    GameObject& layer(std::string name, const std::string& sprite, float alpha = 1.0f,
                      bool active = true, GameObject* parent = nullptr) {
        return parts_.layer(std::move(name), sprite, alpha, active, parent);
    }

    game::ScratchDemoUI& surface(GameObject& o, const std::string& sprite, game::ScratchMode mode) {
        auto& watcher = parts_.surface(o, sprite, mode);
        watcher.GIS = gis_;
        return watcher;
    }

    void buildCustomer() {
        gcm_->zoom_Anim = &parts_.zoom(kCustomerAt);

        layer("Body", level_.body);
        layer("Head", "girl/head");
        fill(gcm_->_pimple_Remover, parts_.pimples(kPimpleSpots));
        faceMask();
        auto& face = customer_->add<game::GirlFace>();
        face.gcm = gcm_;
        face.eyes = layer("Eyes", "girl/eyes_neutral").get<eng::Picture>();
        face.lips = layer("Lips", "girl/lips_neutral").get<eng::Picture>();
        auto masks = parts_.maskPatches({"girl/mask_left", "girl/mask_right"},
                                        {onCustomer(347, 486), onCustomer(553, 486)}, {200, 400});
        masks_ = masks.scripts;
        gcm_->_spray.removeable_Items = masks.patches;
        gcm_->water_Drop = parts_.faceDrops(kFaceDropSpots);
        hair();
        fill(gcm_->web_Cleaner, parts_.webs(kWebSpots, kWebSizes));
        fill(gcm_->_twizzer, parts_.twigs(kTwigSpots, kTwigSizes, 0.8f, kTwigTurn));
        gcm_->twizzer_Objects = gcm_->_twizzer.removeable_Items;
        fill(gcm_->_shampoo, parts_.dispenserTargets("ShampooDrop", "items/shampoo_drop",
                                                     kDropSpots, "ShampooDrop", {80, 60}, 130));
        fill(gcm_->_antilice_Shampoo,
             parts_.dispenserTargets("AntiliceDrop", "items/antilice_drop", kDropSpots,
                                     "ShampooDrop", {80, 60}, 130));
        lather();
        gcm_->lices = parts_.lice(kLiceSpots);
        gcm_->_towel.removeable_Items = parts_.hairDrops(kHairDropSpots);
    }

    // The green mask the brush paints on (shown when the mask task starts).
    void faceMask() {
        auto& mask = layer("GreenMask", "girl/face_mask", 1.0f, false);
        maskWatcher_ = &surface(mask, "girl/face_mask", game::ScratchMode::Restore);
        gcm_->green_ScratchCard = &mask;
    }

    // Her hair, bottom to top: the cut (unstyled) hair with the dried and the styled pictures
    // over it, the wet look, the rough hair the scissors cut away, the dust layer.
    void hair() {
        auto& cut = layer("HairCut", "girl/hair_cut");
        cut.setTag("Hair");
        Kit::box(cut, {480, 600}, false, onCustomer(450, 420));
        auto& style = cut.add<game::Hair_Style>();
        style.gcm = gcm_;
        style.GIS = gis_;
        gcm_->after_Dry_Hair =
            layer("HairDried", "girl/hair_dried", 0.0f, true, &cut).get<eng::Picture>();
        gcm_->hair_Style.push_back(
            layer("HairStraight", "girl/hair_straight", 0.0f, true, &cut).get<eng::Picture>());
        gcm_->hair_Style.push_back(
            layer("HairCurly", "girl/hair_curly", 0.0f, true, &cut).get<eng::Picture>());

        // The wet hair the dryer works on; the shower reaches it after the lice.
        auto& wet = layer("HairWet", "girl/hair_wet", 0.0f);
        wet.setTag("Hair");
        Kit::box(wet, {480, 600}, false, onCustomer(450, 420));
        kit_.picture("DryerAir", &wet, "tools/dryer_air", onCustomer(450, 300), {200, 160}, 0.8f,
                     false);
        wet.add<game::HairDryScript>().gcm = gcm_;
        gcm_->_hair_Dry.removeable_Items = {&wet};
        gcm_->hair.push_back(wet.get<eng::Picture>());

        auto& rough = layer("Rough_Hair", "girl/hair_rough");
        const Vec2 c = onCustomer(450, 500);
        Kit::rect(rough, c, {-300, -460}, {300, 440});
        auto& snips = parts_.fallingHair(rough, c, "items/hair_snip");
        rough.add<game::HairParticle>()._hair.hair_P = &snips;
        scissorsWatcher_ = &surface(rough, "girl/hair_rough", game::ScratchMode::Erase);
        gcm_->_scissor.removeable_Items.push_back(&rough);

        auto& dust = layer("DustLayer", "girl/hair_dirty_dusty");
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
        auto& group = kit_.node("Lather", customer_, {0, 0}, kCustomerSize);
        auto clip = eng::ClipBuilder("HandAnimForFoam", 8.0f);
        auto wash = [&](GameObject& o) {
            o.add<game::WashHair>().gcm = gcm_;
            gcm_->_shower.removeable_Items.push_back(&o);
        };
        auto& foamy = parts_.item("FoamyHair", &group, "girl/hair_foamy", {0, 0}, kCustomerSize,
                                  "Foam", {480, 600}, 0.0f);
        foamy.get<eng::BoxArea>()->setOffset(onCustomer(450, 420));
        wash(foamy);
        clip.alpha("FoamyHair", {{0.5f, 0}, {4.0f, 1}});
        for (std::size_t i = 0; i < kFoamSpots.size(); ++i) {
            const std::string name = "Foam" + std::to_string(i);
            wash(parts_.foam(name, group, i, at(kFoamSpots[i]), {70, 60}));
            const float t = 0.5f + 6.5f * static_cast<float>(i) / kFoamSpots.size();
            clip.alpha(name, {{t, 0}, {t + 1.0f, 1}});
        }
        auto& rubbing = rubbingHand(*gcm_, group, clip, "HandAnimForFoam", {300, 600, 60, 4});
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
        auto& tweezers = salon_.tweezers(twigs, kSlots[v ? 2 : 0]);
        gcm_->_twizzer.tool = &tweezers;
        gcm_->_twizzer.tool_Pos = Kit::drag(tweezers).OutPos;
        gcm_->web_Cleaner.tool = &kit_.tool(kWebCleaner, wash, kSlots[v ? 0 : 1]);
        gcm_->_shampoo.tool = &dispenser(kShampoo, wash, kSlots[v ? 1 : 2], "tools/shampoo_cap",
                                         "tools/shampoo_stream");

        GameObject& cutting = panel(v ? 2 : 1);
        auto& scissors = kit_.tool(kScissors, cutting, kSlots[0]);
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
        gcm_->_antilice_Shampoo.tool = &dispenser(kAntilice, cutting, kSlots[1],
                                                  "tools/antilice_cap", "tools/antilice_stream");

        GameObject& drying = panel(v ? 3 : 2);
        gcm_->_hair_Dry.tool = &salon_.dryer(drying, kSlots[0]);
        gcm_->comb_Tool = &kit_.tool(kComb, drying, kSlots[1]);

        GameObject& pimples = panel(v ? 0 : 3);
        auto pimpleTools = salon_.pimpleTools(pimples);
        gcm_->_pimple_Remover.tool = &pimpleTools.squeezer;
        gcm_->laser_Tool = &pimpleTools.laser;

        GameObject& face = panel(4);
        gcm_->_spray.tool = &salon_.spray(face, kSlots[0], masks_);
        gcm_->_straightner = &kit_.tool(kStraightener, face, kSlots[1]);
        gcm_->_curler = &kit_.tool(kCurler, face, kSlots[2]);
    }

    // A dispensing tool and the script that dispenses from it.
    GameObject& dispenser(const ToolPiece& piece, GameObject& parent, Vec2 slot,
                          const std::string& cap, const std::string& stream) {
        auto d = salon_.dispenser(piece, parent, slot, cap, stream, {60, 160});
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
        auto& pot =
            kit_.picture("GreenMaskPot", &side.side, "tools/mask_pot", {-560, -300}, {220, 200});
        Kit::move(pot, "In", {-560, -300}, 0.6f, add({-560, -300}, kOffLeft));
        gcm_->green_Mask_Pot = &pot;
        // The brush rests in the pot (its drag is off until the mask's turn).
        gcm_->brush_For_Mask = &kit_.tool(kMaskBrush, pot, {30, 120});
    }

    void nextButton() {
        auto& next =
            kit_.touchable("NextBtn", nullptr, "ui/skip_button", {780, -440}, {260, 140}, false);
        Kit::move(next, "Out", {780, -700}, 0.4f, Vec2{780, -440});
        gcm_->next_btn = &next;
    }

    // The makeover's item list and its panels, brought in when her hair is styled.
    void makeover() {
        auto& gisObj = w_.createObject("Girl_Item_Selection");
        gis_ = &gisObj.add<game::Girl_Item_Selection>();
        // Waiting off the screen's right edge: her last row only slides it in.
        auto& scroller =
            kit_.picture("ItemScroller", nullptr, "ui/item_list_panel", kPanelOut, {420, 980});
        auto& scroll = scroller.add<eng::ScrollRect>();
        scroll.content = &kit_.node("EmptyContent", &scroller, {0, 0}, {420, 980});
        Kit::move(scroller, "In", kPanelIn, 0.6f, kPanelOut);
        Kit::move(scroller, "Out", kPanelOut, 0.6f, kPanelIn);
        for (int i = 0; i < 5; ++i)
            gis_->content.push_back(
                &kit_.node("Content" + std::to_string(i), &scroller, {0, 0}, {420, 980}, false));
        gis_->itemScroller = &scroll;
        gis_->gcm = gcm_;
        gcm_->GIS = gis_;
    }

    void wireTools() {
        watch(gcm_->_scissor.tool, *scissorsWatcher_);
        watch(gcm_->brush_For_Mask, *maskWatcher_);
        for (auto& louse : gcm_->lices) louse->add<game::LiceScript>().lice_Pos = lousePlace_;
    }

    const GirlLevel& level_;
    Girl_Customer_Manager* gcm_ = nullptr;
    game::Girl_Item_Selection* gis_ = nullptr;
    game::ScratchDemoUI* scissorsWatcher_ = nullptr;
    game::ScratchDemoUI* maskWatcher_ = nullptr;
};

}  // namespace

void buildGirlLevel(eng::World& world, const GirlLevel& level) {
    GirlBuilder(world, level).build();
}

}  // namespace scenes
