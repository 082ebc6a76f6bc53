/*
 * Builds the boy's level, or its variant with the marker, as one scene: the customer in layers,
 * the tools, the makeover and the reveal. BoyBuilder::build runs the steps in a fixed order, and
 * steps leave pointers in the Customer_Manager, the ItemSelection or the builder for later ones to
 * read. The customer comes before the tools because some tools take his pieces, and wireTools
 * joins tools and surfaces once both exist. The marker chooses the first task, the first open tool
 * and the panels on which tools lie.
 */
#include "scenes/boy_level.h"

#include <array>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/trigger_area.h"
#include "engine/tween/tween_preset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/picture.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/customer/dandruff_button.h"
#include "game/customer/face_reactions.h"
#include "game/customer/work_in_drops.h"
#include "game/makeover/item_selection.h"
#include "game/scratch/scratch_demo_ui.h"
#include "game/shell/game_manager.h"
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
#include "scenes/level_exits.h"
#include "scenes/makeover_pieces.h"
#include "scenes/photo_pieces.h"
#include "scenes/salon_pieces.h"
#include "scenes/scene_kit.h"

namespace scenes {

BoyLevel customer1() {
    return {.scene = "Customer1", .marker = false};
}
// With the marker set, build adds a Customer4_Manager, starts at Pimple_Exit and opens the pimple
// remover first instead of the tweezers.
BoyLevel customer4() {
    return {.scene = "Customer4", .marker = true};
}

namespace {

using game::Customer_Manager;

// The boy's own tools (the layout draws and places them).
const ToolPiece kCreamTube{.name = "Cream"};
const ToolPiece kBrushTool{.name = "Brush", .dragEnabled = true};
const ToolPiece kTrimmer{.name = "Trimmer"};
const ToolPiece kFoamCan{.name = "Shaving_Cream_Bottel"};
const ToolPiece kRazor{.name = "Razor"};
const ToolPiece kRashTube{.name = "RashCream", .tag = "Injury", .boxArea = true};

// How many of each item the boy's tasks wait for (the foam layers are the manager's).
constexpr std::size_t kDrops = 7, kLice = 3, kCreamDabs = 5, kPimples = 8;
// His hairstyles.
constexpr int kStyles = 4;

// The base is inherited privately, so from outside only the constructor and build can be used.
// build is meant to run once per builder: a second call would create every object again.
class BoyBuilder : LevelBuilder {
  public:
    BoyBuilder(eng::World& w, const BoyLevel& level, const Layout& layout)
        : LevelBuilder(w, layout), level_(level) {}

    // The order of the steps carries dependencies: toolTable gives the spray the masks that
    // buildCustomer found, the bins take the tweezers that toolTable made, makeover reads hair[0]
    // of the customer, and reveal writes to the ItemSelection that makeover made. A step moved
    // ahead of its source would meet a null pointer or an empty list.
    void build() {
        openLevel(w_);

        auto& cmObj = w_.createObject("Customer_Manager");
        cm_ = &cmObj.add<Customer_Manager>();
        cmObj.add<BoyLevelCheck>().cm = cm_;
        if (level_.marker)
            cm_->C4M = &w_.createObject("Customer4_Manager").add<game::Customer4_Manager>();
        // The first task has to agree with the record passed to openFirst below: Pimple_Exit goes
        // with _pimple_Remover, Twing_Leaf_Clean with twizzer. Both tools lie on panel 0 in the
        // level that starts with them.
        cm_->select_Task =
            level_.marker ? game::CleaningTask::Pimple_Exit : game::CleaningTask::Twing_Leaf_Clean;
        owner_.cm = cm_;

        kit_.placedPicture("Background", nullptr);
        customer_ = &parts_.customer();
        buildCustomer();
        dandruffButton(*cm_, [this](GameObject& b) { b.add<game::HandBlinkOnShow>().cm = cm_; });
        dandruffPanel(*cm_);
        toolTable();
        floatingTools();
        loadedCopies(*cm_, cm_->twizzer.removeable_Items);
        // The tool pointer is dereferenced here without a check, so toolTable must have set it
        // already.
        cm_->dbs = &bins<game::DustBinScript>(*cm_, *cm_->twizzer.tool.get());
        tapBarAndSkip(*cm_);
        bursts(*cm_);
        makeover();
        wireTools();
        putAwayShelfTools();
        idleHand();
        // The first task's tool and items are active as the level opens.
        openFirst(level_.marker ? cm_->_pimple_Remover : cm_->twizzer);
        reveal();
        closeLevel(w_);
    }

