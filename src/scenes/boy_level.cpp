#include "scenes/boy_level.h"

#include <array>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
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
#include "game/makeover/item_selection.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/tools/dispense/dispenser.h"
#include "game/tools/dispense/tap_to_play.h"
#include "game/tools/fade/fade_layers.h"
#include "game/tools/hair/hair_particle.h"
#include "game/tools/my_drag_script.h"
#include "game/tools/pimple/pimple_remove.h"
#include "game/tools/tweezers/dust_bin.h"
#include "game/tools/tweezers/twing_leaf_remove.h"
#include "game/treatment/customer4_manager.h"
#include "game/treatment/customer_manager.h"
#include "scenes/boy_level_check.h"
#include "scenes/customer_pieces.h"
#include "scenes/level_builder.h"
#include "scenes/salon_pieces.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_layout.h"
#include "scenes/tool_art.h"

namespace scenes {

BoyLevel customer1() {
    return {"Customer1", false, "boy/body"};
}
BoyLevel customer4() {
    return {"Customer4", true, "boy/body_alt"};
}

namespace {

using game::Customer_Manager;

constexpr float kItemScale = 0.9f;

// The boy's own tools, as drawn (sizes and tips from the art notes).
const ToolPiece kCreamTube{"Cream", "Untagged", "tools/cream_tube", {140, 340}, {70, 14},
                           0.7f,    {50, 50}};
const ToolPiece kBrushTool{"Brush", "Untagged", "tools/cream_brush", {120, 360}, {60, 12},
                           0.7f,    {90, 90}};
const ToolPiece kTrimmer{"Trimmer", "Untagged", "tools/trimmer", {140, 340},
                         {70, 14},  0.7f,       {110, 60}};
const ToolPiece kFoamCan{"Shaving_Cream_Bottel",
                         "Untagged",
                         "tools/shaving_cream_can",
                         {160, 340},
                         {112, 27},
                         0.7f,
                         {90, 90}};
const ToolPiece kRazor{"Razor", "Untagged", "tools/razor", {200, 340}, {100, 26}, 0.7f, {150, 50}};
const ToolPiece kRashTube{"RashCream", "Injury", "tools/rash_cream_tube", {140, 340}, {70, 14},
                          0.7f,        {50, 50}};

constexpr std::array<Spot, 7> kTwigSpots{
    {{300, 220}, {420, 170}, {560, 200}, {620, 300}, {270, 330}, {480, 260}, {360, 280}}};
constexpr std::array<Vec2, 7> kTwigSizes{
    {{200, 120}, {160, 160}, {170, 160}, {140, 160}, {200, 140}, {180, 90}, {170, 150}}};
constexpr std::array<Spot, 3> kWebSpots{{{320, 240}, {590, 215}, {450, 150}}};
constexpr std::array<Vec2, 3> kWebSizes{{{240, 240}, {220, 220}, {280, 180}}};
constexpr std::array<Spot, 7> kDropSpots{
    {{320, 220}, {390, 180}, {460, 160}, {530, 175}, {600, 230}, {350, 290}, {560, 290}}};
constexpr std::array<Spot, 3> kLiceSpots{{{330, 260}, {470, 200}, {590, 280}}};
constexpr std::array<Spot, 10> kHairDropSpots{{{300, 250},
                                               {360, 190},
                                               {430, 160},
                                               {510, 170},
                                               {580, 210},
                                               {620, 290},
                                               {280, 340},
                                               {400, 260},
                                               {500, 250},
                                               {630, 380}}};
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
constexpr std::array<Spot, 5> kDabSpots{
    {{450, 350}, {320, 530}, {580, 530}, {450, 490}, {450, 680}}};
// Dandruff flakes, in the close-up panel's own space.
constexpr std::array<Vec2, 7> kFlakeSpots{
    {{-250, 130}, {-110, 210}, {50, 160}, {210, 190}, {-190, -10}, {60, 30}, {230, -30}}};
constexpr std::array<Vec2, 3> kFlakeSizes{{{90, 75}, {84, 84}, {90, 66}}};
constexpr Spot kInjurySpot{585, 615};

class BoyBuilder : LevelBuilder {
  public:
    BoyBuilder(eng::World& w, const BoyLevel& level) : LevelBuilder(w), level_(level) {}