  private:
    // --- the customer --------------------------------------------------------------------

    GameObject& layer(std::string name, float alpha = 1.0f, bool active = true) {
        return parts_.layer(std::move(name), alpha, active);
    }
    // A scratch surface over the layer `o`, rubbing away (or in) its own picture.
    game::ScratchDemoUI& surface(GameObject& o, game::ScratchMode mode) {
        return parts_.surface(o, o.get<eng::Picture>()->sprite, mode);
    }

    // The order of the calls is also the order in which the pieces lie over each other: the
    // pimples come after the head, the beard and the foam after them, the eyes and lips later
    // still. Moving a call changes what covers what.
    void buildCustomer() {
        cm_->zoom_Anim = &parts_.zoom();

        layer("Body");
        layer("Head");
        fill(cm_->_pimple_Remover, parts_.pimples(kPimples));
        cm_->trimming_Layer = &layer("TrimmingLayer");
        beard();
        shavingFoam();
        faceCream();
        injury();
        // The level's customer says which eyes and lips are his: the layout's "Eyes" and
        // "Lips" entries name the picture shown first and the ones the face switches to.
        auto& eyes = layer("Eyes");
        cm_->lips = layer("Lips").get<eng::Picture>();
        const LayoutEntry lips = kit_.placed(customer_, "Lips");
        // The position in this list is the index by which a picture is chosen: 0 the lips shown
        // first, 1 the wince, 2 the smile.
        cm_->lips_SP = {lips.text("sprite"), lips.text("wince"), lips.text("smile")};
        const LayoutEntry looks = kit_.placed(customer_, "Eyes");
        auto& face = customer_->add<game::FaceReactions>();
        face.cm = cm_;
        face.eyes = eyes.get<eng::Picture>();
        face.neutral = looks.text("sprite");
        face.happy = looks.text("happy");
        face.wince = looks.text("wince");
        // One call gives two matching results: the patches become the spray's items, while the
        // scripts wait in masks_ until toolTable hands them to the spray tool.
        auto masks = parts_.maskPatches();
        masks_ = masks.scripts;
        cm_->_spray.removeable_Items = masks.patches;
        cm_->water_Drop = parts_.faceDrops(Customer_Manager::kFaceDrops);

        // The order matters: entry 0 is the clean hair, which makeover later takes as
        // default_Hair, and entry 1 the wet hair, which starts fully transparent over it.
        cm_->hair.push_back(layer("HairClean").get<eng::Picture>());
        cm_->hair.push_back(layer("HairWet", 0.0f).get<eng::Picture>());
        auto& dust = layer("DustLayer");
        dust.setTag("Dust");
        Kit::box(dust, {420, 260}, false, onCustomer(450, 250));
        dust.add<game::DustClean>().cm = cm_;
        cm_->dust_layer = &dust;
        // This node has no picture of its own; it gives the dryer a box area to work on and is the
        // dryer's single item. The visible wet hair is the HairWet layer above.
        const LayoutEntry wetAt = kit_.placed(customer_, "WetHair");
        auto& wetHair =
            kit_.node("WetHair", customer_, onCustomer(wetAt.vec2("spot")), wetAt.vec2("size"));
        wetHair.setTag("Hair");
        Kit::box(wetHair, {420, 260});
        cm_->_hair_Dry.removeable_Items = {&wetHair};

        fill(cm_->web_Cleaner, parts_.webs(Customer_Manager::kWebs));
        fill(cm_->twizzer, parts_.twigs(kTweezedItems));
        // Taken after the twigs are filled in; any earlier the list would still be empty.
        cm_->twizzer_Objects = cm_->twizzer.removeable_Items;
        // The lice crawl in the hair: under the drops and the lather that cover them.
        cm_->lices = parts_.lice(kLice);
        // Both sets of drops carry the tag ShampooDrop and have the same count, 7; they differ in
        // name and in the record that holds them.
        fill(cm_->_shampoo, parts_.dispenserTargets("ShampooDrop", kDrops, "ShampooDrop", 100));
        fill(cm_->_antilice_Shampoo,
             parts_.dispenserTargets("AntiliceDrop", kDrops, "ShampooDrop", 100));
        lather();
        cm_->_towel.removeable_Items = parts_.hairDrops(Customer_Manager::kHairDrops);
        creamDabs();
    }

    void beard() {
        auto& beard = layer("Beard");
        // The rectangle is given around this point and is not centred on it: it reaches 200 to
        // each side, 120 one way and 110 the other, so 400 by 230 in all.
        const Vec2 c = onCustomer(450, 590);
        Kit::rect(beard, c, {-200, -120}, {200, 110});
        auto& hairFall = parts_.fallingHair(beard, c, kit_.placed(customer_, "Beard").text("bits"));
        beard.add<game::HairParticle>()._beard.hair_P = &hairFall;
        // The watcher is kept because the trimmer that rubs the beard away does not exist yet;
        // wireTools joins the two.
        beardWatcher_ = &surface(beard, game::ScratchMode::Erase);
        cm_->beard = &beard;
    }

    // Two layers serve two tools: the foam can rubs ShavingCream in (Restore), and the razor rubs
    // ShavingCream1 away (Erase). Both start inactive, so neither covers the face before its task.
    void shavingFoam() {
        auto& applied = layer("ShavingCream", 1.0f, false);
        foamWatcher_ = &surface(applied, game::ScratchMode::Restore);
        cm_->shaving_Cream = &applied;
        auto& shaved = layer("ShavingCream1", 1.0f, false);
        razorWatcher_ = &surface(shaved, game::ScratchMode::Erase);
        cm_->shaving_Cream1 = &shaved;
    }

    void faceCream() {
        auto& cream = layer("FaceCream");
        // Restore, since the brush brings the cream in by rubbing; wireTools connects this watcher
        // to brush_For_Cream.
        creamWatcher_ = &surface(cream, game::ScratchMode::Restore);
        cm_->scratchCard = &cream;
    }

    void injury() {
        const auto injury = parts_.placed("Injury");
        const Vec2 p = injury.at;
        auto& cut = kit_.picture(injury.name, customer_, injury.sprite, p, injury.size, 0.0f);
        Kit::box(cut, {130, 100});
        kit_.node("Mark", &cut, {0, 0}, {10, 10});
        kit_.hint("CutHint", &cut, {0, 0}, 150);
        // The offset is undone by the pieces inside: the blob and the spread sit at (10, -40) in
        // this place, and (-10, 40) plus (10, -40) is (0, 0), so both land on the cut itself.
        // Change one offset and the others must follow.
        auto& pos = kit_.place("RashCreamPos", customer_, p + Vec2{-10, 40});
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
        auto& group = kit_.node("Lather", customer_, {0, 0}, customer_->transform().sizeDelta());
        auto clip = eng::ClipBuilder("HandAnimForShampoo", 8.0f);
        for (int i = 0; i < game::Customer_Manager::kWashedLayers; ++i) {
            // The name ties the blob to its track in the clip, so the same string must be used for
            // both.
            const std::string name = "Foam" + std::to_string(i);
            auto& blob = parts_.foam(name, group, {60, 50});
            blob.add<game::WashHair>().cm = cm_;
            // The blobs that the lather works up are the very items the shower washes off
            // afterwards.
            cm_->_shower.removeable_Items.push_back(&blob);
            // Spreads the starts of the fades evenly, each fade lasting 1 s. With 35 blobs the
            // first runs from 0.5 to 1.5 s, the next starts about 0.19 s later, and the last (i =
            // 34) runs from about 6.81 to 7.81 s, just inside the 8 s clip. A longer spread or
            // fade would pass the clip's end.
            const float t =
                0.5f + 6.5f * static_cast<float>(i) / game::Customer_Manager::kWashedLayers;
            clip.alpha(name, {{t, 0}, {t + 1.0f, 1}});
        }
        // Comes after the loop, so that the clip handed over already holds the fade of every blob.
        auto& rubbing = rubbingHand(*cm_, group, clip, "HandAnimForShampoo",
                                    {.left = 340, .right = 560, .step = 40, .rows = 3});

        auto& soak = group.add<game::WorkInDrops>();
        soak.cm = cm_;
        soak.rubbing = &rubbing;

        antiliceAnim_ = &parts_.antiliceLather();
    }