    void build() {
        openLevel(w_);

        auto& cmObj = w_.createObject("Customer_Manager");
        cm_ = &cmObj.add<Customer_Manager>();
        cmObj.add<BoyLevelCheck>().cm = cm_;
        if (level_.marker)
            cm_->C4M = &w_.createObject("Customer4_Manager").add<game::Customer4_Manager>();
        cm_->select_Task =
            level_.marker ? game::CleaningTask::Pimple_Exit : game::CleaningTask::Twing_Leaf_Clean;
        owner_.cm = cm_;

        kit_.picture("Background", nullptr, "ui/salon_background", {0, 0}, {1920, 1080});
        customer_ = &parts_.customer(kCustomerAt, kCustomerSize);
        buildCustomer();
        dandruffButton(*cm_, [this](GameObject& b) { b.add<game::HandBlinkOnShow>().cm = cm_; });
        dandruffPanel(*cm_, "ui/dandruff_panel", kFlakeSpots, kFlakeSizes);
        toolTable();
        floatingTools();
        loadedCopies(*cm_, kTwigSpots, kTwigSizes, kItemScale, kFlakeSpots, kFlakeSizes);
        cm_->dbs = &bins<game::DustBinScript>(*cm_, *cm_->twizzer.tool.get());
        tapBarAndSkip(*cm_);
        bursts(*cm_);
        makeover();
        wireTools();
        // The first task's tool and items are active as the level opens.
        openFirst(level_.marker ? cm_->_pimple_Remover : cm_->twizzer);
        closeLevel(w_);
    }

  private:
    // --- the customer --------------------------------------------------------------------

    GameObject& layer(std::string name, const std::string& sprite, float alpha = 1.0f,
                      bool active = true) {
        return parts_.layer(std::move(name), sprite, alpha, active);
    }

    void buildCustomer() {
        cm_->zoom_Anim = &parts_.zoom(kCustomerAt);

        layer("Body", level_.body);
        layer("Head", "boy/head");
        fill(cm_->_pimple_Remover, parts_.pimples(kPimpleSpots));
        cm_->trimming_Layer = &layer("TrimmingLayer", "boy/beard_trimmed");
        beard();
        shavingFoam();
        faceCream();
        injury();
        auto& eyes = layer("Eyes", "boy/eyes_neutral");
        cm_->lips = layer("Lips", "boy/lips_neutral").get<eng::Picture>();
        cm_->lips_SP = {"boy/lips_neutral", "boy/lips_wince", "boy/lips_smile"};
        auto& face = customer_->add<game::FaceReactions>();
        face.cm = cm_;
        face.eyes = eyes.get<eng::Picture>();
        face.neutral = "boy/eyes_neutral";
        face.happy = "boy/eyes_happy";
        face.wince = "boy/eyes_wince";
        const Vec2 maskAt = onCustomer(450, 450);
        auto masks =
            parts_.maskPatches({"boy/mask_green", "boy/mask_white"},
                               {add(maskAt, {-110, 0}), add(maskAt, {110, 0})}, {200, 420});
        masks_ = masks.scripts;
        cm_->_spray.removeable_Items = masks.patches;
        cm_->water_Drop = parts_.faceDrops(kFaceDropSpots);

        cm_->hair.push_back(layer("HairClean", "boy/hair_clean").get<eng::Picture>());
        cm_->hair.push_back(layer("HairWet", "boy/hair_wet", 0.0f).get<eng::Picture>());
        auto& dust = layer("DustLayer", "boy/hair_dirty_dusty");
        dust.setTag("Dust");
        Kit::box(dust, {420, 260}, false, add(onCustomer(450, 250), {0, 0}));
        dust.add<game::DustClean>().cm = cm_;
        cm_->dust_layer = &dust;
        auto& wetHair = kit_.node("WetHair", customer_, onCustomer(450, 250), {420, 260});
        wetHair.setTag("Hair");
        Kit::box(wetHair, {420, 260});
        cm_->_hair_Dry.removeable_Items = {&wetHair};

        fill(cm_->web_Cleaner, parts_.webs(kWebSpots, kWebSizes));
        fill(cm_->twizzer, parts_.twigs(kTwigSpots, kTwigSizes, kItemScale));
        cm_->twizzer_Objects = cm_->twizzer.removeable_Items;
        fill(cm_->_shampoo, parts_.dispenserTargets("ShampooDrop", "items/shampoo_drop", kDropSpots,
                                                    "ShampooDrop", {80, 60}, 130));
        fill(cm_->_antilice_Shampoo,
             parts_.dispenserTargets("AntiliceDrop", "items/antilice_drop", kDropSpots,
                                     "ShampooDrop", {80, 60}, 130));
        lather();
        cm_->lices = parts_.lice(kLiceSpots);
        cm_->_towel.removeable_Items = parts_.hairDrops(kHairDropSpots);
        creamDabs();
    }