    void creamDabs() {
        std::vector<Vec2> where;
        for (std::size_t i = 0; i < kCreamDabs; ++i) {
            const std::string name = "CreamDab" + std::to_string(i);
            // The spot is read from the layout by the dab's name, so the layout needs an entry for
            // each of CreamDab0 to CreamDab4.
            const Vec2 p = parts_.spot(name);
            where.push_back(p);
            auto& d = parts_.item(name, customer_, "items/cream_dab", p, {72, 64}, "Cream",
                                  {80, 72}, 0.0f, i == 0);
            auto& pos = d.add<game::Shampoo_Bottel_Pos>();
            pos.cm = cm_;
            pos.sb_Pos = &kit_.place("Stand", &d, {0, 60});
            cm_->_cream.removeable_Items.push_back(&d);
        }
        // The hints are built from the same places, in the same order, as the dabs, so that one
        // index can serve for a dab and its hint.
        cm_->_cream.indicator = parts_.hints("CreamHint", where, customer_, 100);
    }

    // --- the tool table --------------------------------------------------------------------

    GameObject& panel(int n) {
        // Usable only after toolTable has filled tool_Table, and only for n from 0 to 5; nothing
        // is checked here.
        auto& p = *cm_->tool_Table[static_cast<std::size_t>(n)].get();
        return p;
    }

    // Puts each tool on its panel and its pointer in the manager. The transition rows name panels
    // by number, so a tool moved here needs its rows moved too. Without the marker the cobweb
    // cleaner and shampoo are on panel 0, the antilice shampoo and dryer on 1, the comb on 2; with
    // it they are on 1, 2 and 3.
    void toolTable() {
        cm_->tool_Table = salon_.toolTable(6);
        // Which panel holds which tools: the variant's hair tasks come one panel later.
        const bool v = level_.marker;
        // The twig tweezers stay on the first panel; in the variant they share it with the
        // pimple tools, and the cobweb cleaner and the shampoo come on the next one.
        GameObject& twigs = panel(0);
        GameObject& wash = panel(v ? 1 : 0);
        cm_->twizzer.tool = &salon_.tweezers(twigs);
        cm_->web_Cleaner.tool = &kit_.tool(kWebCleaner, wash);
        cm_->_shampoo.tool =
            &dispenser(kShampoo, wash, "tools/shampoo_cap", "tools/shampoo_stream");

        GameObject& afterWash = panel(v ? 2 : 1);
        cm_->_antilice_Shampoo.tool =
            &dispenser(kAntilice, afterWash, "tools/antilice_cap", "tools/antilice_stream");
        cm_->_hair_Dry.tool = &salon_.dryer(afterWash);

        GameObject& comb = panel(v ? 3 : 2);
        cm_->comb_Tool = &kit_.tool(withDrag(kComb), comb);

        // The pimple tools go the other way from the hair tools: panel 3 normally, but panel 0 in
        // the variant, which begins with them.
        GameObject& pimples = panel(v ? 0 : 3);
        auto pimpleTools = salon_.pimpleTools(pimples);
        cm_->_pimple_Remover.tool = &pimpleTools.squeezer;
        cm_->laser_Tool = &pimpleTools.laser;
        // Either way this is panel 3: with the marker the comb's panel is number 3, without it the
        // pimple panel is.
        cm_->trimmer = &kit_.tool(kTrimmer, v ? comb : pimples);

        GameObject& shave = panel(4);
        cm_->shaving_Cream_Bottel = &kit_.tool(kFoamCan, shave);
        cm_->razor = &kit_.tool(kRazor, shave);
        auto& tube = kit_.tool(kRashTube, shave);
        kit_.picture("NozzleCream", &tube, "items/rash_cream_nozzle", {0, 160}, {40, 40});
        cm_->rash_Cream = &tube;

        GameObject& face = panel(5);
        auto& creamTube = dispenser(kCreamTube, face, "tools/cream_tube_cap", "items/cream_dab");
        cm_->_cream.tool = &creamTube;
        // masks_ is filled by buildCustomer, which therefore has to run before this.
        cm_->_spray.tool = &salon_.spray(face, masks_);
    }

    // A dispensing tool and the script that dispenses from it.
    GameObject& dispenser(const ToolPiece& piece, GameObject& parent, const std::string& cap,
                          const std::string& stream) {
        // The size of the dispensed picture follows from its name: the cream dab is a small 50 by
        // 44 piece, whereas the shampoo streams are tall, 60 by 160.
        auto d = salon_.dispenser(piece, parent, cap, stream,
                                  stream == "items/cream_dab" ? Vec2{50, 44} : Vec2{60, 160});
        auto wire = [&](game::Dispenser& script) {
            script.cm = cm_, script.cap_Anim = &d.push, script.drop_Anim = &d.flow;
        };
        // The piece's name decides which script the tool gets. A name that matches neither shampoo
        // falls through to CreamScript, so another kind of dispenser would need its own branch.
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
        auto& brush = salon_.floating(side.side, kBrushTool);
        // Hidden from the start, but created now because wireTools has to connect it to the face
        // cream's surface.
        brush.SetActive(false);
        cm_->brush_For_Cream = &brush;
    }