    void beard() {
        auto& beard = layer("Beard", "boy/beard");
        const Vec2 c = onCustomer(450, 590);
        Kit::rect(beard, c, {-200, -120}, {200, 110});
        auto& hairFall = parts_.fallingHair(beard, c, "fx/hair_bit");
        beard.add<game::HairParticle>()._beard.hair_P = &hairFall;
        beardWatcher_ = &parts_.surface(beard, "boy/beard", game::ScratchMode::Erase);
        cm_->beard = &beard;
    }

    void shavingFoam() {
        auto& applied = layer("ShavingCream", "boy/shaving_cream", 1.0f, false);
        foamWatcher_ = &parts_.surface(applied, "boy/shaving_cream", game::ScratchMode::Restore);
        cm_->shaving_Cream = &applied;
        auto& shaved = layer("ShavingCream1", "boy/shaving_cream", 1.0f, false);
        razorWatcher_ = &parts_.surface(shaved, "boy/shaving_cream", game::ScratchMode::Erase);
        cm_->shaving_Cream1 = &shaved;
    }

    void faceCream() {
        auto& cream = layer("FaceCream", "boy/face_cream_spread");
        creamWatcher_ = &parts_.surface(cream, "boy/face_cream_spread", game::ScratchMode::Restore);
        cm_->scratchCard = &cream;
    }

    void injury() {
        const Vec2 p = at(kInjurySpot);
        auto& cut = kit_.picture("Injury", customer_, "items/injury_cut", p, {120, 80}, 0.0f);
        Kit::box(cut, {130, 100});
        kit_.node("Mark", &cut, {0, 0}, {10, 10});
        kit_.hint("CutHint", &cut, {0, 0}, 150);
        auto& pos = kit_.place("RashCreamPos", customer_, add(p, {-10, 40}));
        kit_.picture("Nozzle", &pos, "items/rash_cream_nozzle", {0, 0}, {40, 40}, 0.0f);
        auto& blob =
            kit_.picture("Blob", &pos, "items/rash_cream_blob", {10, -40}, {60, 50}, 1.0f, false);
        Kit::scaleTo(blob, "Scale", {1, 1, 1}, 0.4f, Vec3{0.2f, 0.2f, 1});
        kit_.picture("Spread", &pos, "items/rash_cream_spread", {10, -40}, {140, 90}, 0.0f);
        auto& script = cut.add<game::InjuryRemove>();
        script.cm = cm_;
        script.rash_Cream_Pos = &pos;
        cm_->injury = &cut;
    }

    // The lather: the rubbing hand and the 35 foam blobs it works up, one animation.
    void lather() {
        auto& group = kit_.node("Lather", customer_, {0, 0}, kCustomerSize);
        auto clip = eng::ClipBuilder("HandAnimForShampoo", 8.0f);
        for (int i = 0; i < game::Customer_Manager::kWashedLayers; ++i) {
            const int col = i % 7, row = i / 7;
            const float x = 270.0f + 60.0f * static_cast<float>(col) + (row % 2 ? 25.0f : 0.0f);
            const float y =
                150.0f + 50.0f * static_cast<float>(row) + static_cast<float>((i * 37) % 17);
            const std::string name = "Foam" + std::to_string(i);
            auto& blob =
                parts_.foam(name, group, static_cast<std::size_t>(i), onCustomer(x, y), {60, 50});
            blob.add<game::WashHair>().cm = cm_;
            cm_->_shower.removeable_Items.push_back(&blob);
            const float t =
                0.5f + 6.5f * static_cast<float>(i) / game::Customer_Manager::kWashedLayers;
            clip.alpha(name, {{t, 0}, {t + 1.0f, 1}});
        }
        auto& rubbing = rubbingHand(*cm_, group, clip, "HandAnimForShampoo", {340, 560, 40, 3});

        auto& soak = group.add<game::WorkInDrops>();
        soak.cm = cm_;
        soak.rubbing = &rubbing;

        antiliceAnim_ = &parts_.antiliceLather();
    }

    void creamDabs() {
        std::vector<Vec2> where;
        for (std::size_t i = 0; i < kDabSpots.size(); ++i) {
            const Vec2 p = at(kDabSpots[i]);
            where.push_back(p);
            auto& d = parts_.item("CreamDab" + std::to_string(i), customer_, "items/cream_dab", p,
                                  {72, 64}, "Cream", {80, 72}, 0.0f, i == 0);
            auto& pos = d.add<game::Shampoo_Bottel_Pos>();
            pos.cm = cm_;
            pos.sb_Pos = &kit_.place("Stand", &d, {0, 60});
            cm_->_cream.removeable_Items.push_back(&d);
        }
        cm_->_cream.indicator = parts_.hints("CreamHint", where, customer_, 100);
    }

    // --- the tool table --------------------------------------------------------------------

    GameObject& panel(int n) {
        auto& p = *cm_->tool_Table[static_cast<std::size_t>(n)].get();
        return p;
    }

    void toolTable() {
        cm_->tool_Table = salon_.toolTable(6);
        // Which panel holds which tools: the variant's hair tasks come one panel later.
        const bool v = level_.marker;
        // The twig tweezers stay on the first panel; in the variant they share it with the
        // pimple tools, and the cobweb cleaner and the shampoo come on the next one.
        GameObject& twigs = panel(0);
        GameObject& wash = panel(v ? 1 : 0);
        cm_->twizzer.tool = &salon_.tweezers(twigs, kSlots[v ? 2 : 0]);
        cm_->web_Cleaner.tool = &kit_.tool(kWebCleaner, wash, kSlots[v ? 0 : 1]);
        cm_->_shampoo.tool = &dispenser(kShampoo, wash, kSlots[v ? 1 : 2], "tools/shampoo_cap",
                                        "tools/shampoo_stream");

        GameObject& afterWash = panel(v ? 2 : 1);
        cm_->_antilice_Shampoo.tool = &dispenser(kAntilice, afterWash, kSlots[0],
                                                 "tools/antilice_cap", "tools/antilice_stream");
        cm_->_hair_Dry.tool = &salon_.dryer(afterWash, kSlots[1]);

        GameObject& comb = panel(v ? 3 : 2);
        cm_->comb_Tool = &kit_.tool(withDrag(kComb), comb, kSlots[0]);

        GameObject& pimples = panel(v ? 0 : 3);
        auto pimpleTools = salon_.pimpleTools(pimples);
        cm_->_pimple_Remover.tool = &pimpleTools.squeezer;
        cm_->laser_Tool = &pimpleTools.laser;
        cm_->trimmer = &kit_.tool(kTrimmer, v ? comb : pimples, v ? kSlots[1] : kSlots[2]);

        GameObject& shave = panel(4);
        cm_->shaving_Cream_Bottel = &kit_.tool(kFoamCan, shave, kSlots[0]);
        cm_->razor = &kit_.tool(kRazor, shave, kSlots[1]);
        auto& tube = kit_.tool(withBoxArea(kRashTube), shave, kSlots[2]);
        kit_.picture("NozzleCream", &tube, "items/rash_cream_nozzle", {0, 160}, {40, 40});
        cm_->rash_Cream = &tube;

        GameObject& face = panel(5);
        auto& creamTube =
            dispenser(kCreamTube, face, kSlots[0], "tools/cream_tube_cap", "items/cream_dab");
        cm_->_cream.tool = &creamTube;
        cm_->_spray.tool = &salon_.spray(face, kSlots[1], masks_);
    }