    // The makeover: the item list and its six panels, what the boy wears, the bowl and
    // brush, the steamer, the next button (the reveal comes once the level is built).
    void makeover() {
        // The ItemSelection is made first, since the panels, the paste and the next button all
        // refer to it, and is_ keeps it for reveal. The picture lists are filled by the panels, so
        // the worn pieces, which take entry 0 of a list, can be made only after them.
        auto& isObj = w_.createObject("ItemSelection");
        auto& is = isObj.add<game::ItemSelection>();
        is.cm = cm_;
        cm_->IS = &is;
        is_ = &is;
        MakeoverPieces mk(kit_, parts_, *customer_);
        auto& list = mk.itemList(false);
        is.itemScroller = &list;
        using C = game::Choice;
        std::vector<std::string> styles;
        // The place of a panel in this list equals the number passed to mk.panel, from 0 for hair
        // to 5 for glasses. Each call also receives the list for its picture names; the hair
        // panel's go to the local styles, from which the real names are made below.
        is.content = {
            &mk.panel(list, 0, is, items(C::Hair, "Hair", kStyles), &styles),
            &mk.panel(list, 1, is, items(C::Color, "Color", game::kColorCount),
                      &is._color.change_Image_Sp),
            &mk.panel(list, 2, is, items(C::Shirt, "Shirt", 4), &is._shirt.change_Image_Sp),
            &mk.panel(list, 3, is, items(C::Beard, "Beard", 3, 0), &is._beard.change_Image_Sp),
            &mk.panel(list, 4, is, items(C::Cap, "Cap", 3, 1), &is._cap.change_Image_Sp),
            &mk.panel(list, 5, is, items(C::Glasses, "Glasses", 3, 2),
                      &is._glasses.change_Image_Sp)};
        // The shown panel and the one the list scrolls must be the same, here panel 0, the hair.
        is.content[0]->SetActive(true);
        list.content = is.content[0];
        // Each style is drawn once and comes in the seven colours and in dye paste.
        const std::array lists{&is.black_Hair,  &is.blue_Hair,   &is.brown_Hair, &is.green_Hair,
                               &is.orange_Hair, &is.purple_Hair, &is.red_Hair};
        // Every hair list gets one name per stem in the same order, so an index means the same
        // style in all of them. Four stems give four paste names and four names in each of the
        // seven colour lists, 28 in all.
        for (const std::string& stem : styles) {
            is.default_Hair_Sp.push_back(stem + "_paint");
            // lists[c] receives the names with the suffix of colour c, so the array above must
            // keep the order in which colourSuffix numbers the colours.
            for (std::size_t c = 0; c < lists.size(); ++c)
                lists[c]->push_back(stem + "_" + colourSuffix(static_cast<int>(c)));
        }

        // What he wears, over his own layers: the makeover's shirt first, then the hair
        // (the chosen style, its colour, the paste), then beard, glasses and cap.
        is._shirt.change_Image = &mk.worn("MakeoverShirt", is._shirt.change_Image_Sp[0], false);
        // The hair he came in with, shared with the manager and not a new picture.
        is.default_Hair = cm_->hair[0];
        is.actual_Hair = &mk.worn("MakeoverHair", is.black_Hair[0], false);
        is.colored_Hair = &mk.worn("ColouredHair", is.black_Hair[0], true, 0.0f);
        // The paste is a scratch surface of its own: the brush rubs on it, and the ItemSelection
        // gets both its picture and its CardManager from the same object.
        auto& paste = mk.colourSurface(is.default_Hair_Sp[0]);
        paste.cm = cm_;
        paste.IS = &is;
        is.sctatch_Color_Hair = paste.gameObject().get<eng::Picture>();
        is._scratch = paste.CardManager;
        is._beard.change_Image = &mk.worn("MakeoverBeard", is._beard.change_Image_Sp[0], false);
        is._beard.change_Image->gameObject().add<eng::Canvas>();  // its own drawing order
        is._glasses.change_Image =
            &mk.worn("MakeoverGlasses", is._glasses.change_Image_Sp[0], false);
        is._cap.change_Image = &mk.worn("MakeoverCap", is._cap.change_Image_Sp[0], false);
        auto& apparel = kit_.node("Apparel", customer_, {0, 0}, customer_->transform().sizeDelta());
        apparel.setSiblingIndex(0);  // the reveal hides the customer's first child
        is.apparel = &apparel;
        is._character = customer_;

        // bowl and steamer return their own object and hand back the inner parts through these
        // variables, which are null until the call. So they are read only afterwards.
        eng::Picture* paint = nullptr;
        GameObject* brush = nullptr;
        is.bowl = &mk.bowl(paint, brush);
        is._color.change_Image = paint;
        is.color_Brush = brush;
        watch(brush, paste);
        GameObject* bar = nullptr;
        eng::Picture* fill = nullptr;
        is.steamer = &mk.steamer(bar, fill);
        is.emptybar = bar;
        is.fillbar = fill;
        // The handler keeps a pointer to the ItemSelection, which must therefore live as long as
        // the button can be pressed.
        is.next_btn = &mk.nextButton("MakeoverNext", is, [p = &is] { p->OnclickNext(); });
    }