    // A dispensing tool and the script that dispenses from it.
    GameObject& dispenser(const ToolPiece& piece, GameObject& parent, Vec2 slot,
                          const std::string& cap, const std::string& stream) {
        auto d = salon_.dispenser(piece, parent, slot, cap, stream,
                                  stream == "items/cream_dab" ? Vec2{50, 44} : Vec2{60, 160});
        auto wire = [&](game::Dispenser& script) {
            script.cm = cm_, script.cap_Anim = &d.push, script.drop_Anim = &d.flow;
        };
        if (piece.name == kShampoo.name) {
            wire(d.tool.add<game::ShampooCleaning>());
        } else if (piece.name == kAntilice.name) {
            auto& a = d.tool.add<game::AntiliceCleaning>();
            wire(a);
            antilice_ = &a;
        } else {
            wire(d.tool.add<game::CreamScript>());
        }
        return d.tool;
    }

    // Tools that come and go by themselves ("In"), beside the customer.
    void floatingTools() {
        auto side = sideTools(*cm_);
        cm_->_shower.tool_P = &side.water;
        auto& brush = salon_.floating(side.side, withDrag(kBrushTool), {-620, -260});
        brush.SetActive(false);
        cm_->brush_For_Cream = &brush;
    }

    void makeover() {
        auto& isObj = w_.createObject("ItemSelection");
        auto& is = isObj.add<game::ItemSelection>();
        auto& scroller = kit_.picture("ItemScroller", nullptr, "ui/item_list_panel", kPanelOut,
                                      {420, 980}, 1.0f, false);
        auto& scroll = scroller.add<eng::ScrollRect>();
        scroll.content = &kit_.node("Content", &scroller, {0, 0}, {420, 980});
        Kit::move(scroller, "In", kPanelIn, 0.6f, kPanelOut);
        Kit::move(scroller, "Out", kPanelOut, 0.6f, kPanelIn);
        is.itemScroller = &scroll;
        is.cm = cm_;
        cm_->IS = &is;
    }

    // The scratching tools know their watchers; the lice are caught on the shower head.
    void wireTools() {
        watch(cm_->trimmer, *beardWatcher_);
        watch(cm_->shaving_Cream_Bottel, *foamWatcher_);
        watch(cm_->razor, *razorWatcher_);
        watch(cm_->brush_For_Cream, *creamWatcher_);
        for (auto& louse : cm_->lices) louse->add<game::LiceScript>().lice_Pos = lousePlace_;
    }

    const BoyLevel& level_;
    Customer_Manager* cm_ = nullptr;
    game::ScratchDemoUI* beardWatcher_ = nullptr;
    game::ScratchDemoUI* foamWatcher_ = nullptr;
    game::ScratchDemoUI* razorWatcher_ = nullptr;
    game::ScratchDemoUI* creamWatcher_ = nullptr;
};

}  // namespace

void buildBoyLevel(eng::World& world, const BoyLevel& level) {
    BoyBuilder(world, level).build();
}

}  // namespace scenes