    // The before/after reveal and the confetti, once the boy is as he comes in.
    void reveal() {
        // A second set of makeover pieces is enough here, because what makeover built is reached
        // through the customer and is_.
        MakeoverPieces mk(kit_, parts_, *customer_);
        const RevealPieces r = mk.reveal(*customer_);
        // The confetti rains over the frames.
        auto& gm = w_.createObject("GameManager").add<game::GameManager>();
        gm.P_Confitte = &mk.confetti();
        addLevelExits(kit_, gm, r.next);
        is_->oldLook_Bg = r.oldLookBg;
        is_->oldLook = r.oldLook;
        is_->newLook = r.newLook;
        is_->fade_Image = r.fade;
        is_->_camera = r.camera;
        is_->_next = r.next;
        // The photo pieces need both the camera and the next button, so they are left out if
        // either is missing.
        if (r.camera && r.next) addPhotoPieces(kit_, *r.camera, *r.next);
    }

    // The scratching tools know their watchers; the lice are caught on the shower head.
    void wireTools() {
        // Each pair is a tool and the surface it rubs. The watchers are dereferenced unchecked, so
        // beard, shavingFoam and faceCream must have run, as buildCustomer makes sure.
        watch(cm_->trimmer, *beardWatcher_);
        watch(cm_->shaving_Cream_Bottel, *foamWatcher_);
        watch(cm_->razor, *razorWatcher_);
        watch(cm_->brush_For_Cream, *creamWatcher_);
        for (auto& louse : cm_->lices) louse->add<game::LiceScript>().lice_Pos = lousePlace_;
        // The cream brush and the cotton pad beside him leave once done, as the shelf tools do.
        if (GameObject* brush = cm_->brush_For_Cream.get()) putAway(*brush);
        if (GameObject* cotton = cm_->cotton.get()) putAway(*cotton);
        forgivingTools(*cm_, cm_->twizzer);
        // The cotton pad serves two tasks, so its targets are the eight pimples and the injury
        // together.
        forgiving(cm_->cotton, join(cm_->_pimple_Remover.removeable_Items, {cm_->injury}));
        forgiving(cm_->rash_Cream, {cm_->injury});
        forgiving(cm_->_cream.tool, cm_->_cream.removeable_Items);
        // These four rub on a surface and have no separate items to hit, hence the empty list. The
        // loop goes over the addresses of the manager's fields.
        for (const auto* t :
             {&cm_->trimmer, &cm_->shaving_Cream_Bottel, &cm_->razor, &cm_->brush_For_Cream})
            forgiving(*t, {}, false);
    }

    // Only a reference: the level passed to the constructor must outlive the builder.
    const BoyLevel& level_;
    Customer_Manager* cm_ = nullptr;
    game::ItemSelection* is_ = nullptr;
    // Set while the customer is built and read in wireTools, when the tools that use them exist;
    // null before that.
    game::ScratchDemoUI* beardWatcher_ = nullptr;
    game::ScratchDemoUI* foamWatcher_ = nullptr;
    game::ScratchDemoUI* razorWatcher_ = nullptr;
    game::ScratchDemoUI* creamWatcher_ = nullptr;
};

}  // namespace

// The builder is a temporary that ends with this statement, so nothing in the scene may keep a
// pointer to it or its members. The objects themselves are created in the world and stay there.
void buildBoyLevel(eng::World& world, const BoyLevel& level, const Layout& layout) {
    BoyBuilder(world, level, layout).build();
}

}  // namespace scenes
